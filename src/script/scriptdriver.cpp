#include "script/scriptdriver.h"

#include "platform/separator.h"
#include "script/design.h"
#include "script/escape.h"
#include "script/reasons.h"
#include "script/requirement.h"

#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace designer {

std::optional<qlonglong> wholeNumber(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && text.size() > 1 && c == u'-'))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

ScriptDriver::ScriptDriver(const Options& options)
    : recorder_(std::make_unique<SilentReporter>()), options_(options), format_(options.format) {
    restart();
}

ScriptDriver::ScriptDriver(TFormDesigner& form, Options::Format format)
    : recorder_(std::make_unique<SilentReporter>()), form_(&form), format_(format) {}

// A designer that is never started: every user action returns at once.
ScriptDriver::ScriptDriver(Inert)
    : recorder_(std::make_unique<SilentReporter>()),
      owned_(std::make_unique<TFormDesigner>(*recorder_, *recorder_, QChar(u'.'))),
      form_(owned_.get()), format_(Options::Format::Json) {}

ScriptDriver::~ScriptDriver() = default;

void ScriptDriver::restart() {
    if (form_ && !owned_)
        return;
    owned_.reset();
    recorder_->clear();
    requirements_.clear();
    owned_ = std::make_unique<TFormDesigner>(*recorder_, *recorder_,
                                             options_.separator.value_or(systemDecimalSeparator()));
    if (options_.settingsPath)
        owned_->setSettingsPath(*options_.settingsPath);
    form_ = owned_.get();
    form_->create();
}

namespace {

void appendJsonString(QString& out, const QString& text) {
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
}

const char* boolText(bool b) {
    return b ? "true" : "false";
}

// Splits "WORD REST" at the first space; REST is empty when there is no space.
std::pair<QString, std::optional<QString>> splitWord(const QString& text) {
    const qsizetype space = text.indexOf(u' ');
    if (space < 0)
        return {text, std::nullopt};
    return {text.left(space), text.mid(space + 1)};
}

// The most positions of one sweep and presses of one erase. A sweep is a table for a
// spreadsheet or a plot and an erase a key held down for a while; a count beyond this is
// a typo, which would otherwise keep the driver busy for hours.
constexpr qlonglong mostRepeats = 100000;

// U+FEFF in UTF-8.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

} // namespace

