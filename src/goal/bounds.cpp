#include "goal/bounds.h"

#include "numbers/errors.h"

#include <algorithm>

namespace designer {

bool noWorse(const Goal& goal, const std::vector<Real>& a, const std::vector<Real>& b) {
    for (std::size_t i = 0; i < 2; ++i) {
        const bool worse = goal.objectives[i].maximise ? a[i] < b[i] : a[i] > b[i];
        if (worse)
            return false;
    }
    return true;
}

void addToFront(const Goal& goal, std::vector<Candidate>& front, Candidate&& c) {
    for (const Candidate& member : front)
        if (noWorse(goal, member.values, c.values) &&
            (member.values != c.values || tieBefore(member, c)))
            return;
    std::erase_if(front,
                  [&](const Candidate& member) { return noWorse(goal, c.values, member.values); });
    front.push_back(std::move(c));
}

Bounds::Bounds(Replay& replay, const Path& path)
    : replay_(replay), space_(replay.space()), goal_(replay.space().goal), path_(path) {
    TFormDesigner& form = replay_.form();
    for (const Requirement& r : goal_.requirements)
        requirementFields_.push_back(form.findTextField(r.field));
    for (const Objective& o : goal_.objectives)
        objectiveFields_.push_back(form.findTextField(o.field));
    varied_.assign(goalControls().size(), false);
    for (const int c : space_.levelControl)
        varied_[c] = true;
}

void Bounds::start(const std::vector<Candidate>& bound) {
    found_.clear();
    bound_ = &bound;
}

// ---- Evaluation ------------------------------------------------------------------------

std::optional<Candidate> Bounds::leaf() const {
    for (std::size_t i = 0; i < goal_.requirements.size(); ++i) {
        const auto v = replay_.read(*requirementFields_[i]);
        if (!v || !goal_.requirements[i].met(*v))
            return std::nullopt;
    }
    Candidate c;
    for (const TextField* field : objectiveFields_) {
        const auto v = replay_.read(*field);
        if (!v)
            return std::nullopt;
        c.values.push_back(*v);
    }
    c.key = path_.key;
    c.standing = path_.standing;
    return c;
}

void Bounds::record(Candidate&& c) {
    if (goal_.pareto()) {
        addToFront(goal_, found_, std::move(c));
        return;
    }
    if (found_.empty() || better(goal_, c, found_[0]))
        found_.assign(1, std::move(c));
}

std::optional<std::vector<Real>> Bounds::objectives() const {
    std::vector<Real> shown;
    for (const TextField* field : objectiveFields_) {
        const auto v = replay_.read(*field);
        if (!v)
            return std::nullopt;
        shown.push_back(*v);
    }
    return shown;
}

std::optional<Real> Bounds::firstObjective() const {
    return replay_.read(*objectiveFields_[0]);
}

const Candidate* Bounds::incumbent() const {
    const Candidate* best = found_.empty() ? nullptr : &found_[0];
    for (const Candidate& c : *bound_)
        if (!best || better(goal_, c, *best))
            best = &c;
    return best;
}

// ---- Pruning ---------------------------------------------------------------------------

// Whether a candidate below the node can come before `than` in the tie order: the body type
// and the components set so far are every such candidate's; the others can be anything, or
// at least `within`'s position.
bool Bounds::mayWinTie(const Candidate& than, Within within) const {
    const std::vector<qlonglong>& key = path_.key;
    const std::vector<qlonglong>& standing = path_.standing;
    if (key[0] != than.key[0])
        return key[0] < than.key[0];
    // Below, above, or equal to `theirs` at the least: a candidate that is equal there is
    // decided by the components after it, one that is larger by none of them.
    const auto compare = [&](std::size_t v, qlonglong mine, qlonglong theirs) {
        qlonglong least = 0;
        if (within && within->first == v)
            least = within->second;
        else if (path_.keySet[1 + v])
            least = mine;
        else
            return -1;
        return least < theirs ? -1 : least > theirs ? 1 : 0;
    };
    for (std::size_t v = 0; v < standing.size(); ++v)
        if (const int c = compare(v, standing[v], than.standing[v]))
            return c < 0;
    for (std::size_t v = 0; v < standing.size(); ++v)
        if (const int c = compare(v, key[1 + v], than.key[1 + v]))
            return c < 0;
    return false;
}

// The best value of objective i that a candidate below the node the designer shows can
// have, when the next varied control is `next` and the rules give one: the objective's value
// when it is settled or when every control left only worsens it, the hull's mass for a
// minimised total mass.
std::optional<Real> Bounds::bestBelow(std::size_t level, int next, std::size_t i) {
    const Objective& o = goal_.objectives[i];
    if (next >= settledFrom(o.field) || (space_.useProperties && worsensBelow(level, o)))
        return replay_.read(*objectiveFields_[i]);
    if (space_.useProperties && !o.maximise && o.field == u"massTotal" &&
        next >= settledFrom(u"massBody") && noNegativeBarrels())
        return replay_.read(replay_.form().massBody);
    return std::nullopt;
}

bool Bounds::cornerOut(const std::vector<Real>& corner, Within within) const {
    for (const std::vector<Candidate>* list : {&found_, bound_})
        for (const Candidate& member : *list)
            if (noWorse(goal_, member.values, corner) &&
                (member.values != corner || !mayWinTie(member, within)))
                return true;
    return false;
}

bool Bounds::boundedOut(std::size_t level, int next) {
    if (goal_.pareto()) {
        std::vector<Real> corner;
        for (std::size_t i = 0; i < 2; ++i) {
            const auto v = bestBelow(level, next, i);
            if (!v)
                return false;
            corner.push_back(*v);
        }
        return cornerOut(corner);
    }
    const Candidate* best = incumbent();
    if (!best)
        return false;
    const auto limit = bestBelow(level, next, 0);
    if (!limit)
        return false;
    const Real v = *limit;
    const Real b = best->values[0];
    if (goal_.objectives[0].maximise ? v < b : v > b)
        return true;
    return v == b && !mayWinTie(*best);
}

// Whether every candidate below the node is no better in the objective than the node
// itself: each varied control from `level` on is a support module that moves the objective
// only the wrong way within its prefix (a position past the prefix gives a state of the
// prefix), each stands at the lowest position it will be moved to, and every other line
// after it holds its start-up position, which nothing moves.
bool Bounds::worsensBelow(std::size_t level, const Objective& o) {
    const Trend worse = o.maximise ? Trend::Falling : Trend::Rising;
    for (std::size_t l = level; l < space_.levelControl.size(); ++l) {
        const int c = space_.levelControl[l];
        const LevelProperties props = levelProperties(replay_.form(), c);
        const Trend t = props.trend(o.field);
        if (!props.collapse || (t != worse && t != Trend::Flat))
            return false;
        const Slider& slider = *replay_.slider(c);
        const Vary& vary = goal_.varies[space_.levelVary[l]];
        const qlonglong least =
            vary.from ? std::max<qlonglong>(*vary.from, slider.min()) : slider.min();
        if (slider.position() > least)
            return false;
    }
    for (int c = space_.levelControl[level] + 1; c < static_cast<int>(goalControls().size()); ++c)
        if (!varied_[c] && !replay_.isStartup(c))
            return false;
    return true;
}

bool Bounds::noNegativeBarrels() {
    for (const int c :
         {goalControlIndex(u"barrelGunCount"), goalControlIndex(u"barrelRocketCount")}) {
        const QLatin1StringView name(goalControls()[c].name);
        try {
            if (readInt(replay_.form().findTextField(name)->text()) < 0)
                return false;
        } catch (const DesignerError&) {
            return false;
        }
        if (space_.texts[c] != replay_.startupText(name)) {
            try {
                if (readInt(space_.texts[c]) < 0)
                    return false;
            } catch (const DesignerError&) {
                return false;
            }
        }
        for (std::size_t l = 0; l < space_.levelControl.size(); ++l)
            if (space_.levelControl[l] == c && goal_.varies[space_.levelVary[l]].from < 0)
                return false;
    }
    return true;
}

bool Bounds::settledFails(int next) const {
    for (std::size_t i = 0; i < goal_.requirements.size(); ++i) {
        if (next < settledFrom(goal_.requirements[i].field))
            continue;
        const auto v = replay_.read(*requirementFields_[i]);
        if (!v || !goal_.requirements[i].met(*v))
            return true;
    }
    return false;
}

// ---- Narrowing -------------------------------------------------------------------------

bool Bounds::final(std::size_t level, QStringView field) const {
    const int c = space_.levelControl[level];
    if (c + 1 >= settledFrom(field))
        return true;
    return level + 1 == space_.levelControl.size() && replay_.trailingNoOp();
}

Real Bounds::probe(const Move& move, qlonglong position, const TextField& field) const {
    if (!move(position))
        throw Fallback{};
    const auto v = replay_.read(field);
    if (!v)
        throw Fallback{};
    return *v;
}

void Bounds::narrow(std::size_t level, const LevelProperties& props, const Move& move,
                    qlonglong& first, qlonglong& last) const {
    for (std::size_t i = 0; i < goal_.requirements.size() && first <= last; ++i) {
        const Requirement& r = goal_.requirements[i];
        const Trend trend = props.trend(r.field);
        if (trend == Trend::Unknown || !final(level, r.field))
            continue;
        const TextField& field = *requirementFields_[i];
        if (trend == Trend::Flat) {
            if (!r.met(probe(move, first, field)))
                first = last + 1;
            continue;
        }
        const bool rising = trend == Trend::Rising;
        const auto value = [&](qlonglong p) { return probe(move, p, field); };
        // Positions at or above the bound's value: a suffix when rising.
        if (r.op != Requirement::Op::AtMost) {
            if (rising)
                first = firstTrue(first, last, [&](qlonglong p) { return value(p) >= r.value; });
            else
                last = firstTrue(first, last, [&](qlonglong p) { return value(p) < r.value; }) - 1;
        }
        if (first > last)
            return;
        if (r.op != Requirement::Op::AtLeast) {
            if (rising)
                last = firstTrue(first, last, [&](qlonglong p) { return value(p) > r.value; }) - 1;
            else
                first = firstTrue(first, last, [&](qlonglong p) { return value(p) <= r.value; });
        }
    }
}

} // namespace designer
