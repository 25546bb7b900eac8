#include "goal/goal.h"

#include "designer/formdesigner.h"
#include "script/escape.h"
#include "script/scriptdriver.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <memory>

namespace designer {

const std::vector<GoalControl>& goalControls() {
    static const std::vector<GoalControl> list{
        {"tbBodyMass", false},
        {"tbSpeedCargo", false},
        {"tbReactor", false},
        {"tbAkk", false},
        {"tbRadar", false},
        {"tbKuzov", false},
        {"tbDob", false},
        {"tbZP", false},
        {"tbZPBalance", false},
        {"barrelGunCount", true},
        {"tbGun", false},
        {"tbGunRangeVsETC", false},
        {"tbGunPowerVsRate", false},
        {"barrelRocketCount", true},
        {"tbRocket", false},
        {"tbRocketBalance1", false},
    };
    return list;
}

int goalControlIndex(QStringView name) {
    const std::vector<GoalControl>& list = goalControls();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (name == QLatin1StringView(list[i].name))
            return static_cast<int>(i);
    return -1;
}

bool Requirement::met(Real shown) const {
    switch (op) {
    case Op::AtLeast:
        return shown >= value;
    case Op::AtMost:
        return shown <= value;
    case Op::Equal:
        break;
    }
    return shown == value;
}

QString Requirement::text() const {
    const char* sign = op == Op::AtLeast ? ">=" : op == Op::AtMost ? "<=" : "=";
    return field + u' ' + QLatin1StringView(sign) + u' ' + valueText;
}

namespace {

struct Inert : ErrorReporter, CloseConfirmation {
    void showError(const QString&) override {}
    bool askSave() override { return false; }
};

// The names of the dump's fields, from a designer that is never started.
const QStringList& dumpFields() {
    static const QStringList names = [] {
        Inert inert;
        const auto form = std::make_unique<TFormDesigner>(inert, inert, QChar(u'.'));
        QStringList list;
        for (const TextField* field : form->textFields())
            list << QString::fromLatin1(field->name());
        return list;
    }();
    return names;
}

// A whole number in plain decimal that fits 32 bits, as slider positions and barrel
// counts do; nullopt otherwise.
std::optional<qlonglong> position(const QString& text) {
    const std::optional<qlonglong> value = wholeNumber(text);
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return value;
}

// A number with "." or "," before its fraction.
std::optional<Real> number(const QString& text) {
    for (const QChar separator : {QChar(u'.'), QChar(u',')})
        if (const std::optional<Real> value = realOrNothing(text, separator))
            return value;
    return std::nullopt;
}

QString q(const QString& text) {
    return quoted(text);
}

// Reads one statement into the goal; returns the reason it can't be used, or nothing.
QString statement(const QStringList& words, Goal& goal, bool& bodySeen,
                  std::optional<long>& objectiveLine, long line) {
    const QString& command = words[0];
    const qsizetype count = words.size() - 1;
    if (command == u"body") {
        if (bodySeen)
            return QStringLiteral("a second body line");
        bodySeen = true;
        if (count == 0)
            return QStringLiteral("body needs one or more body type indices");
        for (qsizetype i = 1; i < words.size(); ++i) {
            const auto index = position(words[i]);
            if (!index || *index < 0 || *index >= bodyTypeCount)
                return QStringLiteral("bad body type %1").arg(q(words[i]));
            if (std::find(goal.bodies.begin(), goal.bodies.end(), *index) != goal.bodies.end())
                return QStringLiteral("body type %1 given twice").arg(*index);
            goal.bodies.push_back(static_cast<int>(*index));
        }
        return {};
    }
    if (command == u"vary") {
        if (count == 0)
            return QStringLiteral("vary needs a slider name");
        const int control = goalControlIndex(words[1]);
        if (control < 0)
            return QStringLiteral("unknown slider %1").arg(q(words[1]));
        for (const Vary& earlier : goal.varies)
            if (earlier.control == control)
                return QStringLiteral("%1 is varied already on line %2")
                    .arg(q(words[1]))
                    .arg(earlier.line);
        const bool typed = goalControls()[control].typed;
        if (typed && count != 3)
            return QStringLiteral("vary %1 needs FROM and TO").arg(words[1]);
        if (count != 1 && count != 3)
            return QStringLiteral("vary takes a slider name, or a slider name, FROM and TO");
        Vary vary{control, std::nullopt, std::nullopt, line};
        if (count == 3) {
            vary.from = position(words[2]);
            if (!vary.from)
                return QStringLiteral("bad position %1").arg(q(words[2]));
            vary.to = position(words[3]);
            if (!vary.to)
                return QStringLiteral("bad position %1").arg(q(words[3]));
            if (*vary.from > *vary.to)
                return QStringLiteral("FROM %1 is above TO %2").arg(*vary.from).arg(*vary.to);
            // A barrel count has no range of its own to clamp into; as many counts as an
            // erase has presses is plenty, and a typo beyond would keep the search busy.
            if (typed && *vary.to - *vary.from >= 100000)
                return QStringLiteral("more than 100000 barrel counts");
        }
        goal.varies.push_back(vary);
        return {};
    }
    if (command == u"require") {
        if (count != 3)
            return QStringLiteral("require needs FIELD OP NUMBER");
        if (!isDumpField(words[1]))
            return QStringLiteral("unknown field %1").arg(q(words[1]));
        Requirement requirement;
        requirement.field = words[1];
        requirement.line = line;
        if (words[2] == u">=")
            requirement.op = Requirement::Op::AtLeast;
        else if (words[2] == u"<=")
            requirement.op = Requirement::Op::AtMost;
        else if (words[2] == u"=")
            requirement.op = Requirement::Op::Equal;
        else
            return QStringLiteral("unknown operator %1 (>=, <= or =)").arg(q(words[2]));
        const auto value = number(words[3]);
        if (!value)
            return QStringLiteral("bad number %1").arg(q(words[3]));
        requirement.value = *value;
        requirement.valueText = words[3];
        goal.requirements.push_back(requirement);
        return {};
    }
    const bool single = command == u"minimise" || command == u"maximise";
    if (single || command == u"pareto") {
        if (objectiveLine)
            return QStringLiteral("a second objective (line %1 has one)").arg(*objectiveLine);
        objectiveLine = line;
        if (single) {
            if (count != 1)
                return QStringLiteral("%1 needs one field name").arg(command);
            if (!isDumpField(words[1]))
                return QStringLiteral("unknown field %1").arg(q(words[1]));
            goal.objectives.push_back({words[1], command == u"maximise"});
            return {};
        }
        if (count != 4)
            return QStringLiteral("pareto needs max|min FIELD max|min FIELD");
        for (int i = 0; i < 2; ++i) {
            const QString& sense = words[1 + 2 * i];
            const QString& field = words[2 + 2 * i];
            if (sense != u"max" && sense != u"min")
                return QStringLiteral("pareto takes max or min, not %1").arg(q(sense));
            if (!isDumpField(field))
                return QStringLiteral("unknown field %1").arg(q(field));
            goal.objectives.push_back({field, sense == u"max"});
        }
        if (goal.objectives[0].field == goal.objectives[1].field)
            return QStringLiteral("pareto needs two different fields");
        return {};
    }
    return QStringLiteral("unknown statement %1").arg(q(command));
}

} // namespace

bool isDumpField(QStringView name) {
    return dumpFields().contains(name);
}

ParsedGoal parseGoal(const QString& text) {
    Goal goal;
    bool bodySeen = false;
    std::optional<long> objectiveLine;
    QStringList lines = text.split(u'\n');
    // A final line end does not start another line.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype comment = line.indexOf(u'#');
        if (comment >= 0)
            line.truncate(comment);
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const long number = static_cast<long>(i + 1);
        const QString reason = statement(words, goal, bodySeen, objectiveLine, number);
        if (!reason.isEmpty())
            return {std::nullopt, GoalError{number, reason}};
    }
    if (!objectiveLine)
        return {std::nullopt, GoalError{static_cast<long>(lines.size()),
                                        QStringLiteral("no minimise, maximise or pareto line")}};
    return {std::move(goal), std::nullopt};
}

} // namespace designer