namespace {
// One CSV field, quoted when it holds the column separator, a quote or a line break.
void appendCsvField(QString& out, const QString& text, QChar columnSeparator) {
    if (!text.contains(columnSeparator) && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r')) {
        out += text;
        return;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    out += u'"' + quoted + u'"';
}

// A number as the tables write one after its sign: digits with a decimal point or comma,
// and an exponent ("22,4", ".5", "1e-7").
bool isUnsignedNumber(QStringView text) {
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    qsizetype mantissa = digits();
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == text.size();
}
} // namespace

QStringList scriptLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (lines.front().startsWith(QChar(QChar::ByteOrderMark)))
        lines.front().remove(0, 1);
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

QString csvCellText(const QString& text) {
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    const bool sign = first == u'+' || first == u'-';
    if (!sign && first != u'=' && first != u'@' && first != u'\t' && first != u'\r')
        return text;
    // A signed number is a number; a lone "-" is the tables' mark of no value, which no
    // spreadsheet takes for a formula.
    if (sign && (text.size() == 1 || isUnsignedNumber(QStringView(text).sliced(1))))
        return text;
    return u'\'' + text;
}

QChar csvColumnSeparator(QChar decimalSeparator) {
    return decimalSeparator == u',' ? QChar(u';') : QChar(u',');
}

QString csvLine(const QStringList& cells, QChar columnSeparator) {
    QString out;
    bool first = true;
    for (const QString& cell : cells) {
        if (!first)
            out += columnSeparator;
        first = false;
        appendCsvField(out, csvCellText(cell), columnSeparator);
    }
    return out;
}

// Columns: the body type's index and name, every text field in the window's order, every
// slider's position, the km/h label, the colour of the energy balance, the unsaved flag.
QString ScriptDriver::csvHeader() const {
    const TFormDesigner& f = *form_;
    QStringList columns{QStringLiteral("body"), QStringLiteral("bodyName")};
    for (const TextField* field : f.textFields())
        columns << QString::fromLatin1(field->name());
    for (const Slider* slider : f.sliders())
        columns << QString::fromLatin1(slider->name());
    columns << QStringLiteral("LabelMaxSpeepKM") << QStringLiteral("enerTotalColor")
            << QStringLiteral("modified");
    return csvLine(columns, csvColumnSeparator(f.decimalSeparator()));
}

QString ScriptDriver::csvRow() const {
    const TFormDesigner& f = *form_;
    QStringList cells{QString::number(f.cbBody.itemIndex()),
                      f.cbBody.items().value(f.cbBody.itemIndex())};
    for (const TextField* field : f.textFields())
        cells << field->text();
    for (const Slider* slider : f.sliders())
        cells << QString::number(slider->position());
    cells << f.LabelMaxSpeepKM.caption() << QString::fromLatin1(colorName(f.enerTotal.color()))
          << QString::fromLatin1(boolText(f.modified));
    return csvLine(cells, csvColumnSeparator(f.decimalSeparator()));
}

QString ScriptDriver::dump() {
    if (format_ == Options::Format::Csv) {
        QString out;
        if (!headerWritten_) {
            out = csvHeader() + QStringLiteral("\r\n");
            headerWritten_ = true;
        }
        return out + csvRow();
    }
    TFormDesigner& f = *form_;
    QString out = QStringLiteral("{\"fields\": {");
    bool first = true;
    for (const TextField* field : f.textFields()) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        appendJsonString(out, QString::fromLatin1(field->name()));
        out += QStringLiteral(": ");
        appendJsonString(out, field->text());
    }
    out += QStringLiteral("}, \"sliders\": {");
    first = true;
    for (const Slider* slider : f.sliders()) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        appendJsonString(out, QString::fromLatin1(slider->name()));
        out += QStringLiteral(": {\"min\": %1, \"max\": %2, \"position\": %3}")
                   .arg(slider->min())
                   .arg(slider->max())
                   .arg(slider->position());
    }
    out += QStringLiteral("}, \"body\": %1, \"labels\": {\"LabelMaxSpeepKM\": ")
               .arg(f.cbBody.itemIndex());
    appendJsonString(out, f.LabelMaxSpeepKM.caption());
    out += QStringLiteral("}, \"colors\": {\"enerTotal\": \"%1\"}")
               .arg(QLatin1StringView(colorName(f.enerTotal.color())));
    out += QStringLiteral(", \"modified\": %1, \"asked\": %2, \"closed\": %3, \"errors\": [")
               .arg(QLatin1StringView(boolText(f.modified)))
               .arg(QLatin1StringView(boolText(f.lastCloseAsked())))
               .arg(QLatin1StringView(boolText(f.state() == TFormDesigner::State::Closed)));
    first = true;
    for (const QString& error : recorder_->errors) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        appendJsonString(out, error);
    }
    out += QStringLiteral("]}");
    recorder_->errors.clear();
    return out;
}

// ---- The commands ------------------------------------------------------------------
// Each command takes the text after its name (nullopt when the line has no space) and
// returns no message, or the reason the line can't be understood.

namespace {
// The input field named at the start of a command's arguments, or the reason there is
// none; rest gets what follows the name.
TextField* inputField(TFormDesigner& f, const QString& command,
                      const std::optional<QString>& arguments, std::optional<QString>& rest,
                      Message& reason) {
    if (!arguments) {
        reason = Message(reasons::needsField, {command});
        return nullptr;
    }
    auto [name, after] = splitWord(*arguments);
    TextField* field = f.findTextField(name);
    if (!field)
        reason = Message(reasons::unknownField, {quotedWord(name)});
    else if (!field->enabled())
        reason = Message(reasons::outputField, {quotedWord(name)});
    else if (after)
        rest = withReplacementCharacters(*after);
    return reason.isEmpty() ? field : nullptr;
}
} // namespace

Message ScriptDriver::commandDump(const std::optional<QString>& arguments, std::ostream& out) {
    if (arguments)
        return reasons::dumpArguments;
    // A designer that was never started (check) has nothing to show.
    if (form_->state() == TFormDesigner::State::Creating)
        return {};
    // Two designs are compared as they end, so a dump on the way shows nothing.
    if (format_ == Options::Format::Diff)
        return {};
    if (format_ == Options::Format::Design) {
        // One design after the other, with a blank line between them.
        const Design design(*form_, requirements_);
        if (designWritten_)
            out << '\n';
        designWritten_ = true;
        out << design.text().toStdString() << std::flush;
        for (const Message& note : design.notes())
            designNotes_ << note.english();
        return {};
    }
    out << dump().toStdString() << (format_ == Options::Format::Csv ? "\r\n" : "\n") << std::flush;
    return {};
}

