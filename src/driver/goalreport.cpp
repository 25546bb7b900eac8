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

int runGoalUnguarded(const GoalCommand& command, std::ostream& out, std::ostream& err) {
    const std::string goalWhere = escaped(command.goalName).toStdString() + ": ";
    double seconds = 60;
    if (command.timeLimit) {
        bool ok = false;
        seconds = QString::fromLatin1(*command.timeLimit).toDouble(&ok);
        if (!ok || !(seconds > 0) || !std::isfinite(seconds)) {
            err << "unit-designer-script: bad time limit "
                << quoted(decodeBytes(*command.timeLimit)).toStdString() << "; see --help\n";
            return 2;
        }
    }
    const ParsedGoal parsed = parseGoal(decodeBytes(command.goalBytes));
    if (parsed.error) {
        err << goalWhere << "line " << parsed.error->line << ": "
            << parsed.error->reason.toStdString() << '\n';
        return 2;
    }
    std::optional<QString> from;
    if (command.fromBytes) {
        const QString text = withReplacementCharacters(decodeBytes(*command.fromBytes));
        if (const auto error = checkDesign(text)) {
            err << escaped(command.fromName.value_or(QString())).toStdString() << ": line "
                << error->line << ": " << error->reason.toStdString() << '\n';
            return 2;
        }
        from = text;
    }

    ScriptDriver::Options options;
    options.settingsPath = command.settingsPath;
    options.separator = command.separator;
    options.format =
        command.format == GoalCommand::Format::Json  ? ScriptDriver::Options::Format::Json
        : command.format == GoalCommand::Format::Csv ? ScriptDriver::Options::Format::Csv
                                                     : ScriptDriver::Options::Format::Design;
    // The separator and settings file the driver's own designer uses.
    QChar separator;
    QString settingsPath;
    {
        ScriptDriver probe(options);
        separator = probe.form().decimalSeparator();
        settingsPath = probe.form().settingsPath();
    }
    const Goal& goal = *parsed.goal;
    const GoalSpace space = makeGoalSpace(goal, settingsPath, separator, from);
    const int threads = command.threads > 0
                            ? command.threads
                            : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const Deadline deadline = deadlineAfter(seconds);
    SearchControl control;
    if (command.runBudget)
        control.runBudget = *command.runBudget;
    const SearchResult result = command.search ? command.search(space, threads, deadline, &control)
                                               : searchGoal(space, threads, deadline, &control);
    double size = 0;
    {
        GoalWorker counter(space);
        size = counter.spaceSize();
    }
    const QString covered =
        QStringLiteral("%1 of %2 parts of the space (%3%), %4 runs of the "
                       "handlers over %5 candidates")
            .arg(result.chunksDone)
            .arg(result.chunksTotal)
            .arg(number(std::floor(1000.0 * static_cast<double>(result.chunksDone) /
                                   std::max<double>(1, static_cast<double>(result.chunksTotal))) /
                        10))
            .arg(result.evaluated)
            .arg(number(size));

    if (result.found.empty()) {
        if (!result.proven) {
            err << goalWhere << "the time limit of " << number(seconds).toStdString()
                << " s ended the search before any candidate met the requirements; covered "
                << covered.toStdString() << '\n';
            return 4;
        }
        const BlockingRequirement b = findBlockingRequirement(space, threads, deadline, &control);
        if (b.requirement < goal.requirements.size()) {
            const Requirement& r = goal.requirements[b.requirement];
            err << goalWhere << "line " << r.line << ": no candidate meets "
                << quoted(r.text()).toStdString();
            if (b.requirement > 0)
                err << " together with the requirements before it";
            if (b.closest)
                err << "; the closest value reached: "
                    << realText(*b.closest, separator).toStdString();
            else
                err << "; no candidate shows a number in " << r.field.toStdString();
            if (!b.proven)
                err << " (the time limit ended that search early)";
            err << '\n';
        } else {
            err << goalWhere << "no candidate shows a number in "
                << silentObjective(space, threads, deadline, control) << '\n';
        }
        return 3;
    }

    bool first = true;
    std::size_t index = 0;
    for (const Candidate& c : result.found) {
        ++index;
        const std::unique_ptr<ScriptDriver> driver = replayed(space, c, options);
        TFormDesigner& f = driver->form();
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
        if (goal.pareto())
            out << "# pareto front, design " << index << " of " << result.found.size() << '\n';
        for (const Objective& o : goal.objectives)
            out << "# " << objectiveText(o).toStdString() << ": "
                << escaped(f.findTextField(o.field)->text()).toStdString() << '\n';
        for (const Requirement& r : goal.requirements)
            out << "# require " << escaped(r.text()).toStdString() << ": "
                << escaped(f.findTextField(r.field)->text()).toStdString() << '\n';
        // The runs of the handlers depend on how the workers shared the bound, so the
        // printed design tells only what is the same on every run.
        if (result.proven)
            out << "# proven " << (goal.pareto() ? "on the front" : "best") << " over all "
                << number(size).toStdString() << " candidates\n";
        else
            out << "# not proven: the time limit ended the search after " << covered.toStdString()
                << '\n';
        out << Design(f).text().toStdString();
    }
    out << std::flush;
    if (!result.proven) {
        err << goalWhere << "the time limit of " << number(seconds).toStdString()
            << " s ended the search before the proof; covered " << covered.toStdString() << '\n';
        return 4;
    }
    return 0;
}

} // namespace

} // namespace designer
