// unit-designer-script [--settings PATH] [--separator C] [--format json|csv|design] [SCRIPT...]
#include "script/scriptdriver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <iostream>
#include <sstream>
#include <vector>

using designer::ScriptDriver;

namespace {
int usage() {
    std::cerr << "usage: unit-designer-script [--settings PATH] [--separator C] "
                 "[--format json|csv|design] [SCRIPT...]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    ScriptDriver::Options options;
    QStringList scriptPaths;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded) {
            scriptPaths << arg;
        } else if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--settings" && i + 1 < args.size()) {
            options.settingsPath = args[++i];
        } else if (arg == u"--separator" && i + 1 < args.size()) {
            const QString sep = args[++i];
            if (sep.size() != 1)
                return usage();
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
                return usage();
        } else if (arg == u"--help" || arg == u"-h") {
            usage();
            return 0;
        } else if (arg.startsWith(u"--")) {
            return usage();
        } else {
            scriptPaths << arg;
        }
    }

    // Every script is read before the first one runs, so that a name that can't be read
    // stops the run before it has printed anything.
    std::vector<std::istringstream> scripts;
    for (const QString& path : scriptPaths) {
        QFile file(path);
        if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
            std::cerr << "unit-designer-script: can't read " << path.toStdString() << '\n';
            return 2;
        }
        scripts.emplace_back(file.readAll().toStdString());
    }

    ScriptDriver driver(options);
    if (scripts.empty())
        return driver.run(std::cin, std::cout, std::cerr);
    // Each script runs from its own start-up, in the order given.
    int code = 0;
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        if (i > 0)
            driver.restart();
        const int scriptCode = driver.run(scripts[i], std::cout, std::cerr, scriptPaths[i]);
        if (scriptCode == 2)
            return 2;
        code = std::max(code, scriptCode);
    }
    return code;
}
