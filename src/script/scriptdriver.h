// The scripted driver: runs the designer without a window from a script of user actions
// and prints the window's state as JSON lines.
#pragma once

#include "designer/formdesigner.h"

#include <QString>
#include <QStringList>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

class ScriptDriver {
public:
    struct Options {
        std::optional<QString> settingsPath; // world.ini in the current directory if unset
        std::optional<QChar> separator;      // the locale's if unset
        enum class Format { Json, Csv } format = Format::Json;
    };

    explicit ScriptDriver(const Options& options);
    ~ScriptDriver();

    // Runs the script line by line. Returns the exit code: 0, or 2 at the first line that
    // can't be understood (reported on err as "line N: REASON", the line not run).
    int run(std::istream& script, std::ostream& out, std::ostream& err);

    // Runs one line; returns an empty string or the reason it can't be understood.
    QString runLine(const QString& line, std::ostream& out);

    // The state as one line of JSON; clears the recorded errors. In CSV the state is one
    // row, preceded by the header row at the first dump, and the errors go to the error
    // stream as "error: TEXT" lines as they arise.
    QString dump();
    QString csvHeader() const;
    QString csvRow() const;

    TFormDesigner& form() { return *form_; }

private:
    // One command of the script language: its name, whether it still runs after the
    // window has closed, and what it does with the rest of the line.
    struct Command {
        QStringView name;
        bool runsAfterClose;
        QString (ScriptDriver::*run)(const std::optional<QString>& arguments, std::ostream& out);
    };
    static const std::vector<Command>& commands();
    QString commandEdit(const std::optional<QString>& arguments, std::ostream& out);
    QString commandType(const std::optional<QString>& arguments, std::ostream& out);
    QString commandErase(const std::optional<QString>& arguments, std::ostream& out);
    QString commandSlide(const std::optional<QString>& arguments, std::ostream& out);
    QString commandSelect(const std::optional<QString>& arguments, std::ostream& out);
    QString commandClose(const std::optional<QString>& arguments, std::ostream& out);
    QString commandDump(const std::optional<QString>& arguments, std::ostream& out);
    QString commandSweep(const std::optional<QString>& arguments, std::ostream& out);

    class Recorder;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<TFormDesigner> form_;
    Options::Format format_;
    bool headerWritten_ = false;
};

} // namespace designer
