// The waves of the whole search: the chunks of the space, planned by a worker, are searched
// as tasks of the worker pool, one batch a wave, each wave bounded by what the waves before
// it found, and combined in the order of the chunks.
#include "goal/bounds.h"
#include "goal/search.h"
#include "workers/workerpool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>

namespace designer {

namespace {

// The chunks of a wave while no candidate is found: the first one found bounds the next
// wave, and the chunks of its own wave that follow it are searched without a bound, which
// in the guide's example (the lightest unit, found in its twelfth chunk) costs as much
// again as the whole search. Once a bound is there each wave is twice the one before it, so
// that the workers stay busy, up to largestWave. A front passes on the front found so far
// in the same way. Between two waves the pool runs the batches that other work (the
// window's army) submitted meanwhile, so a long search holds them back by one wave at most.
// The waves are the same under any number of workers, and so are the bound each chunk gets
// and the runs of the handlers.
constexpr std::size_t firstWave = 2;

// How many designs of the front `of` a member of the front `by` beats.
std::size_t keptOut(const Goal& goal, const std::vector<Candidate>& by,
                    const std::vector<Candidate>& of) {
    std::size_t count = 0;
    for (const Candidate& c : of)
        count += std::any_of(by.begin(), by.end(), [&](const Candidate& member) {
            return member.values != c.values && noWorse(goal, member.values, c.values);
        });
    return count;
}
constexpr std::size_t largestWave = 16;

// Where the chunk of index begins in SearchControl::wholeSpace: the parts of the chunks are
// as their positions of the first varied control, and the one after the last chunk begins
// at the whole exactly.
std::uint64_t coverStart(const ChunkPlan& chunks, std::size_t index) {
    const auto total =
        static_cast<double>(std::max<qlonglong>(chunks.positionsBefore(chunks.size()), 1));
    if (index >= chunks.size())
        return SearchControl::wholeSpace;
    return static_cast<std::uint64_t>(static_cast<double>(chunks.positionsBefore(index)) / total *
                                      static_cast<double>(SearchControl::wholeSpace));
}

// Adds a chunk's share covered to the search's, within the chunk's part: what it told
// before is never taken back, and its end (complete) covers the part exactly.
class CoverTeller {
public:
    CoverTeller(SearchControl* control, std::uint64_t part) : control_(control), part_(part) {}
    void tell(double covered) {
        const auto now =
            std::min(part_, static_cast<std::uint64_t>(covered * static_cast<double>(part_)));
        add(now);
    }
    void complete() { add(part_); }

private:
    void add(std::uint64_t now) {
        if (!control_ || now <= told_)
            return;
        control_->covered.fetch_add(now - told_, std::memory_order_relaxed);
        told_ = now;
    }
    SearchControl* control_;
    std::uint64_t part_;
    std::uint64_t told_ = 0;
};

} // namespace

SearchResult searchGoal(const GoalSpace& space, WorkerPool& pool, Deadline deadline,
                        SearchControl* control) {
    using Clock = std::chrono::steady_clock;
    const auto start =
        std::make_shared<const DesignerState>(DesignerState{space.startup, space.separator});
    const std::atomic<bool>* cancel = control ? &control->cancel : nullptr;
    SearchResult result;
    if (control) {
        control->chunksDone = 0;
        control->covered = 0;
    }
    // The chunks come from the handlers too (the first varied control's range under each
    // body type), so a worker plans them; the waves then take them by their index.
    const auto planned = pool.submit<std::optional<ChunkPlan>>(
                                 start, 1,
                                 [&space, deadline, cancel](ScratchDesigner& scratch, std::size_t) {
                                     return GoalWorker(space, scratch).plan(8, deadline, cancel);
                                 },
                                 {}, nullptr, cancel)
                             .wait();
    if (!planned || !planned->front()) {
        result.proven = false;
        return result;
    }
    const ChunkPlan& chunks = *planned->front();
    // A front's first wave is the first and the last chunk; the end whose designs keep out
    // more of the other's then goes on first. Which end that is depends on the goal (of speed
    // against payload, the heaviest hulls carry the most at every speed they reach, and they
    // come last), and the designs found first are the ones that keep the others out.
    bool fromTop = false;
    const auto order = [pareto = space.goal.pareto(), n = chunks.size()](std::size_t i, bool top) {
        if (!pareto || i == 0)
            return i;
        if (i == 1)
            return n - 1;
        return top ? n - i : i - 1;
    };
    if (control)
        control->chunksTotal = chunks.size();

    ChunkResult combined;
    std::size_t done = 0;
    bool stopped = false;
    std::size_t from = 0;
    std::size_t wave = firstWave;
    const std::uint64_t budget =
        control ? control->runBudget : std::numeric_limits<std::uint64_t>::max();
    while (from < chunks.size() && !stopped && Clock::now() <= deadline &&
           combined.evaluated < budget) {
        const std::size_t count = std::min(wave, chunks.size() - from);
        // The best so far, or the front so far.
        const std::vector<Candidate> bound = combined.found;
        const auto results =
            pool.submit<ChunkResult>(
                    start, count,
                    [&space, &chunks, &order, fromTop, from, bound, deadline, control,
                     cancel](ScratchDesigner& scratch, std::size_t i) {
                        ChunkResult part;
                        if (Clock::now() > deadline) {
                            part.complete = false;
                            return part;
                        }
                        const std::size_t index = order(from + i, fromTop);
                        CoverTeller teller(control, coverStart(chunks, index + 1) -
                                                        coverStart(chunks, index));
                        GoalWorker worker(space, scratch);
                        part = worker.search(chunks[index], bound, deadline, cancel,
                                             [&teller](double covered) { teller.tell(covered); });
                        if (control && part.complete) {
                            teller.complete();
                            control->chunksDone.fetch_add(1, std::memory_order_relaxed);
                        }
                        return part;
                    },
                    {}, nullptr, cancel)
                .wait();
        if (!results) // cancelled: the wave is dropped
            break;
        // In the order of the chunks, whichever worker ended first.
        for (const ChunkResult& part : *results) {
            if (part.complete)
                ++done;
            else
                stopped = true;
            combine(space.goal, combined, ChunkResult(part));
        }
        if (space.goal.pareto() && from == 0 && results->size() == 2)
            fromTop = keptOut(space.goal, (*results)[1].found, (*results)[0].found) >
                      keptOut(space.goal, (*results)[0].found, (*results)[1].found);
        from += count;
        if (!combined.found.empty())
            wave = std::min(2 * wave, largestWave);
    }

    result.found = std::move(combined.found);
    if (space.goal.pareto()) {
        const bool maximise = space.goal.objectives[0].maximise;
        std::sort(result.found.begin(), result.found.end(),
                  [&](const Candidate& x, const Candidate& y) {
                      if (x.values[0] != y.values[0])
                          return maximise ? x.values[0] > y.values[0] : x.values[0] < y.values[0];
                      return tieBefore(x, y);
                  });
    }
    result.evaluated = combined.evaluated;
    result.chunksDone = done;
    result.chunksTotal = chunks.size();
    result.proven = done == chunks.size();
    if (control)
        control->chunksDone = done;
    return result;
}

} // namespace designer
