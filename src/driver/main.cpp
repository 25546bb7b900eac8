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
#include <clocale>
#include <iostream>
#include <optional>
#include <sstream>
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
    return 2;
}

// An argument as an error line shows it: its control characters and the bytes that are not
// UTF-8 escaped, between quotes when it is a word of the command line.
std::string shown(const QByteArray& argument, bool quote = false) {
    const QString text = designer::decodeBytes(argument);
    return (quote ? designer::quoted(text) : designer::escaped(text)).toStdString();
}

// Whether c can separate the decimals of a number: not a digit, a sign, the exponent's e or
// E (each would be read as a part of the number), whitespace or a control character.
bool usableSeparator(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || c.isDigit())
        return false;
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

// The options of goal seeking, apart from the scripts' options.
struct GoalArguments {
    std::optional<QByteArray> goal;
    std::optional<QByteArray> from;
    std::optional<QByteArray> timeLimit;
};

// Takes args[i] when it is a goal option, with its value; `missing` names an option given
// without its value.
bool goalOption(const std::vector<QByteArray>& args, std::size_t& i, GoalArguments& goal,
                std::optional<QByteArray>& missing) {
    const QByteArray& arg = args[i];
    std::optional<QByteArray>* value = arg == "--goal"         ? &goal.goal
                                       : arg == "--from"       ? &goal.from
                                       : arg == "--time-limit" ? &goal.timeLimit
                                                               : nullptr;
    if (!value)
        return false;
    if (i + 1 >= args.size())
        missing = arg;
    else
        *value = args[++i];
    return true;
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

// --goal: the search for the best design (driver/goalreport.h).
int runGoalArguments(const GoalArguments& arguments, const ScriptDriver::Options& options,
                     const QByteArray& formatName, bool formatGiven,
                     const std::vector<QByteArray>& scriptPaths) {
    if (!arguments.goal)
        return usage("option " + shown(arguments.from ? "--from" : "--time-limit", true) +
                     " needs --goal");
    if (!scriptPaths.empty())
        return usage("--goal takes no script");
    designer::GoalCommand command;
    if (formatGiven) {
        if (formatName == "json")
            command.format = designer::GoalCommand::Format::Json;
        else if (formatName == "csv")
            command.format = designer::GoalCommand::Format::Csv;
        else if (formatName != "design")
            return usage("format " + shown(formatName, true) + " does not go with --goal");
    }
    const auto goalBytes = readNamed(*arguments.goal);
    if (!goalBytes)
        return 2;
    command.goalName = designer::decodeBytes(*arguments.goal);
    command.goalBytes = *goalBytes;
    if (arguments.from) {
        const auto fromBytes = readNamed(*arguments.from);
        if (!fromBytes)
            return 2;
        command.fromName = designer::decodeBytes(*arguments.from);
        command.fromBytes = *fromBytes;
    }
    command.timeLimit = arguments.timeLimit;
    command.settingsPath = options.settingsPath;
    command.separator = options.separator;
    return designer::runGoal(command, std::cout, std::cerr);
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

// The settings file of --check: the one named, or world.ini in the current folder, which
// may be missing (as for --compare).
std::optional<designer::IniDocument> newSettings(const ScriptDriver::Options& options) {
    const bool defaultSettings = !options.settingsPath;
    const QByteArray path =
        defaultSettings ? QByteArray("world.ini") : QFile::encodeName(*options.settingsPath);
    return settingsText(path, defaultSettings);
}

// The options of --check, apart from the scripts' options.
struct CheckArguments {
    bool check = false;
    bool margins = false;
    bool mend = false;
    std::optional<QByteArray> resolution;
    std::optional<QByteArray> timeLimit;
};

// The finest resolution of the margins: the digits a value of the settings keeps exactly.
constexpr int maxResolution = 15;

// Whether the options go with --check: nullopt when they do, else the exit code after
// telling why not.
std::optional<int> checkUsage(const CheckArguments& arguments, bool compared,
                              QByteArray& formatName, bool formatGiven,
                              const std::vector<QByteArray>& designPaths) {
    const bool searched = arguments.margins || arguments.mend;
    if (!arguments.check)
        return usage(arguments.margins ? "--margins needs --check"
                     : arguments.mend  ? "--mend needs --check"
                                       : "--resolution needs --margins");
    if (arguments.resolution && !searched)
        return usage("--resolution needs --margins");
    if (arguments.margins && arguments.mend)
        return usage("--margins does not go with --mend");
    if (arguments.timeLimit && compared)
        return usage("--time-limit does not go with --compare");
    if (searched && compared)
        return usage(std::string(arguments.margins ? "--margins" : "--mend") +
                     " does not go with --compare");
    if (!formatGiven)
        formatName = "text";
    if (formatName != "text" && formatName != "csv" && (searched || formatName != "junit"))
        return usage("format " + shown(formatName, true) + " does not go with " +
                     (arguments.margins ? "--margins"
                      : arguments.mend  ? "--mend"
                                        : "--check"));
    if (arguments.resolution) {
        bool number = false;
        const int digits = arguments.resolution->toInt(&number);
        if (!number || digits < 1 || digits > maxResolution)
            return usage("the resolution must be a whole number of digits from 1 to " +
                         std::to_string(maxResolution) + ": " + shown(*arguments.resolution, true));
    }
    if (designPaths.empty())
        return usage("--check needs at least one design");
    return std::nullopt;
}

// --check: every design's requirements under the settings file (and under OLD.ini with
// --compare), or the margins of the coefficients (driver/checkreport.h).
int runCheck(const CheckArguments& arguments, const std::optional<QByteArray>& oldPath,
             const ScriptDriver::Options& options, const QByteArray& formatName,
             const std::vector<QByteArray>& designPaths,
             const std::vector<std::istringstream>& designs) {
    designer::CheckCommand command;
    if (oldPath) {
        command.oldWorld = settingsText(*oldPath, false);
        if (!command.oldWorld)
            return 2;
    }
    const std::optional<designer::IniDocument> world = newSettings(options);
    if (!world)
        return 2;
    command.world = *world;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        command.names << designer::decodeBytes(designPaths[i]);
        command.texts << designer::decodeBytes(designs[i].str());
    }
    command.separator = options.separator.value_or(designer::systemDecimalSeparator());
    command.format = formatName == "csv"     ? designer::CheckFormat::Csv
                     : formatName == "junit" ? designer::CheckFormat::Junit
                                             : designer::CheckFormat::Text;
    command.margins = arguments.margins;
    command.mend = arguments.mend;
    if (arguments.resolution)
        command.digits = arguments.resolution->toInt();
    command.timeLimit = arguments.timeLimit;
    return designer::runCheck(command, std::cout, std::cerr);
}

// The report of a balance patch: every design under the old world and under the new one,
// on the worker threads.
int compare(const QByteArray& oldPath, const ScriptDriver::Options& options,
            const std::vector<QByteArray>& designPaths,
            const std::vector<std::istringstream>& designs, bool csv) {
    const std::optional<designer::IniDocument> before = settingsText(oldPath, false);
    if (!before)
        return 2;
    const bool defaultSettings = !options.settingsPath;
    const QByteArray newPath =
        defaultSettings ? QByteArray("world.ini") : QFile::encodeName(*options.settingsPath);
    const std::optional<designer::IniDocument> after = settingsText(newPath, defaultSettings);
    if (!after)
        return 2;

    QStringList names;
    QStringList texts;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        names << designer::decodeBytes(designPaths[i]);
        texts << designer::decodeBytes(designs[i].str());
    }
    const designer::Roster roster =
        std::make_shared<const std::vector<designer::RosterDesign>>(designer::checkRoster(texts));
    // A design that can't be understood stops the run before anything is printed.
    for (std::size_t i = 0; i < roster->size(); ++i)
        if (const auto& error = (*roster)[i].unreadable) {
            std::cerr << designer::escaped(names[static_cast<qsizetype>(i)]).toStdString()
                      << ": line " << error->line << ": " << error->reason.toStdString() << '\n';
            return 2;
        }

    const QChar separator = options.separator.value_or(designer::systemDecimalSeparator());
    designer::WorkerPool pool;
    return designer::reportBalancePatch(pool, roster, names, *before, *after, separator, csv,
                                        std::cout, std::cerr);
}

