// unit-designer-script [--settings PATH] [--separator C] [--format json|csv] [SCRIPT]
#include "script/scriptdriver.h"

#include <QCoreApplication>
#include <QStringList>
#include <fstream>
#include <iostream>

using designer::ScriptDriver;

namespace {
int usage() {
    std::cerr
        << "usage: unit-designer-script [--settings PATH] [--separator C] [--format json|csv] "
           "[SCRIPT]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    ScriptDriver::Options options;
    QString scriptPath;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--settings" && i + 1 < args.size()) {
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
            else
                return usage();
        } else if (arg == u"--help" || arg == u"-h") {
            usage();
            return 0;
        } else if (arg.startsWith(u"--") || !scriptPath.isEmpty()) {
            return usage();
        } else {
            scriptPath = arg;
        }
    }

    std::ifstream file;
    if (!scriptPath.isEmpty()) {
        file.open(scriptPath.toStdString());
        if (!file) {
            std::cerr << "unit-designer-script: can't read " << scriptPath.toStdString() << '\n';
            return 2;
        }
    }
    ScriptDriver driver(options);
    return driver.run(scriptPath.isEmpty() ? std::cin : file, std::cout, std::cerr);
}
