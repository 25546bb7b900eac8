// unit-designer-script [--settings PATH] [--separator C] [--format json|csv|design] [SCRIPT...]
// unit-designer-script [--settings PATH] [--separator C] --format diff|diff-csv A B
// unit-designer-script --compare OLD.ini [--settings NEW.ini] [--separator C]
//                      [--format text|csv] DESIGN...
// unit-designer-script [--settings PATH] [--separator C] --goal GOAL [--from DESIGN]
//                      [--time-limit SECONDS] [--format design|json|csv]
// unit-designer-script [--settings PATH] [--separator C] --cost-curve X Y
//                      [--fit origin|line|power] [--threshold PERCENT] [--format text|csv]
//                      DESIGN...
// unit-designer-script [--settings PATH] [--separator C] --format xlsx --output FILE DESIGN...
// unit-designer-script --check [--settings PATH] [--separator C] [--compare OLD.ini]
//                      [--format text|csv|junit] DESIGN...
// unit-designer-script --check --margins [--resolution N] [--settings PATH] [--separator C]
//                      [--format text|csv] DESIGN...
// unit-designer-script --check --mend [--resolution N] [--settings PATH] [--separator C]
//                      [--format text|csv] DESIGN...
#include "driver/balancereport.h"
#include "driver/checkreport.h"
#include "driver/costcurvereport.h"
#include "driver/goalreport.h"
#include "driver/rosterworkbook.h"
#include "platform/regularfile.h"
#include "platform/savefile.h"
#include "platform/separator.h"
#include "script/compare.h"
#include "script/escape.h"
#include "script/scriptdriver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <clocale>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

using designer::ScriptDriver;

