// The window program's command line: unit-designer [--language en|ru] [DESIGN.ud],
// --help and --version. Parsed before any window or display is needed.
#pragma once

#include <QString>
#include <QStringList>

namespace designer {

struct CommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString language = QStringLiteral("ru"); // the window's language: "ru" or "en"
    QString designPath;                      // a design file to open at start, or empty
    QString text; // what Help and Version print, or the one-line error of Error
};

// Reads the arguments (the program's name first, as main gets them).
CommandLine parseCommandLine(const QStringList& arguments);

} // namespace designer
