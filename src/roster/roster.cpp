/*
 * Checks design texts into a roster and evaluates it on the pool's workers. What checkRoster notes
 * about a text decides later whether evaluateDesign replays it. submitRoster turns the
 * coefficients into one startup state for the whole batch and evaluates by index; evaluateRoster
 * is the same run, waited for.
 */
#include "roster/roster.h"

#include "script/design.h"

namespace designer {

std::vector<RosterDesign> checkRoster(const QStringList& texts) {
    std::vector<RosterDesign> roster;
    roster.reserve(static_cast<std::size_t>(texts.size()));
    // An unreadable text keeps its place, so roster indexes match those of texts.
    for (const QString& text : texts)
        roster.push_back({text, checkDesign(text)});
    return roster;
}

DesignOutcome evaluateDesign(ScratchDesigner& scratch, const RosterDesign& design) {
    DesignOutcome outcome;
    outcome.unreadable = design.unreadable;
    if (!design.unreadable)
        outcome.remarks = replayDesign(scratch, design.text);
    // For an unreadable design these are read from the scratch form as it came, with no replay.
    outcome.characteristics = characteristics(scratch.form());
    return outcome;
}

Batch<DesignOutcome> submitRoster(WorkerPool& pool, Roster roster, const IniDocument& coefficients,
                                  QChar separator,
                                  std::function<void(BatchEnd<DesignOutcome>)> done,
                                  WorkerPool::Lane* lane, Evaluate evaluate) {
    auto start = std::make_shared<const DesignerState>(startupState(coefficients, separator));
    // Read before roster is moved into the task below, which would leave nothing to count.
    const std::size_t count = roster->size();
    return pool.submit<DesignOutcome>(
        std::move(start), count,
        [roster = std::move(roster), evaluate = std::move(evaluate)](ScratchDesigner& scratch,
                                                                     std::size_t index) {
            return evaluate(scratch, (*roster)[index]);
        },
        std::move(done), lane);
}

std::vector<DesignOutcome> evaluateRoster(WorkerPool& pool, Roster roster,
                                          const IniDocument& coefficients, QChar separator) {
    return *submitRoster(pool, std::move(roster), coefficients, separator).wait();
}

} // namespace designer
