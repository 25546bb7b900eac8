#include "script/requirement.h"

#include "designer/formdesigner.h"
#include "script/escape.h"
#include "script/reasons.h"
#include "script/scriptdriver.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <memory>

namespace designer {

bool Requirement::met(Real shown) const {
    switch (op) {
    case Op::AtLeast:
        return shown >= value;
    case Op::AtMost:
        return shown <= value;
    case Op::Equal:
        break;
    }
    // Equality is exact, with no tolerance: a shown 20.01 does not meet "= 20".
    return shown == value;
}

QString Requirement::text() const {
    // The number is written back from valueText, so "20,50" keeps its comma and its last zero.
    const char* sign = op == Op::AtLeast ? ">=" : op == Op::AtMost ? "<=" : "=";
    return field + u' ' + QLatin1StringView(sign) + u' ' + valueText;
}

namespace {

// One object fills both roles that the designer's constructor asks for: errors go nowhere and the
// question about saving gets no for an answer.
struct Inert : ErrorReporter, CloseConfirmation {
    void showError(const QString&) override {}
    bool askSave() override { return false; }
};

// The names of the dump's fields, from a designer that is never started.
const QStringList& dumpFields() {
    // The lambda runs once, at the first call. The names are copied into QStrings, so the list
    // outlives the designer, which is destroyed when the lambda returns.
    static const QStringList names = [] {
        Inert inert;
        // Declared after inert and so destroyed before it, which keeps the references it was given
        // valid throughout its life.
        const auto form = std::make_unique<TFormDesigner>(inert, inert, QChar(u'.'));
        QStringList list;
        for (const TextField* field : form->textFields())
            list << QString::fromLatin1(field->name());
        return list;
    }();
    return names;
}

// Why a requirement can't be used: the driver prints the English, the windows show their
// language. The texts are those of goal files' errors, which these lines first belonged to;
// a field or a number that is not one is refused with the script's own reason
// (script/reasons.h).
namespace why {
constexpr MessageCode requireUsage{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "строке require нужны FIELD OP NUMBER"),
    "require needs FIELD OP NUMBER"};
constexpr MessageCode unknownOperator{
    "GoalErrors", QT_TRANSLATE_NOOP("GoalErrors", "неизвестный оператор %1 (>=, <= или =)"),
    "unknown operator %1 (>=, <= or =)"};
} // namespace why

// It never returns, and parseRequirement relies on that: the code after a check, such as the
// reading of *value, runs only when the check has passed.
[[noreturn]] void refuse(const MessageCode& code, std::vector<Message> arguments = {}) {
    throw MessageError(Message(code, std::move(arguments)));
}

// A number with "." or "," before its fraction.
std::optional<Real> number(const QString& text) {
    // The point is tried first; a text that can't be read with it gets a second reading with the
    // comma.
    for (const QChar separator : {QChar(u'.'), QChar(u',')})
        if (const std::optional<Real> value = realOrNothing(text, separator))
            return value;
    return std::nullopt;
}

QStringList wordsOf(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // Skipping empty parts lets blanks at either end or in a row pass: " bodyMaxVelocity  >= 20 "
    // still gives three words.
    return text.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

bool isDumpField(QStringView name) {
    return dumpFields().contains(name);
}

Requirement parseRequirement(const QStringList& words, long line) {
    if (words.size() != 3)
        refuse(why::requireUsage);
    const QString& field = words[0];
    if (!isDumpField(field))
        refuse(reasons::unknownField, {quotedWord(field)});
    Requirement requirement;
    requirement.field = field;
    requirement.line = line;
    const QString& op = words[1];
    if (op == u">=")
        requirement.op = Requirement::Op::AtLeast;
    else if (op == u"<=")
        requirement.op = Requirement::Op::AtMost;
    else if (op == u"=")
        requirement.op = Requirement::Op::Equal;
    else
        refuse(why::unknownOperator, {quotedWord(op)});
    const QString& written = words[2];
    const std::optional<Real> value = number(written);
    if (!value)
        refuse(reasons::badNumber, {quotedWord(written)});
    requirement.value = *value;
    requirement.valueText = written;
    return requirement;
}

Requirement parseRequirement(const QString& arguments, long line) {
    // A comment after the number, as in a goal file: no word of a requirement holds "#".
    return parseRequirement(wordsOf(arguments.left(arguments.indexOf(u'#'))), line);
}

std::vector<Requirement> designRequirements(const QString& text) {
    std::vector<Requirement> list;
    const QStringList lines = scriptLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        static const QString command = QStringLiteral("require ");
        if (!line.startsWith(command))
            continue;
        try {
            list.push_back(parseRequirement(line.mid(command.size()), static_cast<long>(i + 1)));
        } catch (const MessageError&) {
            // A checked text has none; an unchecked one keeps the lines that read.
        }
    }
    return list;
}

} // namespace designer
