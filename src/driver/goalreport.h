// The driver's goal seeking: unit-designer-script --goal GOAL [--from DESIGN]
// [--time-limit SECONDS] [--format design|json|csv].
#pragma once

#include "goal/search.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>

namespace designer {

struct GoalCommand {
    QString goalName; // as error lines show it (escaped by the caller's rules)
    QByteArray goalBytes;
    std::optional<QString> fromName;
    std::optional<QByteArray> fromBytes;
    std::optional<QByteArray> timeLimit; // seconds, as the command line gives it
    // For the tests, never from the command line: a budget of runs of the handlers that ends
    // the search as the time limit does, at the same place on every machine (see
    // SearchControl::runBudget). Its messages are the time limit's.
    std::optional<std::uint64_t> runBudget;
    // For the tests: the search to run in place of searchGoal (one that fails, to see the
    // failure told).
    std::function<SearchResult(const GoalSpace&, int, Deadline, SearchControl*)> search;
    enum class Format { Design, Json, Csv } format = Format::Design;
    std::optional<QString> settingsPath;
    std::optional<QChar> separator;
    int threads = 0; // 0: one per processor
};

// Runs the search and prints the answer. Returns the exit code: 0 found and proven best; 2
// an unusable goal or design ("GOAL: line N: REASON") or time limit; 3 no candidate meets
// the requirements, or none shows a number in an objective; 4 the time limit ended the
// search before the proof; evaluationFailed when the search itself fails (told on err). A
// time limit beyond what the clock can count is no limit.
int runGoal(const GoalCommand& command, std::ostream& out, std::ostream& err);

} // namespace designer