// A requirement is the unit's contract, not an action: it is read, kept for the designs
// printed after it, and changes nothing.
Message ScriptDriver::commandRequire(const std::optional<QString>& arguments, std::ostream&) {
    try {
        requirements_.push_back(parseRequirement(arguments.value_or(QString())));
    } catch (const MessageError& e) {
        return e.message();
    }
    return {};
}

Message ScriptDriver::commandEdit(const std::optional<QString>& arguments, std::ostream&) {
    Message reason;
    std::optional<QString> text;
    TextField* field = inputField(*form_, QStringLiteral("edit"), arguments, text, reason);
    if (field)
        form_->userEdit(*field, text.value_or(QString()));
    return reason;
}

Message ScriptDriver::commandType(const std::optional<QString>& arguments, std::ostream&) {
    Message reason;
    std::optional<QString> chars;
    TextField* field = inputField(*form_, QStringLiteral("type"), arguments, chars, reason);
    if (!field)
        return reason;
    const QString typed = chars.value_or(QString());
    // One change for each character typed, surrogate pairs kept together.
    for (qsizetype i = 0; i < typed.size();) {
        const qsizetype n = typed[i].isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
        form_->userEdit(*field, field->text() + typed.mid(i, n));
        i += n;
    }
    return {};
}

Message ScriptDriver::commandErase(const std::optional<QString>& arguments, std::ostream&) {
    Message reason;
    std::optional<QString> count;
    TextField* field = inputField(*form_, QStringLiteral("erase"), arguments, count, reason);
    if (!field)
        return reason;
    qlonglong presses = 1;
    if (count) {
        const auto n = wholeNumber(*count);
        if (!n || *n < 0)
            return Message(reasons::badCount, {quotedWord(*count)});
        if (*n > mostRepeats)
            return Message(reasons::manyPresses, {QString::number(mostRepeats)});
        presses = *n;
    }
    // Each press of Backspace on its own, whatever the field's handler did with the text
    // before it: an emptied coefficient that became "0" again loses the "0" at the next
    // press, and each press shows its own error boxes.
    for (qlonglong i = 0; i < presses; ++i) {
        QString text = field->text();
        // Backspace in an empty field changes nothing and runs no handler.
        if (text.isEmpty())
            continue;
        const qsizetype n = text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1;
        text.chop(n);
        form_->userEdit(*field, text);
    }
    return {};
}

Message ScriptDriver::commandSlide(const std::optional<QString>& arguments, std::ostream&) {
    if (!arguments)
        return reasons::slideUsage;
    const auto [name, argument] = splitWord(*arguments);
    Slider* slider = form_->findSlider(name);
    if (!slider)
        return Message(reasons::unknownSlider, {quotedWord(name)});
    const auto position = argument ? wholeNumber(*argument) : std::nullopt;
    if (!position)
        return Message(reasons::badPosition, {quotedWord(argument.value_or(QString()))});
    const qlonglong clamped = std::clamp<qlonglong>(*position, slider->min(), slider->max());
    form_->userSlide(*slider, static_cast<int>(clamped));
    return {};
}

Message ScriptDriver::commandSelect(const std::optional<QString>& arguments, std::ostream&) {
    const auto index = arguments ? wholeNumber(*arguments) : std::nullopt;
    if (!index || *index < 0 || *index >= bodyTypeCount)
        return Message(reasons::badBodyType, {quotedWord(arguments.value_or(QString()))});
    form_->userSelectBody(static_cast<int>(*index));
    return {};
}

Message ScriptDriver::commandClose(const std::optional<QString>& arguments, std::ostream&) {
    if (arguments != u"yes" && arguments != u"no")
        return reasons::closeUsage;
    recorder_->answer = *arguments == u"yes";
    form_->userClose();
    return {};
}

