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
#include <optional>
#include <utility>
#include <vector>

namespace designer {

namespace {

using Clock = std::chrono::steady_clock;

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
constexpr std::size_t largestWave = 16;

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

// The chunks of the space, planned on a worker: they come from the handlers too (the first
// varied control's range under each body type). Nothing when the plan was cancelled or ran
// past the deadline.
std::optional<ChunkPlan> planChunks(const GoalSpace& space, WorkerPool& pool,
                                    const std::shared_ptr<const DesignerState>& start,
                                    Deadline deadline, const std::atomic<bool>* cancel) {
    const auto planned = pool.submit<std::optional<ChunkPlan>>(
                                 start, 1,
                                 [&space, deadline, cancel](ScratchDesigner& scratch, std::size_t) {
                                     return GoalWorker(space, scratch).plan(8, deadline, cancel);
                                 },
                                 {}, nullptr, cancel)
                             .wait();
    if (!planned)
        return std::nullopt;
    return planned->front();
}

// The index of the chunk searched at position i of the search. A front's first wave is the
// first and the last chunk; the end whose designs keep out more of the other's (fromTop:
// the last) then goes on first. Which end that is depends on the goal (of speed against
// payload, the heaviest hulls carry the most at every speed they reach, and they come last),
// and the designs found first are the ones that keep the others out. A single objective
// takes the chunks in their order.
std::size_t chunkAt(bool pareto, std::size_t chunks, std::size_t i, bool fromTop) {
    if (!pareto || i == 0)
        return i;
    if (i == 1)
        return chunks - 1;
    return fromTop ? chunks - i : i - 1;
}

// One chunk searched on a pool worker's scratch designer under the bound the waves before it
// found, its progress told to control; an incomplete part when the deadline has passed
// before it starts.
ChunkResult searchChunk(const GoalSpace& space, ScratchDesigner& scratch, const ChunkPlan& chunks,
                        std::size_t index, const std::vector<Candidate>& bound, Deadline deadline,
                        SearchControl* control, const std::atomic<bool>* cancel) {
    ChunkResult part;
    if (Clock::now() > deadline) {
        part.complete = false;
        return part;
    }
    CoverTeller teller(control, coverStart(chunks, index + 1) - coverStart(chunks, index));
    GoalWorker worker(space, scratch);
    part = worker.search(chunks[index], bound, deadline, cancel,
                         [&teller](double covered) { teller.tell(covered); });
    if (control && part.complete) {
        teller.complete();
        control->chunksDone.fetch_add(1, std::memory_order_relaxed);
    }
    return part;
}

// A front from the highest (or, when it is minimised, the lowest) value of its first
// objective down, ties in the candidates' own order.
void orderFront(const Goal& goal, std::vector<Candidate>& front) {
    const bool maximise = goal.objectives[0].maximise;
    std::sort(front.begin(), front.end(), [&](const Candidate& x, const Candidate& y) {
        if (x.values[0] != y.values[0])
            return maximise ? x.values[0] > y.values[0] : x.values[0] < y.values[0];
        return tieBefore(x, y);
    });
}

// The waves over a plan of chunks: each wave a batch of the pool, bounded by what the waves
// before it found; their parts combined in the order of the chunks.
class Waves {
public:
    Waves(const GoalSpace& space, WorkerPool& pool, std::shared_ptr<const DesignerState> start,
          const ChunkPlan& chunks, Deadline deadline, SearchControl* control)
        : space_(space), pool_(pool), start_(std::move(start)), chunks_(chunks),
          deadline_(deadline), control_(control), cancel_(control ? &control->cancel : nullptr),
          budget_(control ? control->runBudget : std::numeric_limits<std::uint64_t>::max()) {}

