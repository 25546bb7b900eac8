// A design script run by the driver in this process under a settings file of the test's
// bytes, with a decimal comma, as the program runs it with --settings.
#pragma once

#include "script/scriptdriver.h"
#include "support/designer.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <sstream>
#include <string>

namespace designer::testing {

// The driver after the run, and what it wrote.
struct ScriptRun {
    std::unique_ptr<ScriptDriver> driver;
    std::string out;
    std::string err;
};

inline ScriptRun runScriptUnder(const QByteArray& ini, const QString& design) {
    Designer folder;
    folder.writeFile(ini);
    ScriptDriver::Options options;
    options.settingsPath = folder.path();
    options.separator = u',';
    ScriptRun run{std::make_unique<ScriptDriver>(options), {}, {}};
    std::istringstream script(design.toStdString());
    std::ostringstream out, err;
    run.driver->run(script, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

} // namespace designer::testing
