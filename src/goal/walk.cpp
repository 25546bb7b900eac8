#include "goal/walk.h"

#include "goal/goal.h"
#include "goal/properties.h"

#include <algorithm>
#include <chrono>

namespace designer {

namespace {

// The deadline or a cancel ended the search of a chunk.
struct Interrupted {};

} // namespace

Walk::Walk(Replay& replay)
    : replay_(replay), space_(replay.space()), goal_(replay.space().goal), bounds_(replay, path_) {
    nodes_.resize(space_.levelControl.size());
    shares_.resize(space_.levelControl.size() + 1);
    perPosition_.resize(space_.levelControl.size());
}

ChunkResult Walk::run(const Chunk& chunk, const std::vector<Candidate>& bound, Deadline deadline,
                      const std::atomic<bool>* cancel, const ChunkProgress& progress) {
    ChunkResult result;
    bounds_.start(bound);
    evaluated_ = 0;
    deadline_ = deadline;
    cancel_ = cancel;
    progress_ = progress ? &progress : nullptr;
    covered_ = 0;
    shares_[0] = 1;
    chunk_ = chunk;
    path_.key.assign(1 + goal_.varies.size(), 0);
    path_.standing.assign(goal_.varies.size(), 0);
    path_.keySet.assign(path_.key.size(), false);
    path_.key[0] = chunk.body;
    path_.keySet[0] = true;
    try {
        replay_.start(chunk.body);
        replay_.fixedLines(-1, space_.levelControl.empty() ? static_cast<int>(goalControls().size())
                                                           : space_.levelControl[0]);
        tick();
        if (replay_.errors().errors.isEmpty())
            node(0);
        // The whole chunk, the shares of what was searched and of what was left out, up to
        // the rounding of their sum.
        if (progress_)
            (*progress_)(std::min(covered_, 1.0));
    } catch (const Interrupted&) {
        result.complete = false;
    }
    result.found = std::move(bounds_.found());
    result.evaluated = evaluated_;
    return result;
}

// Counts a run of the handlers; every 256 runs, the share covered is told and the deadline
// and the cancel are looked at.
void Walk::tick() {
    if ((++evaluated_ & 255) != 0)
        return;
    if (progress_)
        (*progress_)(std::min(covered_, 1.0));
    if (std::chrono::steady_clock::now() > deadline_ ||
        (cancel_ && cancel_->load(std::memory_order_relaxed)))
        throw Interrupted{};
}

// Moves the level's control to the position from the state, with the fixed lines after it;
// false when the window would show an error.
bool Walk::apply(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state) {
    replay_.restore(state);
    replay_.errors().clear();
    const int c = space_.levelControl[level];
    replay_.move(c, position);
    replay_.fixedLines(c, replay_.nextControl(level));
    tick();
    return replay_.errors().errors.isEmpty();
}

// Sets the level's components of the key: the position asked and the one its control stands
// at now, where it stays, as no line after it moves it.
void Walk::place(std::size_t level, qlonglong position) {
    const std::size_t v = static_cast<std::size_t>(space_.levelVary[level]);
    path_.key[1 + v] = position;
    const Slider* slider = replay_.slider(space_.levelControl[level]);
    path_.standing[v] = slider ? slider->position() : position;
}

// The node's share is covered once the walk leaves it: what its positions did not cover
// was left out.
void Walk::node(std::size_t level) {
    const double start = covered_;
    nodeBelow(level);
    covered_ = std::max(covered_, start + shares_[level]);
}

void Walk::nodeBelow(std::size_t level) {
    // The designer shows the state after `level - 1` (and its fixed lines).
    if (level == space_.levelControl.size()) {
        if (auto c = bounds_.leaf())
            bounds_.record(std::move(*c));
        return;
    }
    const int next = space_.levelControl[level];
    if (bounds_.settledFails(next) || bounds_.boundedOut(level, next))
        return;
    nodes_[level] = replay_.form().snapshot();
    searchLevel(level, nodes_[level]);
}

// Moves the level's control and searches below. values, when given, gets the objectives'
// values of the node (none when the node shows an error or no number).
void Walk::visit(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state,
                 std::optional<std::vector<Real>>* values, qlonglong span) {
    const double share = perPosition_[level] * static_cast<double>(span);
    if (!apply(level, position, state)) {
        covered_ += share;
        return;
    }
    if (values) {
        if (std::optional<std::vector<Real>> shown = bounds_.objectives())
            *values = std::move(shown);
    }
    const std::size_t k = 1 + static_cast<std::size_t>(space_.levelVary[level]);
    place(level, position);
    path_.keySet[k] = true;
    shares_[level + 1] = share;
    node(level + 1);
    path_.keySet[k] = false;
}

bool Walk::stays(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state) {
    if (!apply(level, position, state))
        throw Fallback{};
    return replay_.slider(space_.levelControl[level])->position() == position;
}

void Walk::searchLevel(std::size_t level, const TFormDesigner::Snapshot& state) {
    replay_.restore(state);
    auto [a, b] = replay_.range(level);
    const qlonglong lo = a;
    if (level == 0) {
        a = std::max(a, chunk_.from);
        b = std::min(b, chunk_.to);
    }
    if (a > b)
        return;
    perPosition_[level] = shares_[level] / static_cast<double>(b - a + 1);
    const int c = space_.levelControl[level];
    const LevelProperties props =
        space_.useProperties ? levelProperties(replay_.form(), c) : LevelProperties{};
    if (!props.collapse) {
        for (qlonglong p = a; p <= b; ++p)
            visit(level, p, state);
        return;
    }
    qlonglong first = a;
    qlonglong last = b;
    qlonglong moved = b + 1;
    try {
        // Past the prefix where the control stays, every position leads to the state of the
        // first one there.
        moved = firstTrue(a, b, [&](qlonglong p) { return !stays(level, p, state); });
        if (moved == a && a > lo && !stays(level, a - 1, state))
            return; // an earlier chunk holds that state with a smaller key
        last = moved - 1;
        const Move move = [&](qlonglong p) { return apply(level, p, state); };
        bounds_.narrow(level, props, move, first, last);
    } catch (const Fallback&) {
        for (qlonglong p = a; p <= b; ++p)
            visit(level, p, state);
        return;
    }
    if (first <= last)
        searchPrefix(level, state, props, first, last);
    if (moved <= b)
        visit(level, moved, state, nullptr, b - moved + 1);
}

// The positions of a prefix: from the best end when the objective moves monotonically and is
// final here, otherwise each one.
void Walk::searchPrefix(std::size_t level, const TFormDesigner::Snapshot& state,
                        const LevelProperties& props, qlonglong first, qlonglong last) {
    if (goal_.pareto()) {
        frontPrefix(level, state, props, first, last);
        return;
    }
    const bool lastLevel = level + 1 == space_.levelControl.size();
    const Trend trend = !lastLevel ? Trend::Unknown : props.trend(goal_.objectives[0].field);
    if (trend == Trend::Unknown || !bounds_.final(level, goal_.objectives[0].field)) {
        for (qlonglong p = first; p <= last; ++p)
            visit(level, p, state);
        return;
    }
    const bool maximise = goal_.objectives[0].maximise;
    // Upwards when the smallest positions are the best, so the first that meets the
    // requirements wins; downwards otherwise, on to the smallest position of the best value.
    const bool upwards = trend == Trend::Flat || (trend == Trend::Rising) != maximise;
    if (upwards) {
        for (qlonglong p = first; p <= last; ++p) {
            covered_ += perPosition_[level];
            if (!apply(level, p, state))
                continue;
            place(level, p);
            if (auto c = bounds_.leaf()) {
                bounds_.record(std::move(*c));
                return;
            }
        }
        return;
    }
    std::optional<Real> bestValue;
    for (qlonglong p = last; p >= first; --p) {
        covered_ += perPosition_[level];
        if (!apply(level, p, state))
            continue;
        const auto v = bounds_.firstObjective();
        if (bestValue && v && *v != *bestValue)
            return;
        place(level, p);
        if (auto c = bounds_.leaf()) {
            bestValue = c->values[0];
            bounds_.record(std::move(*c));
        }
    }
}

// A front over a prefix where both objectives move monotonically and are final at the level:
// the values at the two ends of a part of the prefix bound every position between them (the
// best corner), and a part whose corner the front found so far keeps out is skipped;
// otherwise its middle is searched, then each half in turn.
void Walk::frontPrefix(std::size_t level, const TFormDesigner::Snapshot& state,
                       const LevelProperties& props, qlonglong first, qlonglong last) {
    std::vector<Trend> trends;
    for (const Objective& o : goal_.objectives) {
        const Trend t = props.trend(o.field);
        if (t == Trend::Unknown || !bounds_.final(level, o.field)) {
            for (qlonglong p = first; p <= last; ++p)
                visit(level, p, state);
            return;
        }
        trends.push_back(t);
    }
    if (first > last)
        return;
    std::optional<std::vector<Real>> low;
    visit(level, first, state, &low);
    if (first == last)
        return;
    std::optional<std::vector<Real>> high;
    visit(level, last, state, &high);
    between(level, state, trends, first, low, last, high);
}

// The positions strictly between a and b of a prefix, whose ends are searched and show the
// objectives' values va and vb.
void Walk::between(std::size_t level, const TFormDesigner::Snapshot& state,
                   const std::vector<Trend>& trends, qlonglong a,
                   const std::optional<std::vector<Real>>& va, qlonglong b,
                   const std::optional<std::vector<Real>>& vb) {
    if (b - a <= 1)
        return;
    if (va && vb) {
        std::vector<Real> corner;
        for (std::size_t i = 0; i < trends.size(); ++i) {
            const bool rising = trends[i] == Trend::Rising;
            corner.push_back(rising == goal_.objectives[i].maximise ? (*vb)[i] : (*va)[i]);
        }
        const std::size_t v = static_cast<std::size_t>(space_.levelVary[level]);
        if (bounds_.cornerOut(corner, std::make_pair(v, a + 1)))
            return;
    }
    const qlonglong mid = a + (b - a) / 2;
    std::optional<std::vector<Real>> vm;
    visit(level, mid, state, &vm);
    between(level, state, trends, a, va, mid, vm);
    between(level, state, trends, mid, vm, b, vb);
}

} // namespace designer