    // Wave after wave until every chunk is searched, a chunk is left incomplete, the
    // deadline passes, the runs reach the budget or the search is cancelled.
    void run() {
        while (goesOn()) {
            const std::size_t count = std::min(wave_, chunks_.size() - from_);
            const auto results = searchWave(count);
            if (!results) // cancelled: the wave is dropped
                break;
            take(*results);
            from_ += count;
            if (!combined_.found.empty())
                wave_ = std::min(2 * wave_, largestWave);
        }
    }

    // What the waves found, a front in its order, and how much of the space they covered.
    SearchResult result() {
        SearchResult result;
        result.found = std::move(combined_.found);
        if (space_.goal.pareto())
            orderFront(space_.goal, result.found);
        result.evaluated = combined_.evaluated;
        result.chunksDone = done_;
        result.chunksTotal = chunks_.size();
        result.proven = done_ == chunks_.size();
        if (control_)
            control_->chunksDone = done_;
        return result;
    }

private:
    bool goesOn() const {
        return from_ < chunks_.size() && !stopped_ && Clock::now() <= deadline_ &&
               combined_.evaluated < budget_;
    }

    // The next count chunks as one batch, each bounded by the best so far (or the front so
    // far); nothing when the search was cancelled.
    Batch<ChunkResult>::Results searchWave(std::size_t count) {
        const std::vector<Candidate> bound = combined_.found;
        const bool pareto = space_.goal.pareto();
        const std::size_t from = from_;
        const bool fromTop = fromTop_;
        return pool_
            .submit<ChunkResult>(
                start_, count,
                [this, pareto, from, fromTop, bound](ScratchDesigner& scratch, std::size_t i) {
                    return searchChunk(space_, scratch, chunks_,
                                       chunkAt(pareto, chunks_.size(), from + i, fromTop), bound,
                                       deadline_, control_, cancel_);
                },
                {}, nullptr, cancel_)
            .wait();
    }

    // A wave's parts in the order of the chunks, whichever worker ended first; after a
    // front's first wave, which end goes on first.
    void take(const std::vector<ChunkResult>& results) {
        for (const ChunkResult& part : results) {
            if (part.complete)
                ++done_;
            else
                stopped_ = true;
            combine(space_.goal, combined_, ChunkResult(part));
        }
        if (space_.goal.pareto() && from_ == 0 && results.size() == 2) {
            const std::size_t lastKeepsOut =
                keptOut(space_.goal, results[1].found, results[0].found);
            const std::size_t firstKeepsOut =
                keptOut(space_.goal, results[0].found, results[1].found);
            fromTop_ = lastKeepsOut > firstKeepsOut;
        }
    }

    const GoalSpace& space_;
    WorkerPool& pool_;
    const std::shared_ptr<const DesignerState> start_;
    const ChunkPlan& chunks_;
    const Deadline deadline_;
    SearchControl* const control_;
    const std::atomic<bool>* const cancel_;
    const std::uint64_t budget_;
    ChunkResult combined_;
    std::size_t done_ = 0; // the chunks searched whole
    bool stopped_ = false; // a chunk was left incomplete
    std::size_t from_ = 0; // the position of the next wave's first chunk
    std::size_t wave_ = firstWave;
    bool fromTop_ = false;
};

} // namespace

SearchResult searchGoal(const GoalSpace& space, WorkerPool& pool, Deadline deadline,
                        SearchControl* control) {
    const auto start =
        std::make_shared<const DesignerState>(DesignerState{space.startup, space.separator});
    const std::atomic<bool>* cancel = control ? &control->cancel : nullptr;
    if (control) {
        control->chunksDone = 0;
        control->covered = 0;
    }
    const std::optional<ChunkPlan> chunks = planChunks(space, pool, start, deadline, cancel);
    if (!chunks) {
        SearchResult result;
        result.proven = false;
        return result;
    }
    if (control)
        control->chunksTotal = chunks->size();
    Waves waves(space, pool, start, *chunks, deadline, control);
    waves.run();
    return waves.result();
}

} // namespace designer
