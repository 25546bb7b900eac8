// The scripted driver: runs the designer without a window from a script of user actions
// and prints the window's state as JSON lines, CSV rows or design files. It also runs the
// lines of a design on a designer that it does not own (the window's), and checks a script
// without running it.
#pragma once

#include "designer/formdesigner.h"
#include "designer/scratch.h"
#include "numbers/message.h"
#include "script/requirement.h"

#include <QString>
#include <QStringList>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

// A line of a script that can't be understood: its number (from 1) and the reason
// (script/reasons.h), which the driver prints in English and the window shows in its
// language.
struct ScriptError {
    long line;
    Message reason;
};

// A whole number in plain decimal, as the script's counts, positions and body types are
// written (ASCII digits, an optional leading "-"); nullopt for anything else.
std::optional<qlonglong> wholeNumber(const QString& text);

// The CSV column separator after a decimal separator: ";" after a decimal comma, so that
// the numbers need no quotes, and "," otherwise.
QChar csvColumnSeparator(QChar decimalSeparator);

// A cell's text as a CSV holds it so that a spreadsheet reads it as the text it is: a text
// that begins like a formula ("=", "+", "-", "@", a tab or a carriage return) gets a
// leading apostrophe, the spreadsheets' mark of a text; a number ("-22,4") and the tables'
// "-" of no value stay as they are.
QString csvCellText(const QString& text);

// One CSV row without its line end: the cells separated by columnSeparator, each quoted
// when it holds the column separator, a quote or a line break.
QString csvLine(const QStringList& cells, QChar columnSeparator);

// The lines of a script text as the driver reads them: split at each line feed, a carriage
// return before it dropped, and a byte-order mark at the very start dropped, as an editor
// may write one before the first line.
QStringList scriptLines(const QString& text);

class ScriptDriver {
public:
    struct Options {
        std::optional<QString> settingsPath; // world.ini in the current directory if unset
        std::optional<QChar> separator;      // the locale's if unset
        // Diff runs scripts and prints nothing, a dump neither: the caller looks at the
        // states they leave (two designs compared, script/compare.h; a design replayed).
        enum class Format { Json, Csv, Design, Diff } format = Format::Json;
    };

    // Starts a designer of its own, exactly as the window starts.
    explicit ScriptDriver(const Options& options);
    // Drives a designer that someone else owns and has started (the window's): each line
    // runs there as the user's own action, and the designer's own error box shows the errors.
    explicit ScriptDriver(TFormDesigner& form, Options::Format format = Options::Format::Json);
    ~ScriptDriver();

    // Starts the designer of its own afresh from the settings file, so that the next script
    // runs from start-up; the output goes on (the CSV header is not written again). Does
    // nothing to a designer that it does not own.
    void restart();

    // Runs the script line by line. Returns the exit code: 0; 2 at the first line that
    // can't be understood (reported on err as "line N: REASON", after "NAME: " when the
    // script has a name; the line not run); 1 when the whole script ran but a design it
    // printed opens as another state (told on err as the dump's line with what differs).
    // The script is bytes: those that are not UTF-8 reach the fields as U+FFFD, and every
    // user text on err is escaped (script/escape.h).
    int run(std::istream& script, std::ostream& out, std::ostream& err, const QString& name = {});

    // Runs one line; returns no message or the reason it can't be understood.
    Message runLine(const QString& line, std::ostream& out);

    // The first line of the script text that can't be understood, found without running
    // anything: each line goes through its command on a designer that was never started,
    // where no user action does anything. Only the reason "the window has closed" needs a
    // run and is never found here.
    static std::optional<ScriptError> check(const QString& text);

    // The state as one line of JSON; clears the recorded errors. In CSV the state is one
    // row, preceded by the header row at the first dump, and the errors go to the error
    // stream as "error: TEXT" lines as they arise; so they do in the design format, where a
    // dump prints the canonical design of the state (see script/design.h).
    QString dump();
    QString csvHeader() const;
    QString csvRow() const;

    TFormDesigner& form() { return *form_; }

private:
    struct Inert {};
    explicit ScriptDriver(Inert);

    // One command of the script language: its name, whether it still runs after the
    // window has closed, and what it does with the rest of the line. A command checks its
    // arguments before it acts and acts on the designer only through its user actions
    // (userEdit, userSlide, userSelectBody, userClose), so that check() can run it on a
    // designer that was never started.
    struct Command {
        QStringView name;
        bool runsAfterClose;
        Message (ScriptDriver::*run)(const std::optional<QString>& arguments, std::ostream& out);
    };
    static const std::vector<Command>& commands();
    Message commandEdit(const std::optional<QString>& arguments, std::ostream& out);
    Message commandType(const std::optional<QString>& arguments, std::ostream& out);
    Message commandErase(const std::optional<QString>& arguments, std::ostream& out);
    Message commandSlide(const std::optional<QString>& arguments, std::ostream& out);
    Message commandSelect(const std::optional<QString>& arguments, std::ostream& out);
    Message commandClose(const std::optional<QString>& arguments, std::ostream& out);
    Message commandDump(const std::optional<QString>& arguments, std::ostream& out);
    Message commandSweep(const std::optional<QString>& arguments, std::ostream& out);
    Message commandRequire(const std::optional<QString>& arguments, std::ostream& out);

    // Records the messages that the error box would show and answers the close question
    // as the script says.
    std::unique_ptr<SilentReporter> recorder_;
    std::unique_ptr<TFormDesigner> owned_;
    TFormDesigner* form_ = nullptr;
    Options options_;
    Options::Format format_;
    bool headerWritten_ = false;
    bool designWritten_ = false;
    // What the designs printed by the last line would show otherwise; run() tells it.
    QStringList designNotes_;
    // The requirement lines run since the designer started, which the designs it prints
    // keep.
    std::vector<Requirement> requirements_;
};

} // namespace designer