// "sweep NAME FROM TO STEP": a slide of NAME to FROM, FROM + STEP, ... as far as TO, each
// followed by a dump, exactly as those slide and dump lines would run. The arguments are
// checked before the first slide, so a bad line runs nothing.
Message ScriptDriver::commandSweep(const std::optional<QString>& arguments, std::ostream& out) {
    const Message usage(reasons::sweepUsage);
    if (!arguments)
        return usage;
    const QStringList words = arguments->split(u' ');
    if (words.size() != 4)
        return usage;
    const QString& name = words[0];
    if (!form_->findSlider(name))
        return Message(reasons::unknownSlider, {quotedWord(name)});
    // Slider positions are 32-bit, so the three numbers are too; nothing below overflows.
    std::optional<qlonglong> numbers[3];
    for (int i = 0; i < 3; ++i) {
        numbers[i] = wholeNumber(words[i + 1]);
        if (!numbers[i] || *numbers[i] < std::numeric_limits<std::int32_t>::min() ||
            *numbers[i] > std::numeric_limits<std::int32_t>::max())
            return Message(reasons::badNumber, {quotedWord(words[i + 1])});
    }
    const qlonglong from = *numbers[0];
    const qlonglong to = *numbers[1];
    const qlonglong step = *numbers[2];
    if (step == 0)
        return reasons::zeroStep;
    if ((to - from) / step < 0)
        return Message(reasons::stepAway, {QString::number(step), QString::number(to)});
    if ((to - from) / step >= mostRepeats)
        return Message(reasons::manyPositions, {QString::number(mostRepeats)});
    for (qlonglong position = from; step > 0 ? position <= to : position >= to; position += step) {
        Message reason = commandSlide(name + u' ' + QString::number(position), out);
        if (reason.isEmpty())
            reason = commandDump(std::nullopt, out);
        if (!reason.isEmpty())
            return reason;
    }
    return {};
}

// The script language: a new command is one row.
const std::vector<ScriptDriver::Command>& ScriptDriver::commands() {
    static const std::vector<Command> table{
        {u"edit", false, &ScriptDriver::commandEdit},
        {u"type", false, &ScriptDriver::commandType},
        {u"erase", false, &ScriptDriver::commandErase},
        {u"slide", false, &ScriptDriver::commandSlide},
        {u"select", false, &ScriptDriver::commandSelect},
        {u"close", false, &ScriptDriver::commandClose},
        {u"dump", true, &ScriptDriver::commandDump},
        {u"sweep", false, &ScriptDriver::commandSweep},
        {u"require", true, &ScriptDriver::commandRequire},
    };
    return table;
}

Message ScriptDriver::runLine(const QString& line, std::ostream& out) {
    if (line.isEmpty() || line.startsWith(u'#'))
        return {};
    const auto [name, arguments] = splitWord(line);
    for (const Command& command : commands()) {
        if (name != command.name)
            continue;
        if (!command.runsAfterClose && form_->state() == TFormDesigner::State::Closed)
            return reasons::windowClosed;
        return (this->*command.run)(arguments, out);
    }
    if (form_->state() == TFormDesigner::State::Closed)
        return reasons::windowClosed;
    return Message(reasons::unknownCommand, {quotedWord(name)});
}

int ScriptDriver::run(std::istream& script, std::ostream& out, std::ostream& err,
                      const QString& name) {
    const std::string where = name.isEmpty() ? std::string() : escaped(name).toStdString() + ": ";
    // In CSV, in designs and in a comparison the errors are told on the error stream as
    // they arise.
    const auto tellErrors = [&] {
        if (format_ == Options::Format::Json)
            return;
        for (const QString& error : recorder_->errors)
            err << "error: " << escaped(error).toStdString() << '\n';
        recorder_->errors.clear();
    };
    tellErrors();
    int code = 0;
    std::string raw;
    for (long number = 1; std::getline(script, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        // The byte-order mark that scriptLines drops, as the bytes of UTF-8.
        if (number == 1 && raw.starts_with(byteOrderMark))
            raw.erase(0, byteOrderMark.size());
        designNotes_.clear();
        // The bytes that are not UTF-8 are kept for the reason to show them; the fields get
        // U+FFFD for them.
        const Message reason = runLine(decodeBytes(raw), out);
        tellErrors();
        for (const QString& note : designNotes_) {
            err << where << "line " << number
                << ": the design opens otherwise: " << escaped(note).toStdString() << '\n';
            code = 1;
        }
        if (!reason.isEmpty()) {
            err << where << "line " << number << ": " << reason.toStdString() << '\n';
            return 2;
        }
    }
    return code;
}

std::optional<ScriptError> ScriptDriver::check(const QString& text) {
    ScriptDriver inert{Inert{}};
    std::ostringstream discarded;
    const QStringList lines = scriptLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Message reason = inert.runLine(lines[i], discarded);
        discarded.str({});
        if (!reason.isEmpty())
            return ScriptError{static_cast<long>(i + 1), reason};
    }
    return std::nullopt;
}

} // namespace designer