namespace {
const char* const usageLine = "usage: unit-designer-script [--settings PATH] [--separator C] "
                              "[--format json|csv|design] [SCRIPT...]\n"
                              "       unit-designer-script [--settings PATH] [--separator C] "
                              "--format diff|diff-csv A B\n"
                              "       unit-designer-script --compare OLD.ini [--settings NEW.ini] "
                              "[--separator C] [--format text|csv] DESIGN...\n"
                              "       unit-designer-script [--settings PATH] [--separator C] "
                              "--goal GOAL [--from DESIGN]\n"
                              "                            [--time-limit SECONDS] "
                              "[--format design|json|csv]\n"
                              "       unit-designer-script [--settings PATH] [--separator C] "
                              "--cost-curve X Y [--fit origin|line|power]\n"
                              "                            [--threshold PERCENT] "
                              "[--format text|csv] DESIGN...\n"
                              "       unit-designer-script [--settings PATH] [--separator C] "
                              "--format xlsx --output FILE DESIGN...\n"
                              "       unit-designer-script --check [--settings PATH] "
                              "[--separator C] [--compare OLD.ini]\n"
                              "                            [--format text|csv|junit] DESIGN...\n"
                              "       unit-designer-script --check --margins [--resolution N] "
                              "[--settings PATH]\n"
                              "                            [--separator C] [--format text|csv] "
                              "DESIGN...\n"
                              "       unit-designer-script --check --mend [--resolution N] "
                              "[--settings PATH]\n"
                              "                            [--separator C] [--format text|csv] "
                              "DESIGN...\n";

// A wrong command line: what is wrong, in one line, and exit code 2.
int usage(const std::string& what) {
    std::cerr << "unit-designer-script: " << what << "; see --help\n";
    // The code is returned and not passed to exit, so callers can write "return usage(...)" and
    // leave by the normal path, with their locals destroyed.
    return 2;
}

// An argument as an error line shows it: its control characters and the bytes that are not
// UTF-8 escaped, between quotes when it is a word of the command line.
std::string shown(const QByteArray& argument, bool quote = false) {
    // The bytes are decoded before they are escaped, so that the escaping sees whole characters
    // and not single bytes of a UTF-8 sequence.
    const QString text = designer::decodeBytes(argument);
    return (quote ? designer::quoted(text) : designer::escaped(text)).toStdString();
}

// Whether c can separate the decimals of a number: not a digit, a sign, the exponent's e or
// E (each would be read as a part of the number), whitespace or a control character.
bool usableSeparator(QChar c) {
    const char16_t u = c.unicode();
    // The range covers the ASCII digits, and isDigit adds the decimal digits of other scripts.
    if ((u >= u'0' && u <= u'9') || c.isDigit())
        return false;
    // 0x2212 is the typographic minus sign, refused along with the ASCII one. With "e" as
    // separator, "1e5" could be read in two ways. A comma, a point or an apostrophe passes.
    if (u == u'+' || u == u'-' || u == 0x2212 || u == u'e' || u == u'E')
        return false;
    return !c.isSpace() && c.category() != QChar::Other_Control;
}

// What a file named on the command line should have been.
enum class FileKind { Script, Settings };

// Why a file can't be read, in a few words. A script may come on standard input instead;
// a settings file may not.
QString readFailure(const designer::FileContents& file, FileKind kind = FileKind::Script) {
    using Failure = designer::FileContents::Failure;
    const bool script = kind == FileKind::Script;
    const QString notIt =
        script ? QStringLiteral(", not a script") : QStringLiteral(", not a settings file");
    switch (*file.failure) {
    case Failure::NotFound:
        return QStringLiteral("no such file");
    case Failure::NotReadable:
        return QStringLiteral("not readable: %1").arg(designer::systemErrorText(file.systemError));
    case Failure::Folder:
        return QStringLiteral("a folder") + notIt;
    case Failure::NamedPipe:
        return QStringLiteral("a named pipe") + notIt +
               (script ? QStringLiteral(" (give it on standard input)") : QString());
    case Failure::Special:
        return QStringLiteral("a device or other special file") + notIt;
    case Failure::TooLarge:
        return script ? QStringLiteral("larger than 1 MiB (give a longer script on standard input)")
                      : QStringLiteral("larger than 1 MiB");
    case Failure::ReadError:
        break;
    }
    return QStringLiteral("can't read: %1").arg(designer::systemErrorText(file.systemError));
}

// Reads a file named on the command line: its bytes, or nullopt after telling why not.
std::optional<QByteArray> readNamed(const QByteArray& path) {
    const designer::FileContents file = designer::readRegularFile(path);
    if (file.failure) {
        std::cerr << "unit-designer-script: " << shown(path) << ": "
                  << readFailure(file).toStdString() << '\n';
        return std::nullopt;
    }
    return file.bytes;
}
int help() {
    std::cout << usageLine
              << "Runs unit designs kept as scripts without a window and prints the window's "
                 "state.\n\n"
                 "  --settings PATH     the settings file (default: world.ini in the current "
                 "folder)\n"
                 "  --separator C       the decimal separator (default: the locale's)\n"
                 "  --format FORMAT     json (default), csv (one table for all scripts), design\n"
                 "                      (the canonical design at each dump), diff or diff-csv\n"
                 "                      (the characteristics of the states that designs A and B\n"
                 "                      leave at their ends, with the difference B - A and the\n"
                 "                      change in percent of A, as aligned text or as CSV)\n"
                 "  --compare OLD.ini   run every DESIGN under OLD.ini and under the settings\n"
                 "                      file, and report each characteristic that changes (old,\n"
                 "                      new, change in percent) and each design whose sliders\n"
                 "                      or errors differ; --format text (default) or csv\n"
                 "  --goal GOAL         find the best design for the goal file GOAL, proven best\n"
                 "                      over every position of the sliders it varies (printed as\n"
                 "                      a design by default)\n"
                 "  --from DESIGN       with --goal: start from the design instead of start-up\n"
                 "  --time-limit SECONDS  with --goal or --check: stop after SECONDS (--goal:\n"
                 "                      default 60; --check: none, then tell what was covered\n"
                 "                      and exit with 4)\n"
                 "  --cost-curve X Y    run every DESIGN under the settings file, fit a curve\n"
                 "                      through the points (column X, column Y) of the army's\n"
                 "                      table and print it with each design's deviation from\n"
                 "                      it in percent; --format text (default) or csv\n"
                 "  --fit KIND          with --cost-curve: origin (a line through the origin),\n"
                 "                      line (default) or power (a power law, fitted in log-log)\n"
                 "  --threshold PERCENT  with --cost-curve: mark the designs that deviate more\n"
                 "                      (default 25)\n"
                 "  --output FILE       with --format xlsx: write the army's table of every\n"
                 "                      DESIGN and the world's coefficients as a workbook\n"
                 "  --check             run every DESIGN under the settings file and check its\n"
                 "                      requirements (its \"require\" lines): exit 0 when all\n"
                 "                      hold, 1 when one does not; --format text (default), csv\n"
                 "                      or junit; with --compare OLD.ini also what the change\n"
                 "                      of the settings breaks and mends\n"
                 "  --margins           with --check: how far each coefficient of the settings\n"
                 "                      can move, the others held, before a requirement breaks;\n"
                 "                      --format text (default) or csv\n"
                 "  --mend              with --check: for each coefficient of the settings, the\n"
                 "                      others held, the nearest value below and above at which\n"
                 "                      every requirement holds; --format text (default) or csv\n"
                 "  --resolution N      with --margins or --mend: the significant digits of the\n"
                 "                      values searched (default 4)\n"
                 "  -h, --help          show this help and exit\n"
                 "  -v, --version       show the version and exit\n\n"
                 "Each SCRIPT runs from its own start-up; without one, standard input is read.\n"
                 "A column of the army's table is named by its field: body, or a characteristic\n"
                 "as the dump names it (buildTime, massTotal, massBody, bodyMaxVelocity, ...),\n"
                 "or a derived column: gunOutput, rocketOutput, weaponOutput,\n"
                 "speedPerBuildSecond, cargoPerBuildSecond, outputPerBuildSecond, speedPerTonne,\n"
                 "cargoPerTonne, outputPerTonne.\n"
                 "See unit-designer-script(1) for the script language.\n";
    return 0;
}
// A settings file for --compare as a settings text, or the reason it can't be read. The
// file the user names must be there; world.ini in the current folder, the default, may be
// missing, as for a script, and then the built-in values count.
std::optional<designer::IniDocument> settingsText(const QByteArray& path, bool mayBeMissing) {
    const designer::FileContents file = designer::readRegularFile(path);
    if (!file.failure)
        return designer::IniDocument(file.bytes);
    if (mayBeMissing && *file.failure == designer::FileContents::Failure::NotFound)
        return designer::IniDocument();
    std::cerr << "unit-designer-script: " << shown(path) << ": "
              << readFailure(file, FileKind::Settings).toStdString() << '\n';
    return std::nullopt;
}

// The settings file of a run: the one named, or world.ini in the current folder.
QByteArray settingsPath(const ScriptDriver::Options& options) {
    return options.settingsPath ? QFile::encodeName(*options.settingsPath)
                                : QByteArray("world.ini");
}

// The settings file of a run over many designs as a settings text: world.ini in the current
// folder, the default, may be missing (as for a script), the file named must be there.
std::optional<designer::IniDocument> newSettings(const ScriptDriver::Options& options) {
    return settingsText(settingsPath(options), !options.settingsPath);
}

// The options of the command line. Those that choose a command come first: their order is
// the order in which the options given are looked at, and it words a refusal of two that
// don't go together the same whichever of them chose the command.
enum class Option {
    Goal,
    Margins,
    Mend,
    Compare,
    Check,
    CostCurve,
    Format,
    Settings,
    Separator,
    From,
    TimeLimit,
    Fit,
    Threshold,
    Output,
    Resolution,
};
constexpr std::size_t optionCount = static_cast<std::size_t>(Option::Resolution) + 1;

constexpr std::size_t indexOf(Option option) {
    return static_cast<std::size_t>(option);
}

// What is wrong with an option's value, checked as the option is read; nullopt when
// nothing is.
using ValueCheck = std::optional<std::string> (*)(const QByteArray& value);

std::optional<std::string> separatorRefused(const QByteArray& value) {
    const QString sep = QString::fromLocal8Bit(value);
    if (sep.size() != 1)
        return "the separator must be one character";
    if (!usableSeparator(sep.front()))
        return "the separator can't be a digit, a sign, e, E, whitespace or a control character: " +
               shown(value, true);
    return std::nullopt;
}

// The formats of every command; which command takes which is its row's business.
std::optional<std::string> formatRefused(const QByteArray& value) {
    for (const char* known : {"json", "csv", "design", "diff", "diff-csv", "text", "xlsx", "junit"})
        if (value == known)
            return std::nullopt;
    return "unknown format " + shown(value, true);
}

struct OptionRow {
    Option option;
    const char* name;
    int values; // the arguments after it that it takes
    // Why it is refused when no command that takes it was chosen, though one could be by
    // adding to the command line (--fit without --cost-curve); nullptr for an option that
    // chooses its command or goes with every one.
    const char* needs;
    ValueCheck check = nullptr;
};

constexpr OptionRow optionRows[optionCount] = {
    {Option::Goal, "--goal", 1, nullptr},
    {Option::Margins, "--margins", 0, "--margins needs --check"},
    {Option::Mend, "--mend", 0, "--mend needs --check"},
    {Option::Compare, "--compare", 1, nullptr},
    {Option::Check, "--check", 0, nullptr},
    {Option::CostCurve, "--cost-curve", 2, nullptr},
    {Option::Format, "--format", 1, nullptr, formatRefused},
    {Option::Settings, "--settings", 1, nullptr},
    {Option::Separator, "--separator", 1, nullptr, separatorRefused},
    {Option::From, "--from", 1, "option '--from' needs --goal"},
    {Option::TimeLimit, "--time-limit", 1, "option '--time-limit' needs --goal"},
    {Option::Fit, "--fit", 1, "option '--fit' needs --cost-curve"},
    {Option::Threshold, "--threshold", 1, "option '--threshold' needs --cost-curve"},
    {Option::Output, "--output", 1, "--output goes with --format xlsx"},
    {Option::Resolution, "--resolution", 1, "--resolution needs --margins"},
};

constexpr bool inTheOptionsOrder() {
    for (std::size_t i = 0; i < optionCount; ++i)
        if (indexOf(optionRows[i].option) != i)
            return false;
    return true;
}
static_assert(inTheOptionsOrder(), "the rows of the options follow Option");

// What the command line gave: each option's values as last given and how many times it was
// given, the designs (or scripts) named, and the options of the scripts' driver.
struct Call {
    std::array<std::vector<QByteArray>, optionCount> values;
    std::array<int, optionCount> times{};
    std::vector<QByteArray> designs;
    QByteArray format; // as given, else the chosen command's first
    ScriptDriver::Options options;

