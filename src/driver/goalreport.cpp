#include "driver/goalreport.h"

#include "driver/evaluation.h"
#include "goal/search.h"
#include "script/design.h"
#include "script/escape.h"
#include "script/scriptdriver.h"
#include "workers/workerpool.h"

#include <QDir>
#include <cmath>
#include <ostream>
#include <sstream>
#include <thread>

namespace designer {

namespace {

using Clock = std::chrono::steady_clock;

QString objectiveText(const Objective& o) {
    return (o.maximise ? QStringLiteral("maximise ") : QStringLiteral("minimise ")) + o.field;
}

// The candidate's state on a driver of its own: its lines run from start-up as a design
// file's do.
std::unique_ptr<ScriptDriver> replayed(const GoalSpace& space, const Candidate& c,
                                       const ScriptDriver::Options& options) {
    auto driver = std::make_unique<ScriptDriver>(options);
    std::ostringstream discarded;
    for (const QString& line : candidateLines(space, c.key))
        driver->runLine(line, discarded);
    return driver;
}

QString number(double n) {
    return QString::number(n, 'g', 15);
}

// The moment `seconds` from now. A limit beyond what the clock can count (a limit of 1e10 s
// in nanoseconds passes the count's largest value) is no limit: the clock's last moment.
Deadline deadlineAfter(double seconds) {
    const Deadline now = Clock::now();
    const std::chrono::duration<double> room = Deadline::max() - now;
    // Half the room keeps the conversion clear of the rounding of doubles near its end.
    if (!(seconds < room.count() / 2))
        return Deadline::max();
    return now +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The objective in which no candidate that meets the requirements shows a number, for a
// search that found none: of a front, the one that finds none searched alone, or both when
// each shows a number on some candidate but never together.
std::string silentObjective(const GoalSpace& space, int threads, Deadline deadline,
                            SearchControl& control) {
    const Goal& goal = space.goal;
    if (!goal.pareto())
        return objectiveText(goal.objectives[0]).toStdString();
    for (const Objective& o : goal.objectives) {
        GoalSpace alone = space;
        alone.goal.objectives = {o};
        const SearchResult result = searchGoal(alone, threads, deadline, &control);
        if (result.found.empty())
            return objectiveText(o).toStdString() +
                   (result.proven ? "" : " (the time limit ended that search early)");
    }
    const QString first = objectiveText(goal.objectives[0]);
    const QString second = objectiveText(goal.objectives[1]);
    return (first + QStringLiteral(" and ") + second + QStringLiteral(" at once")).toStdString();
}

} // namespace

namespace {

int runGoalUnguarded(const GoalCommand& command, std::ostream& out, std::ostream& err);

} // namespace

int runGoal(const GoalCommand& command, std::ostream& out, std::ostream& err) {
    // A search that fails (a worker that can't compute, memory that runs out) is told and
    // ends the driver with its own exit code, never with an abort.
    int code = evaluationFailed;
    evaluated(
        err, [&] { code = runGoalUnguarded(command, out, err); }, "goal seeking failed");
    return code;
}

namespace {

// The command's question, read and checked: the time limit, the goal and the design the
// search starts from.
struct AskedGoal {
    double seconds = 60;
    Goal goal;
    std::optional<QString> from;
};

// The question of command; nothing when a part of it can't be used, the reason told on err
// (as goalWhere's for the goal).
std::optional<AskedGoal> readAskedGoal(const GoalCommand& command, const std::string& goalWhere,
                                       std::ostream& err) {
    AskedGoal asked;
    if (command.timeLimit) {
        bool ok = false;
        asked.seconds = QString::fromLatin1(*command.timeLimit).toDouble(&ok);
        if (!ok || !(asked.seconds > 0) || !std::isfinite(asked.seconds)) {
            err << "unit-designer-script: bad time limit "
                << quoted(decodeBytes(*command.timeLimit)).toStdString() << "; see --help\n";
            return std::nullopt;
        }
    }
    ParsedGoal parsed = parseGoal(decodeBytes(command.goalBytes));
    if (parsed.error) {
        err << goalWhere << "line " << parsed.error->line << ": "
            << parsed.error->reason.toStdString() << '\n';
        return std::nullopt;
    }
    asked.goal = std::move(*parsed.goal);
    if (command.fromBytes) {
        const QString text = withReplacementCharacters(decodeBytes(*command.fromBytes));
        if (const auto error = checkDesign(text)) {
            err << escaped(command.fromName.value_or(QString())).toStdString() << ": line "
                << error->line << ": " << error->reason.toStdString() << '\n';
            return std::nullopt;
        }
        asked.from = text;
    }
    return asked;
}

// The drivers that replay the found designs, as the command asks for them.
ScriptDriver::Options driverOptions(const GoalCommand& command) {
    ScriptDriver::Options options;
    options.settingsPath = command.settingsPath;
    options.separator = command.separator;
    options.format =
        command.format == GoalCommand::Format::Json  ? ScriptDriver::Options::Format::Json
        : command.format == GoalCommand::Format::Csv ? ScriptDriver::Options::Format::Csv
                                                     : ScriptDriver::Options::Format::Design;
    return options;
}

// A search as the driver ran it: the space, the workers, the deadline and the control that
// the searches after it (of what blocks the requirements) share, what it found, and how
// much of the space (of size candidates) it covered.
struct GoalRun {
    const GoalSpace& space;
    int threads;
    Deadline deadline;
    SearchControl& control;
    SearchResult result;
    double size = 0;
    QString covered;
};

// How much of the space the search covered, as the reports say it.
QString coveredText(const SearchResult& result, double size) {
    return QStringLiteral("%1 of %2 parts of the space (%3%), %4 runs of the "
                          "handlers over %5 candidates")
        .arg(result.chunksDone)
        .arg(result.chunksTotal)
        .arg(number(std::floor(1000.0 * static_cast<double>(result.chunksDone) /
                               std::max<double>(1, static_cast<double>(result.chunksTotal))) /
                    10))
        .arg(result.evaluated)
        .arg(number(size));
}

// Tells on err why the search found no candidate, and returns the exit code: 4 when the time
// limit ended it first; 3 when the search was whole: the first requirement that no candidate
// meets (with those before it), or the objective in which none shows a number.
int tellNothingFound(GoalRun& run, double seconds, QChar separator, const std::string& goalWhere,
                     std::ostream& err) {
    if (!run.result.proven) {
        err << goalWhere << "the time limit of " << number(seconds).toStdString()
            << " s ended the search before any candidate met the requirements; covered "
            << run.covered.toStdString() << '\n';
        return 4;
    }
    const Goal& goal = run.space.goal;
    const BlockingRequirement b =
        findBlockingRequirement(run.space, run.threads, run.deadline, &run.control);
    if (b.requirement < goal.requirements.size()) {
        const Requirement& r = goal.requirements[b.requirement];
        err << goalWhere << "line " << r.line << ": no candidate meets "
            << quoted(r.text()).toStdString();
        if (b.requirement > 0)
            err << " together with the requirements before it";
        if (b.closest)
            err << "; the closest value reached: " << realText(*b.closest, separator).toStdString();
        else
            err << "; no candidate shows a number in " << r.field.toStdString();
        if (!b.proven)
            err << " (the time limit ended that search early)";
        err << '\n';
    } else {
        err << goalWhere << "no candidate shows a number in "
            << silentObjective(run.space, run.threads, run.deadline, run.control) << '\n';
    }
    return 3;
}

// The comment lines above a found design (design index of the front): the objectives' and
// the requirements' values on it, and whether it is proven.
void printDesignNotes(const GoalRun& run, std::size_t index, TFormDesigner& f, std::ostream& out) {
    const Goal& goal = run.space.goal;
    if (goal.pareto())
        out << "# pareto front, design " << index << " of " << run.result.found.size() << '\n';
    for (const Objective& o : goal.objectives)
        out << "# " << objectiveText(o).toStdString() << ": "
            << escaped(f.findTextField(o.field)->text()).toStdString() << '\n';
    for (const Requirement& r : goal.requirements)
        out << "# require " << escaped(r.text()).toStdString() << ": "
            << escaped(f.findTextField(r.field)->text()).toStdString() << '\n';
    // The runs of the handlers depend on how the workers shared the bound, so the printed
    // design tells only what is the same on every run.
    if (run.result.proven)
        out << "# proven " << (goal.pareto() ? "on the front" : "best") << " over all "
            << number(run.size).toStdString() << " candidates\n";
    else
        out << "# not proven: the time limit ended the search after " << run.covered.toStdString()
            << '\n';
}

// Prints the found designs on out, each replayed on a driver of its own: one CSV table, a
// JSON dump a line, or design files with their notes, a blank line between them.
void printFound(const GoalRun& run, const GoalCommand& command,
                const ScriptDriver::Options& options, std::ostream& out) {
    bool first = true;
    std::size_t index = 0;
    for (const Candidate& c : run.result.found) {
        ++index;
        const std::unique_ptr<ScriptDriver> driver = replayed(run.space, c, options);
        if (command.format == GoalCommand::Format::Csv) {
            // One table: the header once, a row for each design.
            if (first)
                out << driver->csvHeader().toStdString() << "\r\n";
            first = false;
            out << driver->csvRow().toStdString() << "\r\n";
            continue;
        }
        if (command.format == GoalCommand::Format::Json) {
            out << driver->dump().toStdString() << '\n';
            continue;
        }
        if (!first)
            out << '\n';
        first = false;
        printDesignNotes(run, index, driver->form(), out);
        out << Design(driver->form()).text().toStdString();
    }
    out << std::flush;
}

int runGoalUnguarded(const GoalCommand& command, std::ostream& out, std::ostream& err) {
    const std::string goalWhere = escaped(command.goalName).toStdString() + ": ";
    const std::optional<AskedGoal> asked = readAskedGoal(command, goalWhere, err);
    if (!asked)
        return 2;
    const ScriptDriver::Options options = driverOptions(command);
    // The separator and settings file the driver's own designer uses.
    QChar separator;
    QString settingsPath;
    {
        ScriptDriver probe(options);
        separator = probe.form().decimalSeparator();
        settingsPath = probe.form().settingsPath();
    }
    const GoalSpace space = makeGoalSpace(asked->goal, settingsPath, separator, asked->from);
    const int threads = command.threads > 0
                            ? command.threads
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const Deadline deadline = deadlineAfter(asked->seconds);
    SearchControl control;
    if (command.runBudget)
        control.runBudget = *command.runBudget;
    GoalRun run{space, threads, deadline, control, {}, 0, {}};
    run.result = command.search ? command.search(space, threads, deadline, &control)
                                : searchGoal(space, threads, deadline, &control);
    {
        GoalWorker counter(space);
        run.size = counter.spaceSize();
    }
    run.covered = coveredText(run.result, run.size);

    if (run.result.found.empty())
        return tellNothingFound(run, asked->seconds, separator, goalWhere, err);
    printFound(run, command, options, out);
    if (!run.result.proven) {
        err << goalWhere << "the time limit of " << number(asked->seconds).toStdString()
            << " s ended the search before the proof; covered " << run.covered.toStdString()
            << '\n';
        return 4;
    }
    return 0;
}

} // namespace

} // namespace designer