// The options of the commands over the army's table: the cost curve and the workbook.
struct RosterArguments {
    std::optional<QByteArray> x; // --cost-curve X Y
    std::optional<QByteArray> y;
    std::optional<QByteArray> fit;
    std::optional<QByteArray> threshold;
    std::optional<QByteArray> output;
    int outputs = 0; // how many times --output is given

    bool given() const { return x || fit || threshold || output; }
};

// Takes args[i] when it is an option of the army's table, with its values; `missing` names
// an option given without them.
bool rosterOption(const std::vector<QByteArray>& args, std::size_t& i, RosterArguments& roster,
                  std::optional<QByteArray>& missing) {
    const QByteArray& arg = args[i];
    if (arg == "--cost-curve") {
        if (i + 2 >= args.size()) {
            missing = arg;
        } else {
            roster.x = args[++i];
            roster.y = args[++i];
        }
        return true;
    }
    std::optional<QByteArray>* value = arg == "--fit"         ? &roster.fit
                                       : arg == "--threshold" ? &roster.threshold
                                       : arg == "--output"    ? &roster.output
                                                              : nullptr;
    if (!value)
        return false;
    if (value == &roster.output)
        ++roster.outputs;
    if (i + 1 >= args.size())
        missing = arg;
    else
        *value = args[++i];
    return true;
}

