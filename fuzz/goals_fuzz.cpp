// Fuzzes goal files: any bytes as a goal file (the driver's --goal, the dialog's
// "Открыть условия…"). parseGoal must answer with a goal or its first error, never both; a
// goal it accepts is searched from start-up under the built-in world on one worker, ended
// by a budget of a few hundred runs of the handlers, and each design it returns, replayed
// from start-up, meets every requirement of the goal as the window shows it. A goal with
// no candidate names what blocks it.
#include "goal/goal.h"
#include "goal/search.h"
#include "script/escape.h"

#include <QByteArrayView>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <cstdlib>

using namespace designer;

namespace {

// A space this large is searched to its budget with no clock: the first wave (at most 16
// parts) ends within a fuzzer's patience. A larger one also gets a deadline, which ends the
// first wave's parts where they stand.
constexpr double unclockedSpace = 4096;
constexpr std::uint64_t budget = 300;

// The settings path of a folder with no world.ini: the built-in world.
const QString& missingSettings() {
    static const QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("world.ini"));
    return path;
}

bool metByReplay(const GoalSpace& space, GoalWorker& worker, const Candidate& c) {
    worker.replay(c.key);
    for (const Requirement& r : space.goal.requirements) {
        const TextField* field = worker.form().findTextField(r.field);
        if (!field)
            return false;
        try {
            if (!r.met(readReal(field->text(), space.separator)))
                return false;
        } catch (const DesignerError&) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = decodeBytes(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const ParsedGoal parsed = parseGoal(text);
    if (parsed.goal.has_value() == parsed.error.has_value())
        std::abort();
    if (parsed.error) {
        if (parsed.error->line < 1 || parsed.error->reason.isEmpty())
            std::abort();
        return 0;
    }

    const GoalSpace space = makeGoalSpace(*parsed.goal, missingSettings(), u'.');
    GoalWorker worker(space);
    const bool small = worker.spaceSize() <= unclockedSpace;
    const Deadline deadline =
        small ? Deadline::max() : std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    SearchControl control;
    control.runBudget = budget;
    const SearchResult result = searchGoal(space, 1, deadline, &control);
    if (!space.goal.pareto() && result.found.size() > 1)
        std::abort();
    for (const Candidate& c : result.found)
        if (c.values.size() != space.goal.objectives.size() || !metByReplay(space, worker, c))
            std::abort();
    if (result.found.empty() && result.proven && small) {
        const BlockingRequirement b = findBlockingRequirement(space, 1, deadline, &control);
        if (b.requirement > space.goal.requirements.size())
            std::abort();
    }
    return 0;
}
