// unit-designer-script [--settings PATH] [--separator C] [--format json|csv|design] [SCRIPT...]
#include "platform/regularfile.h"
#include "script/scriptdriver.h"

#include <QCoreApplication>
#include <QStringList>
#include <iostream>
#include <sstream>
#include <vector>

using designer::ScriptDriver;

namespace {
// help() prints this above the details; a wrong command line gets the single line of usage()
// instead.
const char* const usageLine = "usage: unit-designer-script [--settings PATH] [--separator C] "
                              "[--format json|csv|design] [SCRIPT...]\n";

// A wrong command line: what is wrong, in one line, and exit code 2.
int usage(const std::string& what) {
    // The message goes to standard error, which leaves standard output to the dumps that another
    // program may read. The caller has to return the result, since nothing exits here.
    std::cerr << "unit-designer-script: " << what << "; see --help\n";
    return 2;
}

// Why a script file can't be read, in a few words.
QString readFailure(const designer::FileContents& file) {
    using Failure = designer::FileContents::Failure;
    // The caller must have seen that file.failure is set, as it is dereferenced unchecked. The
    // switch has no default, so a compiler can warn when a new kind of failure is added without
    // its words.
    switch (*file.failure) {
    case Failure::NotFound:
        return QStringLiteral("no such file");
    case Failure::NotReadable:
        return QStringLiteral("not readable: %1").arg(designer::systemErrorText(file.systemError));
    case Failure::Folder:
        return QStringLiteral("a folder, not a script");
    case Failure::NamedPipe:
        return QStringLiteral("a named pipe, not a script (give it on standard input)");
    case Failure::Special:
        return QStringLiteral("a device or other special file, not a script");
    case Failure::TooLarge:
        return QStringLiteral("larger than 1 MiB (give a longer script on standard input)");
    case Failure::ReadError:
        break;
    }
    // ReadError arrives here by its break, and the return after the switch gives the function a
    // value on that path too.
    return QStringLiteral("can't read: %1").arg(designer::systemErrorText(file.systemError));
}

int help() {
    std::cout << usageLine
              << "Runs unit designs kept as scripts without a window and prints the window's "
                 "state.\n\n"
                 "  --settings PATH     the settings file (default: world.ini in the current "
                 "folder)\n"
                 "  --separator C       the decimal separator (default: the locale's)\n"
                 "  --format FORMAT     json (default), csv (one table for all scripts) or "
                 "design\n"
                 "                      (the canonical design at each dump)\n"
                 "  -h, --help          show this help and exit\n"
                 "  -v, --version       show the version and exit\n\n"
                 "Each SCRIPT runs from its own start-up; without one, standard input is read.\n"
                 "See unit-designer-script(1) for the script language.\n";
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Qt hands the arguments over as QString, with the program's own name at index 0; the loop
    // below therefore starts at 1.
    const QStringList args = QCoreApplication::arguments();
    ScriptDriver::Options options;
    QStringList scriptPaths;
    bool optionsEnded = false;
    // Arguments act from left to right, and the first wrong one ends the run. "--help --format
    // xml" prints the help and returns 0, while "--format xml --help" returns 2.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded) {
            scriptPaths << arg;
        } else if (arg == u"--") {
            // Later arguments are script names even when they start with "-", so "-- -a.ud" runs a
            // script called "-a.ud".
            optionsEnded = true;
        } else if (arg == u"--settings" && i + 1 < args.size()) {
            // The step of i consumes the value whatever it looks like: "--settings --format" takes
            // "--format" as the path.
            options.settingsPath = args[++i];
        } else if (arg == u"--separator" && i + 1 < args.size()) {
            const QString sep = args[++i];
            // The size counts UTF-16 units, so an empty value is refused, and so is a single
            // character above U+FFFF, which takes two.
            if (sep.size() != 1)
                return usage("the separator must be one character");
            options.separator = sep.front();
        } else if (arg == u"--format" && i + 1 < args.size()) {
            const QString format = args[++i];
            if (format == u"json")
                options.format = ScriptDriver::Options::Format::Json;
            else if (format == u"csv")
                options.format = ScriptDriver::Options::Format::Csv;
            else if (format == u"design")
                options.format = ScriptDriver::Options::Format::Design;
            else
                return usage("unknown format '" + format.toStdString() + "'");
        } else if (arg == u"--help" || arg == u"-h") {
            return help();
        } else if (arg == u"--version" || arg == u"-v") {
            // UD_VERSION must be a string literal, because it is joined to its neighbours at
            // compile time.
            std::cout << "unit-designer-script " UD_VERSION "\n";
            return 0;
        } else if (arg == u"--settings" || arg == u"--separator" || arg == u"--format") {
            // The branches above take these options when an argument follows, so one that gets
            // here is the last on the line.
            return usage(arg.toStdString() + " needs a value");
        } else if (arg.startsWith(u"-") && arg.size() > 1) {
            // "--settings=PATH" ends here too, since a value has to be a separate argument. A lone
            // "-" is no option and goes on to the script names.
            return usage("unknown option '" + arg.toStdString() + "'");
        } else {
            scriptPaths << arg;
        }
    }

    // Every script is read before the first one runs, so that a name that can't be read
    // stops the run before it has printed anything.
    std::vector<std::istringstream> scripts;
    for (const QString& path : scriptPaths) {
        const designer::FileContents file = designer::readRegularFile(path);
        if (file.failure) {
            std::cerr << "unit-designer-script: " << path.toStdString() << ": "
                      << readFailure(file).toStdString() << '\n';
            return 2;
        }
        // A name that fails returns at once, so scripts[i] stays the content of scriptPaths[i],
        // which the loop below relies on.
        scripts.emplace_back(file.bytes.toStdString());
    }

    ScriptDriver driver(options);
    if (scripts.empty())
        return driver.run(std::cin, std::cout, std::cerr);
    // Each script runs from its own start-up, in the order given.
    int code = 0;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        // The first script runs on the driver as constructed; the restart before each later one
        // keeps the unit of the script before it from leaking in.
        if (i > 0)
            driver.restart();
        const int scriptCode = driver.run(scripts[i], std::cout, std::cerr, scriptPaths[i]);
        // Code 2 ends the whole run: the scripts that follow are not started, though the output of
        // earlier ones is already printed.
        if (scriptCode == 2)
            return 2;
        // The worst code wins, whatever the order: scripts that return 0, 1 and 0 give 1.
        code = std::max(code, scriptCode);
    }
    return code;
}