std::optional<QString> decoded(const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return std::nullopt;
    return designer::decodeBytes(*bytes);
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

// --cost-curve and --format xlsx: every design under the settings file on the workers, as
// rows of the army's table.
int runRosterArguments(const RosterArguments& arguments, const ScriptDriver::Options& options,
                       const QByteArray& formatName, bool formatGiven,
                       const std::vector<QByteArray>& designPaths) {
    const bool xlsx = formatName == "xlsx";
    const QChar separator = options.separator.value_or(designer::systemDecimalSeparator());
    std::optional<designer::CostCurveCommand> command;
    if (arguments.x) {
        if (arguments.output)
            return usage("--output goes with --format xlsx, not with --cost-curve");
        if (formatGiven && formatName != "text" && formatName != "csv")
            return usage("format " + shown(formatName, true) + " does not go with --cost-curve");
        QString why;
        command = designer::costCurveCommand(*decoded(arguments.x), *decoded(arguments.y),
                                             decoded(arguments.fit), decoded(arguments.threshold),
                                             separator, why);
        if (!command)
            return usage(why.toStdString());
        command->csv = formatName == "csv";
    } else if (arguments.fit || arguments.threshold) {
        return usage("option " + shown(arguments.fit ? "--fit" : "--threshold", true) +
                     " needs --cost-curve");
    } else if (!xlsx) {
        return usage("--output goes with --format xlsx");
    } else if (!arguments.output) {
        return usage("--format xlsx needs --output FILE");
    } else if (arguments.outputs > 1) {
        return usage("--output is given more than once");
    }
    if (designPaths.empty())
        return usage(std::string(command ? "--cost-curve" : "--format xlsx") +
                     " needs at least one design");
    const bool defaultSettings = !options.settingsPath;
    const QByteArray settingsPath =
        defaultSettings ? QByteArray("world.ini") : QFile::encodeName(*options.settingsPath);
    if (arguments.output && !outputAllowed(*arguments.output, designPaths, settingsPath))
        return 2;

    QStringList names;
    QStringList texts;
    for (const QByteArray& path : designPaths) {
        const auto bytes = readNamed(path);
        if (!bytes)
            return 2;
        names << designer::decodeBytes(path);
        texts << designer::decodeBytes(*bytes);
    }
    const std::optional<designer::IniDocument> world = settingsText(settingsPath, defaultSettings);
    if (!world)
        return 2;
    const designer::Roster roster =
        std::make_shared<const std::vector<designer::RosterDesign>>(designer::checkRoster(texts));
    // A design that can't be understood stops the run before anything is written.
    for (std::size_t i = 0; i < roster->size(); ++i)
        if (const auto& error = (*roster)[i].unreadable) {
            std::cerr << designer::escaped(names[static_cast<qsizetype>(i)]).toStdString()
                      << ": line " << error->line << ": " << error->reason.toStdString() << '\n';
            return 2;
        }
    designer::WorkerPool pool;
    if (command)
        return designer::reportCostCurve(pool, roster, names, *world, separator, *command,
                                         std::cout, std::cerr);
    return designer::writeRosterWorkbook(pool, roster, names, *world, separator,
                                         QFile::decodeName(*arguments.output), std::cerr);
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
    ScriptDriver::Options options;
    std::vector<QByteArray> scriptPaths;
    QByteArray formatName = "json";
    std::optional<QByteArray> comparePath;
    bool formatGiven = false;
    GoalArguments goal;
    RosterArguments roster;
    CheckArguments check;
    std::optional<QByteArray> missingValue;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const QByteArray& arg = args[i];
        if (optionsEnded) {
            scriptPaths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--settings" && i + 1 < args.size()) {
            options.settingsPath = QFile::decodeName(args[++i]);
        } else if (arg == "--separator" && i + 1 < args.size()) {
            const QString sep = QString::fromLocal8Bit(args[++i]);
            if (sep.size() != 1)
                return usage("the separator must be one character");
            if (!usableSeparator(sep.front()))
                return usage("the separator can't be a digit, a sign, e, E, whitespace or a "
                             "control character: " +
                             shown(args[i], true));
            options.separator = sep.front();
        } else if (arg == "--compare" && i + 1 < args.size()) {
            comparePath = args[++i];
        } else if (arg == "--format" && i + 1 < args.size()) {
            const QByteArray& format = args[++i];
            formatName = format;
            formatGiven = true;
            if (format == "json")
                options.format = ScriptDriver::Options::Format::Json;
            else if (format == "csv")
                options.format = ScriptDriver::Options::Format::Csv;
            else if (format == "design")
                options.format = ScriptDriver::Options::Format::Design;
            else if (format == "diff" || format == "diff-csv")
                options.format = ScriptDriver::Options::Format::Diff;
            else if (format == "text" || format == "xlsx" || format == "junit")
                ; // the reports of --compare, --cost-curve and --check, the workbook; checked below
            else
                return usage("unknown format " + shown(format, true));
        } else if (arg == "--check" || arg == "--margins" || arg == "--mend") {
            (arg == "--check"     ? check.check
             : arg == "--margins" ? check.margins
                                  : check.mend) = true;
        } else if (arg == "--resolution" && i + 1 < args.size()) {
            check.resolution = args[++i];
        } else if (goalOption(args, i, goal, missingValue) ||
                   rosterOption(args, i, roster, missingValue)) {
            if (missingValue)
                return usage("option " + shown(*missingValue, true) + " needs a value");
        } else if (arg == "--help" || arg == "-h") {
            return help();
        } else if (arg == "--version" || arg == "-v") {
            std::cout << "unit-designer-script " UD_VERSION "\n";
            return 0;
        } else if (arg == "--settings" || arg == "--separator" || arg == "--format" ||
                   arg == "--compare" || arg == "--resolution") {
            return usage("option " + shown(arg, true) + " needs a value");
        } else if (arg.startsWith('-') && arg.size() > 1) {
            return usage("unknown option " + shown(arg, true));
        } else {
            scriptPaths.push_back(arg);
        }
    }

    // --time-limit alone goes with --check as with --goal.
    if (goal.timeLimit && !goal.goal && !goal.from && check.check) {
        check.timeLimit = goal.timeLimit;
        goal.timeLimit.reset();
    }
    if (goal.goal || goal.from || goal.timeLimit) {
        if (comparePath || roster.x)
            return usage(std::string("--goal does not go with ") +
                         (comparePath ? "--compare" : "--cost-curve"));
        if (check.check || check.margins || check.mend)
            return usage("--goal does not go with --check");
        return runGoalArguments(goal, options, formatName, formatGiven, scriptPaths);
    }
    const bool checking = check.check || check.margins || check.mend || check.resolution;
    if (roster.given() || formatName == "xlsx") {
        if (comparePath)
            return usage(std::string("--compare does not go with ") +
                         (roster.x ? "--cost-curve" : "--format xlsx"));
        if (checking)
            return usage(std::string("--check does not go with ") +
                         (roster.x ? "--cost-curve" : "--format xlsx"));
        return runRosterArguments(roster, options, formatName, formatGiven, scriptPaths);
    }
    if (checking) {
        if (const std::optional<int> refused =
                checkUsage(check, comparePath.has_value(), formatName, formatGiven, scriptPaths))
            return *refused;
    } else if (comparePath) {
        if (!formatGiven)
            formatName = "text";
        if (formatName != "text" && formatName != "csv")
            return usage("format " + shown(formatName, true) + " does not go with --compare");
        if (scriptPaths.empty())
            return usage("--compare needs at least one design");
    } else if (formatName == "text" || formatName == "junit") {
        return usage("unknown format " + shown(formatName, true));
    }

    const bool diff = options.format == ScriptDriver::Options::Format::Diff;
    if (diff && scriptPaths.size() != 2)
        return usage("format " + shown(formatName, true) + " needs exactly two designs");

    // Every script is read before the first one runs, so that a name that can't be read
    // stops the run before it has printed anything.
    std::vector<std::istringstream> scripts;
    for (const QByteArray& path : scriptPaths) {
        const designer::FileContents file = designer::readRegularFile(path);
        if (file.failure) {
            std::cerr << "unit-designer-script: " << shown(path) << ": "
                      << readFailure(file).toStdString() << '\n';
            return 2;
        }
        scripts.emplace_back(file.bytes.toStdString());
    }

    if (check.check)
        return runCheck(check, comparePath, options, formatName, scriptPaths, scripts);
    if (comparePath)
        return compare(*comparePath, options, scriptPaths, scripts, formatName == "csv");

    if (diff) {
        // Each design runs from its own start-up on a designer of its own; the table
        // compares the states they leave at their ends.
        ScriptDriver first(options);
        ScriptDriver second(options);
        int code = 0;
        ScriptDriver* drivers[] = {&first, &second};
        for (std::size_t i = 0; i < 2; ++i) {
            const int scriptCode = drivers[i]->run(scripts[i], std::cout, std::cerr,
                                                   designer::decodeBytes(scriptPaths[i]));
            if (scriptCode == 2)
                return 2;
            code = std::max(code, scriptCode);
        }
        const std::vector<designer::ComparedCharacteristic> rows =
            designer::compareCharacteristics(first.form(), second.form());
        const QString table = formatName == "diff-csv"
                                  ? designer::comparisonCsv(rows, second.form().decimalSeparator())
                                  : designer::comparisonText(rows);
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
            driver.run(scripts[i], std::cout, std::cerr, designer::decodeBytes(scriptPaths[i]));
        if (scriptCode == 2)
            return 2;
        code = std::max(code, scriptCode);
    }
    return code;
}