    bool given(Option option) const { return times[indexOf(option)] > 0; }
    const QByteArray& value(Option option, std::size_t i = 0) const {
        return values[indexOf(option)][i];
    }
    std::optional<QByteArray> optional(Option option) const {
        if (!given(option))
            return std::nullopt;
        return value(option);
    }
};

int runGoalCommand(const Call& call);
int runCostCurve(const Call& call);
int runWorkbook(const Call& call);
int runCheckCommand(const Call& call);
int runCompare(const Call& call);
int runScripts(const Call& call);

// A command of the driver: the options that choose it (all given, and the format when it
// names one), every option it takes, the formats it prints (the first unless one is given)
// and what runs it. A new command is a row of its own. The first row that the command line
// chooses runs, so a row comes before those whose options it holds (--check --margins
// before --check); every option given that it does not take is refused, with the reason
// `refusal` gives.
struct CommandRow {
    const char* name; // as its refusals name it; empty for the scripts, which no option chooses
    std::vector<Option> chosenBy;
    const char* chosenByFormat;
    std::vector<Option> takes;
    std::vector<const char*> formats;
    int (*run)(const Call&);
};

using enum Option;
const std::vector<CommandRow> commandRows = {
    {"--goal",
     {Goal},
     nullptr,
     {Goal, Settings, Separator, Format, From, TimeLimit},
     {"design", "json", "csv"},
     runGoalCommand},
    {"--cost-curve",
     {CostCurve},
     nullptr,
     {CostCurve, Settings, Separator, Format, Fit, Threshold},
     {"text", "csv"},
     runCostCurve},
    {"--format xlsx", {}, "xlsx", {Settings, Separator, Format, Output}, {"xlsx"}, runWorkbook},
    {"--margins",
     {Check, Margins},
     nullptr,
     {Check, Margins, Settings, Separator, Format, Resolution, TimeLimit},
     {"text", "csv"},
     runCheckCommand},
    {"--mend",
     {Check, Mend},
     nullptr,
     {Check, Mend, Settings, Separator, Format, Resolution, TimeLimit},
     {"text", "csv"},
     runCheckCommand},
    {"--check",
     {Check},
     nullptr,
     {Check, Settings, Separator, Format, Compare, TimeLimit},
     {"text", "csv", "junit"},
     runCheckCommand},
    {"--compare",
     {Compare},
     nullptr,
     {Compare, Settings, Separator, Format},
     {"text", "csv"},
     runCompare},
    {"",
     {},
     nullptr,
     {Settings, Separator, Format},
     {"json", "csv", "design", "diff", "diff-csv"},
     runScripts},
};

bool contains(const std::vector<Option>& options, Option option) {
    return std::find(options.begin(), options.end(), option) != options.end();
}

bool chooses(const Call& call, const CommandRow& command) {
    for (const Option option : command.chosenBy)
        if (!call.given(option))
            return false;
    return !command.chosenByFormat || call.format == command.chosenByFormat;
}

// Whether `wider` is chosen by what chooses `command` and more: --check --margins widens
// --check, and every command widens the scripts, which no option chooses.
bool widens(const CommandRow& wider, const CommandRow& command) {
    for (const Option option : command.chosenBy)
        if (!contains(wider.chosenBy, option))
            return false;
    if (!command.chosenByFormat)
        return true;
    return wider.chosenByFormat &&
           std::string_view(wider.chosenByFormat) == std::string_view(command.chosenByFormat);
}

// The option by which a refusal names a command.
Option namingOption(const CommandRow& command) {
    return command.chosenByFormat ? Format : command.chosenBy.back();
}

// Why the command does not take the option given: what the option needs when a wider
// command takes it (--resolution under --check needs --margins, --fit without any command
// needs --cost-curve), else that the two don't go together.
std::string refusal(const OptionRow& option, const CommandRow& command) {
    for (const CommandRow& wider : commandRows)
        if (option.needs && contains(wider.takes, option.option) && widens(wider, command))
            return option.needs;
    // An option of a command's own is named first; of two options that choose commands,
    // the one first in the table, whichever of them chose.
    if (option.option <= Format && namingOption(command) < option.option)
        return std::string(command.name) + " does not go with " + option.name;
    return std::string(option.name) + " does not go with " + command.name;
}

// Why the command line can't be run as the command, or nullopt when it can.
std::optional<std::string> refusal(const Call& call, const CommandRow& command) {
    for (const OptionRow& option : optionRows)
        if (call.given(option.option) && !contains(command.takes, option.option))
            return refusal(option, command);
    if (call.given(Format)) {
        for (const char* format : command.formats)
            if (call.format == format)
                return std::nullopt;
        if (!*command.name)
            return "unknown format " + shown(call.format, true);
        return "format " + shown(call.format, true) + " does not go with " + command.name;
    }
    return std::nullopt;
}

// Reads the options and the designs of the command line into call; an exit code when the
// reading ends the run (a wrong option, --help, --version).
std::optional<int> readArguments(const std::vector<QByteArray>& args, Call& call) {
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const QByteArray& arg = args[i];
        if (optionsEnded) {
            call.designs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            return help();
        if (arg == "--version" || arg == "-v") {
            std::cout << "unit-designer-script " UD_VERSION "\n";
            return 0;
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& option : optionRows)
            if (arg == option.name)
                row = &option;
        if (!row) {
            if (arg.startsWith('-') && arg.size() > 1)
                return usage("unknown option " + shown(arg, true));
            call.designs.push_back(arg);
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(row->values);
        if (args.size() - i - 1 < n)
            return usage("option " + shown(arg, true) + " needs a value");
        std::vector<QByteArray>& values = call.values[indexOf(row->option)];
        values.assign(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                      args.begin() + static_cast<std::ptrdiff_t>(i + 1 + n));
        i += n;
        ++call.times[indexOf(row->option)];
        if (row->check)
            if (const std::optional<std::string> wrong = row->check(values.front()))
                return usage(*wrong);
    }
    if (call.given(Settings))
        call.options.settingsPath = QFile::decodeName(call.value(Settings));
    if (call.given(Separator))
        call.options.separator = QString::fromLocal8Bit(call.value(Separator)).front();
    if (call.given(Format))
        call.format = call.value(Format);
    return std::nullopt;
}

// Keeps an absent option absent, so that costCurveCommand can tell "not given" from an empty word
// and apply its default.
std::optional<QString> decoded(const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return std::nullopt;
    return designer::decodeBytes(*bytes);
}

// The designs named, read before anything runs: each one's bytes, or nullopt after telling
// which can't be read.
std::optional<std::vector<QByteArray>> readDesigns(const std::vector<QByteArray>& paths) {
    std::vector<QByteArray> designs;
    for (const QByteArray& path : paths) {
        const std::optional<QByteArray> bytes = readNamed(path);
        if (!bytes)
            return std::nullopt;
        designs.push_back(*bytes);
    }
    return designs;
}

// The designs as a roster of the army's table, or nullopt after telling the first that can't
// be understood: such a design stops the run before anything is written.
std::optional<designer::Roster> readableRoster(const QStringList& names, const QStringList& texts) {
    const designer::Roster roster =
        std::make_shared<const std::vector<designer::RosterDesign>>(designer::checkRoster(texts));
    for (std::size_t i = 0; i < roster->size(); ++i)
        if (const auto& error = (*roster)[i].unreadable) {
            std::cerr << designer::escaped(names[static_cast<qsizetype>(i)]).toStdString()
                      << ": line " << error->line << ": " << error->reason.toStdString() << '\n';
            return std::nullopt;
        }
    return roster;
}

// The designs' names as given and their texts.
struct NamedDesigns {
    QStringList names;
    QStringList texts;
};

std::optional<NamedDesigns> namedDesigns(const std::vector<QByteArray>& paths) {
    const std::optional<std::vector<QByteArray>> bytes = readDesigns(paths);
    if (!bytes)
        return std::nullopt;
    NamedDesigns designs;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        designs.names << designer::decodeBytes(paths[i]);
        designs.texts << designer::decodeBytes((*bytes)[i]);
    }
    return designs;
}

QChar separatorOf(const Call& call) {
    return call.options.separator.value_or(designer::systemDecimalSeparator());
}

// --goal: the search for the best design (driver/goalreport.h).
int runGoalCommand(const Call& call) {
    if (!call.designs.empty())
        return usage("--goal takes no script");
    designer::GoalCommand command;
    if (call.format == "json")
        command.format = designer::GoalCommand::Format::Json;
    else if (call.format == "csv")
        command.format = designer::GoalCommand::Format::Csv;
    const auto goalBytes = readNamed(call.value(Goal));
    if (!goalBytes)
        return 2;
    command.goalName = designer::decodeBytes(call.value(Goal));
    command.goalBytes = *goalBytes;
    if (call.given(From)) {
        const auto fromBytes = readNamed(call.value(From));
        if (!fromBytes)
            return 2;
        command.fromName = designer::decodeBytes(call.value(From));
        command.fromBytes = *fromBytes;
    }
    command.timeLimit = call.optional(TimeLimit);
    command.settingsPath = call.options.settingsPath;
    command.separator = call.options.separator;
    return designer::runGoal(command, std::cout, std::cerr);
}

// --cost-curve and --format xlsx: every design under the settings file, as rows of the
// army's table; nullopt after telling why they can't be.
struct RosterRun {
    QStringList names;
    designer::Roster roster;
    designer::IniDocument world;
};

std::optional<RosterRun> rosterRun(const Call& call) {
    const std::optional<NamedDesigns> designs = namedDesigns(call.designs);
    if (!designs)
        return std::nullopt;
    const std::optional<designer::IniDocument> world = newSettings(call.options);
    if (!world)
        return std::nullopt;
    const std::optional<designer::Roster> roster = readableRoster(designs->names, designs->texts);
    if (!roster)
        return std::nullopt;
    return RosterRun{designs->names, *roster, *world};
}

// --cost-curve X Y: the curve through the designs' points (driver/costcurvereport.h).
int runCostCurve(const Call& call) {
    const QChar separator = separatorOf(call);
    QString why;
    std::optional<designer::CostCurveCommand> command = designer::costCurveCommand(
        designer::decodeBytes(call.value(CostCurve, 0)),
        designer::decodeBytes(call.value(CostCurve, 1)), decoded(call.optional(Fit)),
        decoded(call.optional(Threshold)), separator, why);
    if (!command)
        return usage(why.toStdString());
    command->csv = call.format == "csv";
    if (call.designs.empty())
        return usage("--cost-curve needs at least one design");
    const std::optional<RosterRun> run = rosterRun(call);
    if (!run)
        return 2;
    designer::WorkerPool pool;
    return designer::reportCostCurve(pool, run->roster, run->names, run->world, separator, *command,
                                     std::cout, std::cerr);
}

// Whether the run may write output: not one of its own input files (the designs, the
// settings), which the run would destroy, and nothing the writer of files refuses (a
// folder, a named pipe, a device, a read-only file), told before any work. False once told.
bool outputAllowed(const QByteArray& output, const std::vector<QByteArray>& designPaths,
                   const QByteArray& settingsPath) {
    const QString target = QFile::decodeName(output);
    std::vector<QByteArray> inputs = designPaths;
    inputs.push_back(settingsPath);
    for (const QByteArray& input : inputs)
        if (designer::sameFile(target, QFile::decodeName(input))) {
            std::cerr << "unit-designer-script: --output " << shown(output, true)
                      << " is one of the run's input files (" << shown(input, true) << ")\n";
            return false;
        }
    if (const std::optional<designer::Message> why = designer::refusedTarget(target)) {
        std::cerr << "unit-designer-script: " << shown(output) << ": " << why->toStdString()
                  << '\n';
        return false;
    }
    return true;
}

// --format xlsx --output FILE: the army's table as a workbook (driver/rosterworkbook.h).
int runWorkbook(const Call& call) {
    if (!call.given(Output))
        return usage("--format xlsx needs --output FILE");
    if (call.times[indexOf(Output)] > 1)
        return usage("--output is given more than once");
    if (call.designs.empty())
        return usage("--format xlsx needs at least one design");
    const QByteArray& output = call.value(Output);
    if (!outputAllowed(output, call.designs, settingsPath(call.options)))
        return 2;
    const std::optional<RosterRun> run = rosterRun(call);
    if (!run)
        return 2;
    designer::WorkerPool pool;
    return designer::writeRosterWorkbook(pool, run->roster, run->names, run->world,
                                         separatorOf(call), QFile::decodeName(output), std::cerr);
}

// The finest resolution of the margins: the digits a value of the settings keeps exactly.
constexpr int maxResolution = 15;

// --check: every design's requirements under the settings file (and under OLD.ini with
// --compare), or the margins of the coefficients, or their mends (driver/checkreport.h).
int runCheckCommand(const Call& call) {
    designer::CheckCommand command;
    if (call.given(Resolution)) {
        bool number = false;
        command.digits = call.value(Resolution).toInt(&number);
        if (!number || command.digits < 1 || command.digits > maxResolution)
            return usage("the resolution must be a whole number of digits from 1 to " +
                         std::to_string(maxResolution) + ": " +
                         shown(call.value(Resolution), true));
    }
    if (call.designs.empty())
        return usage("--check needs at least one design");
    const std::optional<NamedDesigns> designs = namedDesigns(call.designs);
    if (!designs)
        return 2;
    if (call.given(Compare)) {
        command.oldWorld = settingsText(call.value(Compare), false);
        if (!command.oldWorld)
            return 2;
    }
    const std::optional<designer::IniDocument> world = newSettings(call.options);
    if (!world)
        return 2;
    command.world = *world;
    command.names = designs->names;
    command.texts = designs->texts;
    command.separator = separatorOf(call);
    command.format = call.format == "csv"     ? designer::CheckFormat::Csv
                     : call.format == "junit" ? designer::CheckFormat::Junit
                                              : designer::CheckFormat::Text;
    command.margins = call.given(Margins);
    command.mend = call.given(Mend);
    command.timeLimit = call.optional(TimeLimit);
    return designer::runCheck(command, std::cout, std::cerr);
}

// --compare OLD.ini: the report of a balance patch, every design under the old world and
// under the new one, on the worker threads (driver/balancereport.h).
int runCompare(const Call& call) {
    if (call.designs.empty())
        return usage("--compare needs at least one design");
    const std::optional<NamedDesigns> designs = namedDesigns(call.designs);
    if (!designs)
        return 2;
    const std::optional<designer::IniDocument> before = settingsText(call.value(Compare), false);
    if (!before)
        return 2;
    const std::optional<designer::IniDocument> after = newSettings(call.options);
    if (!after)
        return 2;
    const std::optional<designer::Roster> roster = readableRoster(designs->names, designs->texts);
    if (!roster)
        return 2;
    designer::WorkerPool pool;
    return designer::reportBalancePatch(pool, *roster, designs->names, *before, *after,
                                        separatorOf(call), call.format == "csv", std::cout,
                                        std::cerr);
}

// The scripts, each from its own start-up, printed as the format asks; with diff or
// diff-csv the characteristics of the states two designs leave, compared.
int runScripts(const Call& call) {
    ScriptDriver::Options options = call.options;
    const bool diff = call.format == "diff" || call.format == "diff-csv";
    options.format = diff                      ? ScriptDriver::Options::Format::Diff
                     : call.format == "csv"    ? ScriptDriver::Options::Format::Csv
                     : call.format == "design" ? ScriptDriver::Options::Format::Design
                                               : ScriptDriver::Options::Format::Json;
    if (diff && call.designs.size() != 2)
        return usage("format " + shown(call.format, true) + " needs exactly two designs");
    // Every script is read before the first one runs, so that a name that can't be read
    // stops the run before it has printed anything.
    const std::optional<std::vector<QByteArray>> bytes = readDesigns(call.designs);
    if (!bytes)
        return 2;
    std::vector<std::istringstream> scripts;
    for (const QByteArray& script : *bytes)
        scripts.emplace_back(script.toStdString());

    if (diff) {
        // Each design runs from its own start-up on a designer of its own; the table
        // compares the states they leave at their ends.
        ScriptDriver first(options);
        ScriptDriver second(options);
        int code = 0;
        ScriptDriver* drivers[] = {&first, &second};
        for (std::size_t i = 0; i < 2; ++i) {
            const int scriptCode = drivers[i]->run(scripts[i], std::cout, std::cerr,
                                                   designer::decodeBytes(call.designs[i]));
            if (scriptCode == 2)
                return 2;
            code = std::max(code, scriptCode);
        }
        const std::vector<designer::ComparedCharacteristic> rows =
            designer::compareCharacteristics(first.form(), second.form());
        const QString table = call.format == "diff-csv"
                                  ? designer::comparisonCsv(rows, second.form().decimalSeparator(),
                                                            &designer::Message::source)
                                  : designer::comparisonText(rows, &designer::Message::source);
        std::cout << table.toStdString() << std::flush;
        return code;
    }

    ScriptDriver driver(options);
    if (scripts.empty())
        return driver.run(std::cin, std::cout, std::cerr);
    // Each script runs from its own start-up, in the order given.
    int code = 0;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        if (i > 0)
            driver.restart();
        const int scriptCode =
            driver.run(scripts[i], std::cout, std::cerr, designer::decodeBytes(call.designs[i]));
        if (scriptCode == 2)
            return 2;
        code = std::max(code, scriptCode);
    }
    return code;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The application takes the locale of the environment; the driver speaks English, so
    // the system's reasons (a folder that is not one, a read-only disk) come in English too.
    // Numbers keep the environment's separator: Qt reads it from the environment itself.
    std::setlocale(LC_MESSAGES, "C");
    // The arguments as the system passed them: a file name is bytes, which need not be
    // UTF-8, and is opened and shown as it is.
    const std::vector<QByteArray> args(argv, argv + argc);
    Call call;
    if (const std::optional<int> ended = readArguments(args, call))
        return *ended;
    for (const CommandRow& command : commandRows)
        if (chooses(call, command)) {
            if (const std::optional<std::string> why = refusal(call, command))
                return usage(*why);
            if (!call.given(Format))
                call.format = command.formats.front();
            return command.run(call);
        }
    return 2; // the last row, the scripts, is chosen by every command line
}
