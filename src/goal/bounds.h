// The bounds of the search: what a candidate is worth (its requirements and objectives as
// the designer shows them), the best or the front found so far, the parts of the tree that
// can't beat it (pruning on the properties of the rules, goal/properties.h), and the
// narrowing of a level's positions by binary search where a requirement's field moves one
// way.
#pragma once

#include "goal/goal.h"
#include "goal/properties.h"
#include "goal/replay.h"
#include "goal/search.h"

#include <QStringView>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace designer {

// Whether values a are at least as good as values b in both objectives of a front.
bool noWorse(const Goal& goal, const std::vector<Real>& a, const std::vector<Real>& b);

// Adds a candidate to a front: it stays out when a member is no worse in both objectives
// and either better in one or equal and before it in the tie order; it removes the members
// it beats so.
void addToFront(const Goal& goal, std::vector<Candidate>& front, Candidate&& c);

// Where the walk stands in the tree: the candidate's key (the body type, then each vary
// line's position asked) and the positions its controls stand at, each set once its level
// has run.
struct Path {
    std::vector<qlonglong> key;
    std::vector<qlonglong> standing; // for each vary line
    std::vector<bool> keySet;        // for the key's components, and so the standing ones
};

// A level whose positions from a least one on are all that is left below the node, each
// standing where it is moved: its vary line's index and that position.
using Within = std::optional<std::pair<std::size_t, qlonglong>>;

// A probe of a property found a state it does not describe (an error, a text that is no
// number): the level is searched position by position instead.
struct Fallback {};

// The first position of [a, b] where pred holds, b + 1 when none; pred false then true.
template <typename Pred> qlonglong firstTrue(qlonglong a, qlonglong b, Pred pred) {
    qlonglong lo = a;
    qlonglong hi = b + 1;
    while (lo < hi) {
        const qlonglong mid = lo + (hi - lo) / 2;
        if (pred(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The move of a level's control to a position from the node's state, with the fixed lines
// after it, as the walk makes and counts it; false when the window would show an error.
using Move = std::function<bool(qlonglong position)>;

class Bounds {
public:
    // For the designer of the replay, at the walk's path.
    Bounds(Replay& replay, const Path& path);
    Bounds(const Bounds&) = delete;
    Bounds& operator=(const Bounds&) = delete;

    // A new chunk: nothing found, and bound what was found elsewhere (the best, one at
    // most, or a front).
    void start(const std::vector<Candidate>& bound);
    // What the chunk found: the best (one at most), or its front.
    std::vector<Candidate>& found() { return found_; }

    // The candidate the designer shows now, when it meets every requirement.
    std::optional<Candidate> leaf() const;
    void record(Candidate&& c);
    // The objectives' values the designer shows, none when one shows no number.
    std::optional<std::vector<Real>> objectives() const;
    // The value of the first objective the designer shows.
    std::optional<Real> firstObjective() const;

    // Whether a requirement that is settled at the node fails there, when the next varied
    // control is `next`.
    bool settledFails(int next) const;
    // Whether nothing below the node the designer shows can beat the best found, or enter
    // the front found, when the next varied control is `next`.
    bool boundedOut(std::size_t level, int next);
    // Whether no candidate whose values are at best `corner` in each objective can enter the
    // front: a member found so far is no worse in both and either better in one, or equal and
    // before every such candidate in the tie order.
    bool cornerOut(const std::vector<Real>& corner, Within within = std::nullopt) const;

    // Whether a field's value after the level's move is the value of every candidate below:
    // settled by the next varied control, or the last level with nothing after it.
    bool final(std::size_t level, QStringView field) const;
    // Narrows [first, last] of a prefix to the positions that can meet the requirements
    // whose fields move monotonically and are final at this level. Throws Fallback when a
    // probe shows an error or no number.
    void narrow(std::size_t level, const LevelProperties& props, const Move& move, qlonglong& first,
                qlonglong& last) const;

private:
    const Candidate* incumbent() const;
    bool mayWinTie(const Candidate& than, Within within = std::nullopt) const;
    std::optional<Real> bestBelow(std::size_t level, int next, std::size_t i);
    bool worsensBelow(std::size_t level, const Objective& o);
    bool noNegativeBarrels();
    Real probe(const Move& move, qlonglong position, const TextField& field) const;

    Replay& replay_;
    const GoalSpace& space_;
    const Goal& goal_;
    const Path& path_;
    std::vector<TextField*> requirementFields_;
    std::vector<TextField*> objectiveFields_;
    std::vector<bool> varied_; // for each control
    std::vector<Candidate> found_;
    const std::vector<Candidate>* bound_ = nullptr;
};

} // namespace designer
