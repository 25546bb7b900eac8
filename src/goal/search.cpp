#include "goal/search.h"

#include "designer/scratch.h"
#include "goal/properties.h"
#include "script/design.h"
#include "workers/workerpool.h"

#include <QFile>
#include <algorithm>
#include <atomic>

namespace designer {

namespace {

// A designer nobody sees, started from the settings file.
struct Started {
    explicit Started(const QString& settingsPath, QChar separator)
        : form(silent, silent, separator) {
        form.setSettingsPath(settingsPath);
        form.create();
    }
    SilentReporter silent;
    TFormDesigner form;
};

// The deadline or a cancel ended the search of a chunk.
struct Interrupted {};
// A probe of a property found a state it does not describe (an error, a text that is no
// number): the level is searched position by position instead.
struct Fallback {};

} // namespace

GoalSpace makeGoalSpace(const Goal& goal, const TFormDesigner::Snapshot& startup, QChar separator,
                        const std::optional<QString>& fromDesign) {
    GoalSpace space;
    space.goal = goal;
    space.separator = separator;
    space.startup = startup;
    ScratchDesigner scratch(separator);
    TFormDesigner& f = scratch.restore(DesignerState{startup, separator});
    if (fromDesign)
        runDesign(f, *fromDesign);
    space.startBody = f.BodyType();
    for (const GoalControl& control : goalControls()) {
        const QLatin1StringView name(control.name);
        if (control.typed) {
            space.positions.push_back(0);
            space.texts.push_back(f.findTextField(name)->text());
        } else {
            space.positions.push_back(f.findSlider(name)->position());
            space.texts.push_back({});
        }
    }
    space.bodies = goal.bodies.empty() ? std::vector<int>{space.startBody} : goal.bodies;
    std::sort(space.bodies.begin(), space.bodies.end());
    for (std::size_t c = 0; c < goalControls().size(); ++c)
        for (std::size_t v = 0; v < goal.varies.size(); ++v)
            if (goal.varies[v].control == static_cast<int>(c)) {
                space.levelControl.push_back(static_cast<int>(c));
                space.levelVary.push_back(static_cast<int>(v));
            }
    return space;
}

GoalSpace makeGoalSpace(const Goal& goal, const QString& settingsPath, QChar separator,
                        const std::optional<QString>& fromDesign) {
    const Started started(settingsPath, separator);
    return makeGoalSpace(goal, started.form.snapshot(), separator, fromDesign);
}

QStringList candidateLines(const GoalSpace& space, const std::vector<qlonglong>& key) {
    QStringList lines{QStringLiteral("select %1").arg(key[0])};
    for (std::size_t c = 0; c < goalControls().size(); ++c) {
        const GoalControl& control = goalControls()[c];
        const QString name = QString::fromLatin1(control.name);
        std::optional<qlonglong> varied;
        for (std::size_t l = 0; l < space.levelControl.size(); ++l)
            if (space.levelControl[l] == static_cast<int>(c))
                varied = key[1 + space.levelVary[l]];
        if (control.typed)
            lines << QStringLiteral("edit %1 %2")
                         .arg(name, varied ? QString::number(*varied) : space.texts[c]);
        else
            lines << QStringLiteral("slide %1 %2")
                         .arg(name)
                         .arg(varied ? *varied : space.positions[c]);
    }
    return lines;
}

bool tieBefore(const Candidate& a, const Candidate& b) {
    if (a.key[0] != b.key[0])
        return a.key[0] < b.key[0];
    if (a.standing != b.standing)
        return a.standing < b.standing;
    return a.key < b.key;
}

bool better(const Goal& goal, const Candidate& a, const Candidate& b) {
    if (a.values[0] != b.values[0])
        return goal.objectives[0].maximise ? a.values[0] > b.values[0] : a.values[0] < b.values[0];
    return tieBefore(a, b);
}

namespace {

// Whether values a are at least as good as values b in both objectives of a front.
bool noWorse(const Goal& goal, const std::vector<Real>& a, const std::vector<Real>& b) {
    for (std::size_t i = 0; i < 2; ++i) {
        const bool worse = goal.objectives[i].maximise ? a[i] < b[i] : a[i] > b[i];
        if (worse)
            return false;
    }
    return true;
}

// Adds a candidate to a front: it stays out when a member is no worse in both objectives
// and either better in one or equal and before it in the tie order; it removes the members
// it beats so.
void addToFront(const Goal& goal, std::vector<Candidate>& front, Candidate&& c) {
    for (const Candidate& member : front)
        if (noWorse(goal, member.values, c.values) &&
            (member.values != c.values || tieBefore(member, c)))
            return;
    std::erase_if(front,
                  [&](const Candidate& member) { return noWorse(goal, c.values, member.values); });
    front.push_back(std::move(c));
}

} // namespace

void combine(const Goal& goal, ChunkResult& into, ChunkResult&& part) {
    into.evaluated += part.evaluated;
    into.complete = into.complete && part.complete;
    for (Candidate& c : part.found) {
        if (goal.pareto()) {
            addToFront(goal, into.found, std::move(c));
        } else if (into.found.empty() || better(goal, c, into.found[0])) {
            into.found.assign(1, std::move(c));
        }
    }
}

// ---- One worker --------------------------------------------------------------------------

class GoalWorker::Impl {
public:
    // Works on the given scratch designer, or on one of its own when none is given.
    Impl(const GoalSpace& s, ScratchDesigner* given)
        : space(s), goal(s.goal),
          owned(given ? nullptr : std::make_unique<ScratchDesigner>(s.separator)),
          silent(given ? given->reporter() : owned->reporter()),
          form(given ? given->form() : owned->form()), startup(s.startup) {
        form.setDecimalSeparator(s.separator);
        // Texts of its own: workers on other threads share no counted text, whose counts
        // every restore would otherwise move on both processors' caches.
        for (QString& text : startup.texts)
            text = QString(text.constData(), text.size());
        startup.speedCaption =
            QString(startup.speedCaption.constData(), startup.speedCaption.size());
        form.restore(startup);
        for (const Requirement& r : goal.requirements)
            requirementFields.push_back(form.findTextField(r.field));
        for (const Objective& o : goal.objectives)
            objectiveFields.push_back(form.findTextField(o.field));
        for (const GoalControl& control : goalControls()) {
            const QLatin1StringView name(control.name);
            sliders.push_back(control.typed ? nullptr : form.findSlider(name));
            fields.push_back(control.typed ? form.findTextField(name) : nullptr);
        }
        const std::size_t levels = space.levelControl.size();
        nodes.resize(levels);
        varied.assign(goalControls().size(), false);
        for (const int c : space.levelControl)
            varied[c] = true;
        trailingNoOp = true;
        // Whether the lines after the last varied control leave the state alone: each
        // control there holds its start-up position, which nothing before it moves.
        const int last = levels ? space.levelControl.back() : -1;
        for (std::size_t c = static_cast<std::size_t>(last + 1); c < goalControls().size(); ++c)
            if (!isStartup(static_cast<int>(c)))
                trailingNoOp = false;
    }

    const GoalSpace& space;
    const Goal& goal;
    std::unique_ptr<ScratchDesigner> owned;
    SilentReporter& silent;
    TFormDesigner& form;
    TFormDesigner::Snapshot startup; // the space's, with texts of this worker's own
    std::vector<TextField*> requirementFields;
    std::vector<TextField*> objectiveFields;
    // Each control of goalControls(): its slider, or its field for a barrel count.
    std::vector<Slider*> sliders;
    std::vector<TextField*> fields;
    std::vector<bool> varied;                   // for each control
    std::vector<TFormDesigner::Snapshot> nodes; // the state after each level
    std::vector<qlonglong> key;
    std::vector<qlonglong> standing; // for each vary line, where its control stands
    std::vector<bool> keySet;        // for the key's components, and so the standing ones
    bool trailingNoOp = true;

    // Per chunk
    ChunkResult result;
    const std::vector<Candidate>* bound = nullptr;
    Deadline deadline;
    const std::atomic<bool>* cancel = nullptr;
    Chunk chunk;

    bool isStartup(int c) const {
        const GoalControl& control = goalControls()[c];
        const QLatin1StringView name(control.name);
        if (control.typed)
            return space.texts[c] == startupText(name);
        return space.positions[c] == startupPosition(name);
    }
    QString startupText(QLatin1StringView name) const {
        const std::vector<TextField*>& all = form.textFields();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (QLatin1StringView(all[i]->name()) == name)
                return startup.texts[i];
        return {};
    }
    int startupPosition(QLatin1StringView name) const {
        const std::vector<Slider*>& all = form.sliders();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (QLatin1StringView(all[i]->name()) == name)
                return startup.sliders[i].position;
        return 0;
    }

    // ---- The user's actions --------------------------------------------------------

    void move(int c, qlonglong position) {
        if (TextField* field = fields[c]) {
            const QString text = QString::number(position);
            if (field->text() != text)
                form.userEdit(*field, text);
            return;
        }
        form.userSlide(*sliders[c], static_cast<int>(position));
    }

    void moveToStart(int c) {
        if (TextField* field = fields[c]) {
            if (field->text() != space.texts[c])
                form.userEdit(*field, space.texts[c]);
            return;
        }
        form.userSlide(*sliders[c], space.positions[c]);
    }

    // The starting state's lines of the controls after `after` and before `before`.
    void fixedLines(int after, int before) {
        for (int c = after + 1; c < before; ++c)
            moveToStart(c);
    }

    int nextControl(std::size_t level) const {
        return level + 1 < space.levelControl.size() ? space.levelControl[level + 1]
                                                     : static_cast<int>(goalControls().size());
    }

    void tick() {
        if ((++result.evaluated & 255) != 0)
            return;
        if (std::chrono::steady_clock::now() > deadline ||
            (cancel && cancel->load(std::memory_order_relaxed)))
            throw Interrupted{};
    }

    // Moves the level's control to the position from the state, with the fixed lines after
    // it; false when the window would show an error.
    bool apply(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state) {
        form.restore(state);
        silent.clear();
        const int c = space.levelControl[level];
        move(c, position);
        fixedLines(c, nextControl(level));
        tick();
        return silent.errors.isEmpty();
    }

    std::optional<Real> read(const TextField& field) const {
        try {
            return readReal(field.text(), space.separator);
        } catch (const DesignerError&) {
            return std::nullopt;
        }
    }

    // ---- Evaluation ----------------------------------------------------------------

    // The candidate the designer shows now, when it meets every requirement.
    std::optional<Candidate> leaf() {
        for (std::size_t i = 0; i < goal.requirements.size(); ++i) {
            const auto v = read(*requirementFields[i]);
            if (!v || !goal.requirements[i].met(*v))
                return std::nullopt;
        }
        Candidate c;
        for (const TextField* field : objectiveFields) {
            const auto v = read(*field);
            if (!v)
                return std::nullopt;
            c.values.push_back(*v);
        }
        c.key = key;
        c.standing = standing;
        return c;
    }

    void record(Candidate&& c) {
        if (goal.pareto()) {
            addToFront(goal, result.found, std::move(c));
            return;
        }
        if (result.found.empty() || better(goal, c, result.found[0]))
            result.found.assign(1, std::move(c));
    }

    const Candidate* incumbent() const {
        const Candidate* best = result.found.empty() ? nullptr : &result.found[0];
        for (const Candidate& c : *bound)
            if (!best || better(goal, c, *best))
                best = &c;
        return best;
    }

    // Sets the level's components of the key: the position asked and the one its control
    // stands at now, where it stays, as no line after it moves it.
    void place(std::size_t level, qlonglong position) {
        const std::size_t v = static_cast<std::size_t>(space.levelVary[level]);
        key[1 + v] = position;
        const Slider* slider = sliders[space.levelControl[level]];
        standing[v] = slider ? slider->position() : position;
    }

    // A level whose positions from `lowest` on are all that is left below the node, each
    // standing where it is moved: its vary line's index and that position.
    using Within = std::optional<std::pair<std::size_t, qlonglong>>;

    // Whether a candidate below the node can come before `than` in the tie order: the body
    // type and the components set so far are every such candidate's; the others can be
    // anything, or at least `within`'s position.
    bool mayWinTie(const Candidate& than, Within within = std::nullopt) const {
        if (key[0] != than.key[0])
            return key[0] < than.key[0];
        // Below, above, or equal to `theirs` at the least: a candidate that is equal there
        // is decided by the components after it, one that is larger by none of them.
        const auto compare = [&](std::size_t v, qlonglong mine, qlonglong theirs) {
            qlonglong least = 0;
            if (within && within->first == v)
                least = within->second;
            else if (keySet[1 + v])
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
    // have, when the next varied control is `next` and the rules give one: the objective's
    // value when it is settled or when every control left only worsens it, the hull's mass
    // for a minimised total mass.
    std::optional<Real> bestBelow(std::size_t level, int next, std::size_t i) {
        const Objective& o = goal.objectives[i];
        if (next >= settledFrom(o.field) || (space.useProperties && worsensBelow(level, o)))
            return read(*objectiveFields[i]);
        if (space.useProperties && !o.maximise && o.field == u"massTotal" &&
            next >= settledFrom(u"massBody") && noNegativeBarrels())
            return read(form.massBody);
        return std::nullopt;
    }

    // Whether no candidate whose values are at best `corner` in each objective can enter the
    // front: a member found so far is no worse in both and either better in one, or equal and
    // before every such candidate in the tie order.
    bool cornerOut(const std::vector<Real>& corner, Within within = std::nullopt) const {
        for (const std::vector<Candidate>* list : {&result.found, bound})
            for (const Candidate& member : *list)
                if (noWorse(goal, member.values, corner) &&
                    (member.values != corner || !mayWinTie(member, within)))
                    return true;
        return false;
    }

    // Whether nothing below the node the designer shows can beat the best found, or enter
    // the front found, when the next varied control is `next`.
    bool boundedOut(std::size_t level, int next) {
        if (goal.pareto()) {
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
        if (goal.objectives[0].maximise ? v < b : v > b)
            return true;
        return v == b && !mayWinTie(*best);
    }

    // Whether every candidate below the node is no better in the objective than the node
    // itself: each varied control from `level` on is a support module that moves the
    // objective only the wrong way within its prefix (a position past the prefix gives a
    // state of the prefix), each stands at the lowest position it will be moved to, and every
    // other line after it holds its start-up position, which nothing moves.
    bool worsensBelow(std::size_t level, const Objective& o) {
        const Trend worse = o.maximise ? Trend::Falling : Trend::Rising;
        for (std::size_t l = level; l < space.levelControl.size(); ++l) {
            const int c = space.levelControl[l];
            const LevelProperties props = levelProperties(form, c);
            const Trend t = props.trend(o.field);
            if (!props.collapse || (t != worse && t != Trend::Flat))
                return false;
            const Slider& slider = *sliders[c];
            const Vary& vary = goal.varies[space.levelVary[l]];
            const qlonglong lowest =
                vary.from ? std::max<qlonglong>(*vary.from, slider.min()) : slider.min();
            if (slider.position() > lowest)
                return false;
        }
        for (int c = space.levelControl[level] + 1; c < static_cast<int>(goalControls().size());
             ++c)
            if (!varied[c] && !isStartup(c))
                return false;
        return true;
    }

    bool noNegativeBarrels() {
        for (const int c :
             {goalControlIndex(u"barrelGunCount"), goalControlIndex(u"barrelRocketCount")}) {
            try {
                if (readInt(form.findTextField(QLatin1StringView(goalControls()[c].name))->text()) <
                    0)
                    return false;
            } catch (const DesignerError&) {
                return false;
            }
            if (space.texts[c] != startupText(QLatin1StringView(goalControls()[c].name))) {
                try {
                    if (readInt(space.texts[c]) < 0)
                        return false;
                } catch (const DesignerError&) {
                    return false;
                }
            }
            for (std::size_t l = 0; l < space.levelControl.size(); ++l)
                if (space.levelControl[l] == c && goal.varies[space.levelVary[l]].from < 0)
                    return false;
        }
        return true;
    }

    // Whether a requirement that is settled at the node fails there.
    bool settledFails(int next) {
        for (std::size_t i = 0; i < goal.requirements.size(); ++i) {
            if (next < settledFrom(goal.requirements[i].field))
                continue;
            const auto v = read(*requirementFields[i]);
            if (!v || !goal.requirements[i].met(*v))
                return true;
        }
        return false;
    }

    // ---- The tree ------------------------------------------------------------------

    void node(std::size_t level) {
        // The designer shows the state after `level - 1` (and its fixed lines).
        if (level == space.levelControl.size()) {
            if (auto c = leaf())
                record(std::move(*c));
            return;
        }
        const int next = space.levelControl[level];
        if (settledFails(next) || boundedOut(level, next))
            return;
        nodes[level] = form.snapshot();
        searchLevel(level, nodes[level]);
    }

    // Moves the level's control and searches below. values, when given, gets the
    // objectives' values of the node (none when the node shows an error or no number).
    void visit(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state,
               std::optional<std::vector<Real>>* values = nullptr) {
        if (!apply(level, position, state))
            return;
        if (values) {
            std::vector<Real> shown;
            for (const TextField* field : objectiveFields) {
                const auto v = read(*field);
                if (!v)
                    break;
                shown.push_back(*v);
            }
            if (shown.size() == objectiveFields.size())
                *values = std::move(shown);
        }
        const std::size_t k = 1 + static_cast<std::size_t>(space.levelVary[level]);
        place(level, position);
        keySet[k] = true;
        node(level + 1);
        keySet[k] = false;
    }

    // The searched range of a level from the state: the slider's range with the vary
    // line's bounds clamped into it, or a barrel count's FROM to TO.
    std::pair<qlonglong, qlonglong> range(std::size_t level) const {
        const int c = space.levelControl[level];
        const Vary& vary = goal.varies[space.levelVary[level]];
        if (goalControls()[c].typed)
            return {*vary.from, *vary.to};
        const Slider& slider = *sliders[c];
        const qlonglong lo = slider.min();
        const qlonglong hi = std::max(slider.max(), slider.min());
        if (!vary.from)
            return {lo, hi};
        return {std::clamp(*vary.from, lo, hi), std::clamp(*vary.to, lo, hi)};
    }

    bool stays(std::size_t level, qlonglong p, const TFormDesigner::Snapshot& state) {
        if (!apply(level, p, state))
            throw Fallback{};
        return sliders[space.levelControl[level]]->position() == p;
    }

    // The first position of [a, b] where pred holds, b + 1 when none; pred false then true.
    template <typename Pred> static qlonglong firstTrue(qlonglong a, qlonglong b, Pred pred) {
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

    Real probe(std::size_t level, qlonglong p, const TFormDesigner::Snapshot& state,
               const TextField& field) {
        if (!apply(level, p, state))
            throw Fallback{};
        const auto v = read(field);
        if (!v)
            throw Fallback{};
        return *v;
    }

    void searchLevel(std::size_t level, const TFormDesigner::Snapshot& state) {
        form.restore(state);
        auto [a, b] = range(level);
        const qlonglong lo = a;
        if (level == 0) {
            a = std::max(a, chunk.from);
            b = std::min(b, chunk.to);
        }
        if (a > b)
            return;
        const int c = space.levelControl[level];
        const LevelProperties props =
            space.useProperties ? levelProperties(form, c) : LevelProperties{};
        if (!props.collapse) {
            for (qlonglong p = a; p <= b; ++p)
                visit(level, p, state);
            return;
        }
        qlonglong first = a;
        qlonglong last = b;
        qlonglong moved = b + 1;
        try {
            // Past the prefix where the control stays, every position leads to the state
            // of the first one there.
            moved = firstTrue(a, b, [&](qlonglong p) { return !stays(level, p, state); });
            if (moved == a && a > lo && !stays(level, a - 1, state))
                return; // an earlier chunk holds that state with a smaller key
            last = moved - 1;
            narrow(level, state, props, first, last);
        } catch (const Fallback&) {
            for (qlonglong p = a; p <= b; ++p)
                visit(level, p, state);
            return;
        }
        if (first <= last)
            searchPrefix(level, state, props, first, last);
        if (moved <= b)
            visit(level, moved, state);
    }

    // Whether a field's value after the level's move is the value of every candidate below:
    // settled by the next varied control, or the last level with nothing after it.
    bool final(std::size_t level, QStringView field) const {
        const int c = space.levelControl[level];
        if (c + 1 >= settledFrom(field))
            return true;
        return level + 1 == space.levelControl.size() && trailingNoOp;
    }

    // Narrows [first, last] of a prefix to the positions that can meet the requirements
    // whose fields move monotonically and are final at this level.
    void narrow(std::size_t level, const TFormDesigner::Snapshot& state,
                const LevelProperties& props, qlonglong& first, qlonglong& last) {
        for (std::size_t i = 0; i < goal.requirements.size() && first <= last; ++i) {
            const Requirement& r = goal.requirements[i];
            const Trend trend = props.trend(r.field);
            if (trend == Trend::Unknown || !final(level, r.field))
                continue;
            const TextField& field = *requirementFields[i];
            if (trend == Trend::Flat) {
                if (!r.met(probe(level, first, state, field)))
                    first = last + 1;
                continue;
            }
            const bool rising = trend == Trend::Rising;
            const auto value = [&](qlonglong p) { return probe(level, p, state, field); };
            // Positions at or above the bound's value: a suffix when rising.
            if (r.op != Requirement::Op::AtMost) {
                if (rising)
                    first =
                        firstTrue(first, last, [&](qlonglong p) { return value(p) >= r.value; });
                else
                    last =
                        firstTrue(first, last, [&](qlonglong p) { return value(p) < r.value; }) - 1;
            }
            if (first > last)
                return;
            if (r.op != Requirement::Op::AtLeast) {
                if (rising)
                    last =
                        firstTrue(first, last, [&](qlonglong p) { return value(p) > r.value; }) - 1;
                else
                    first =
                        firstTrue(first, last, [&](qlonglong p) { return value(p) <= r.value; });
            }
        }
    }

    // The positions of a prefix: from the best end when the objective moves monotonically
    // and is final here, otherwise each one.
    void searchPrefix(std::size_t level, const TFormDesigner::Snapshot& state,
                      const LevelProperties& props, qlonglong first, qlonglong last) {
        if (goal.pareto()) {
            frontPrefix(level, state, props, first, last);
            return;
        }
        const bool lastLevel = level + 1 == space.levelControl.size();
        const Trend trend =
            goal.pareto() || !lastLevel ? Trend::Unknown : props.trend(goal.objectives[0].field);
        if (trend == Trend::Unknown || !final(level, goal.objectives[0].field)) {
            for (qlonglong p = first; p <= last; ++p)
                visit(level, p, state);
            return;
        }
        const bool maximise = goal.objectives[0].maximise;
        // Upwards when the smallest positions are the best, so the first that meets the
        // requirements wins; downwards otherwise, on to the smallest position of the best
        // value.
        const bool upwards = trend == Trend::Flat || (trend == Trend::Rising) != maximise;
        if (upwards) {
            for (qlonglong p = first; p <= last; ++p) {
                if (!apply(level, p, state))
                    continue;
                place(level, p);
                if (auto c = leaf()) {
                    record(std::move(*c));
                    return;
                }
            }
            return;
        }
        std::optional<Real> bestValue;
        for (qlonglong p = last; p >= first; --p) {
            if (!apply(level, p, state))
                continue;
            const auto v = read(*objectiveFields[0]);
            if (bestValue && v && *v != *bestValue)
                return;
            place(level, p);
            if (auto c = leaf()) {
                bestValue = c->values[0];
                record(std::move(*c));
            }
        }
    }

    // A front over a prefix where both objectives move monotonically and are final at the
    // level: the values at the two ends of a part of the prefix bound every position between
    // them (the best corner), and a part whose corner the front found so far keeps out is
    // skipped; otherwise its middle is searched, then each half in turn.
    void frontPrefix(std::size_t level, const TFormDesigner::Snapshot& state,
                     const LevelProperties& props, qlonglong first, qlonglong last) {
        std::vector<Trend> trends;
        for (const Objective& o : goal.objectives) {
            const Trend t = props.trend(o.field);
            if (t == Trend::Unknown || !final(level, o.field)) {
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

    // The positions strictly between a and b of a prefix, whose ends are searched and show
    // the objectives' values va and vb.
    void between(std::size_t level, const TFormDesigner::Snapshot& state,
                 const std::vector<Trend>& trends, qlonglong a,
                 const std::optional<std::vector<Real>>& va, qlonglong b,
                 const std::optional<std::vector<Real>>& vb) {
        if (b - a <= 1)
            return;
        if (va && vb) {
            std::vector<Real> corner;
            for (std::size_t i = 0; i < trends.size(); ++i) {
                const bool rising = trends[i] == Trend::Rising;
                corner.push_back(rising == goal.objectives[i].maximise ? (*vb)[i] : (*va)[i]);
            }
            const std::size_t v = static_cast<std::size_t>(space.levelVary[level]);
            if (cornerOut(corner, std::make_pair(v, a + 1)))
                return;
        }
        const qlonglong mid = a + (b - a) / 2;
        std::optional<std::vector<Real>> vm;
        visit(level, mid, state, &vm);
        between(level, state, trends, a, va, mid, vm);
        between(level, state, trends, mid, vm, b, vb);
    }

    ChunkResult run(const Chunk& part, const std::vector<Candidate>& best, Deadline until,
                    const std::atomic<bool>* stop) {
        result = {};
        bound = &best;
        deadline = until;
        cancel = stop;
        chunk = part;
        key.assign(1 + goal.varies.size(), 0);
        standing.assign(goal.varies.size(), 0);
        keySet.assign(key.size(), false);
        key[0] = part.body;
        keySet[0] = true;
        try {
            form.restore(startup);
            silent.clear();
            form.userSelectBody(part.body);
            fixedLines(-1, space.levelControl.empty() ? static_cast<int>(goalControls().size())
                                                      : space.levelControl[0]);
            tick();
            if (silent.errors.isEmpty())
                node(0);
        } catch (const Interrupted&) {
            result.complete = false;
        }
        return std::move(result);
    }
};

GoalWorker::GoalWorker(const GoalSpace& space) : impl_(std::make_unique<Impl>(space, nullptr)) {}
GoalWorker::GoalWorker(const GoalSpace& space, ScratchDesigner& scratch)
    : impl_(std::make_unique<Impl>(space, &scratch)) {}
GoalWorker::~GoalWorker() = default;

TFormDesigner& GoalWorker::form() {
    return impl_->form;
}

Chunk ChunkPlan::operator[](std::size_t index) const {
    for (const Body& part : bodies_) {
        if (index - part.first >= part.count)
            continue;
        const qlonglong from = part.from + static_cast<qlonglong>(index - part.first) * perChunk_;
        return {part.body, from, part.to - from < perChunk_ ? part.to : from + perChunk_ - 1};
    }
    return {};
}

std::optional<ChunkPlan> GoalWorker::plan(int perChunk, Deadline deadline,
                                          const std::atomic<bool>* cancel) {
    Impl& w = *impl_;
    ChunkPlan plan;
    plan.perChunk_ = std::max(perChunk, 1);
    for (const int body : w.space.bodies) {
        if (std::chrono::steady_clock::now() > deadline ||
            (cancel && cancel->load(std::memory_order_relaxed)))
            return std::nullopt;
        ChunkPlan::Body part{body, 0, 0, plan.total_, 1};
        if (!w.space.levelControl.empty()) {
            w.form.restore(w.startup);
            w.form.userSelectBody(body);
            w.fixedLines(-1, w.space.levelControl[0]);
            const auto [a, b] = w.range(0);
            part.from = a;
            part.to = b;
            part.count = a > b ? 0 : static_cast<std::size_t>((b - a) / plan.perChunk_) + 1;
        }
        plan.total_ += part.count;
        plan.bodies_.push_back(part);
    }
    return plan;
}

ChunkResult GoalWorker::search(const Chunk& chunk, const std::vector<Candidate>& bound,
                               Deadline deadline, const std::atomic<bool>* cancel) {
    return impl_->run(chunk, bound, deadline, cancel);
}

TFormDesigner::Snapshot GoalWorker::replay(const std::vector<qlonglong>& key) {
    Impl& w = *impl_;
    w.form.restore(w.startup);
    w.form.userSelectBody(static_cast<int>(key[0]));
    for (std::size_t c = 0; c < goalControls().size(); ++c) {
        std::optional<qlonglong> varied;
        for (std::size_t l = 0; l < w.space.levelControl.size(); ++l)
            if (w.space.levelControl[l] == static_cast<int>(c))
                varied = key[1 + w.space.levelVary[l]];
        if (varied)
            w.move(static_cast<int>(c), *varied);
        else
            w.moveToStart(static_cast<int>(c));
    }
    return w.form.snapshot();
}

double GoalWorker::spaceSize() {
    Impl& w = *impl_;
    double total = 0;
    for (const int body : w.space.bodies) {
        w.form.restore(w.startup);
        w.form.userSelectBody(body);
        w.fixedLines(-1, w.space.levelControl.empty() ? static_cast<int>(goalControls().size())
                                                      : w.space.levelControl[0]);
        double product = 1;
        for (std::size_t l = 0; l < w.space.levelControl.size(); ++l) {
            const auto [a, b] = w.range(l);
            product *= static_cast<double>(b - a + 1);
            w.fixedLines(w.space.levelControl[l], w.nextControl(l));
        }
        total += product;
    }
    return total;
}

// ---- The whole search ------------------------------------------------------------------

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

} // namespace

SearchResult searchGoal(const GoalSpace& space, int threads, Deadline deadline,
                        SearchControl* control) {
    WorkerPool pool(static_cast<unsigned>(std::max(threads, 1)));
    return searchGoal(space, pool, deadline, control);
}

SearchResult searchGoal(const GoalSpace& space, WorkerPool& pool, Deadline deadline,
                        SearchControl* control) {
    using Clock = std::chrono::steady_clock;
    const auto start =
        std::make_shared<const DesignerState>(DesignerState{space.startup, space.separator});
    const std::atomic<bool>* cancel = control ? &control->cancel : nullptr;
    SearchResult result;
    if (control)
        control->chunksDone = 0;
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
        const auto parts =
            pool.submit<ChunkResult>(
                    start, count,
                    [&space, &chunks, &order, fromTop, from, bound, deadline, control,
                     cancel](ScratchDesigner& scratch, std::size_t i) {
                        ChunkResult part;
                        if (Clock::now() > deadline) {
                            part.complete = false;
                            return part;
                        }
                        GoalWorker worker(space, scratch);
                        part = worker.search(chunks[order(from + i, fromTop)], bound, deadline,
                                             cancel);
                        if (control && part.complete)
                            control->chunksDone.fetch_add(1, std::memory_order_relaxed);
                        return part;
                    },
                    {}, nullptr, cancel)
                .wait();
        if (!parts) // cancelled: the wave is dropped
            break;
        // In the order of the chunks, whichever worker ended first.
        for (const ChunkResult& part : *parts) {
            if (part.complete)
                ++done;
            else
                stopped = true;
            combine(space.goal, combined, ChunkResult(part));
        }
        if (space.goal.pareto() && from == 0 && parts->size() == 2)
            fromTop = keptOut(space.goal, (*parts)[1].found, (*parts)[0].found) >
                      keptOut(space.goal, (*parts)[0].found, (*parts)[1].found);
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

BlockingRequirement findBlockingRequirement(const GoalSpace& space, int threads, Deadline deadline,
                                            SearchControl* control) {
    WorkerPool pool(static_cast<unsigned>(std::max(threads, 1)));
    return findBlockingRequirement(space, pool, deadline, control);
}

BlockingRequirement findBlockingRequirement(const GoalSpace& base, WorkerPool& pool,
                                            Deadline deadline, SearchControl* control) {
    const Goal& goal = base.goal;
    BlockingRequirement found;
    for (std::size_t i = 0; i < goal.requirements.size(); ++i) {
        const Requirement& r = goal.requirements[i];
        std::vector<std::pair<bool, std::optional<Requirement::Op>>> searches;
        if (r.op == Requirement::Op::Equal)
            searches = {{true, Requirement::Op::AtMost}, {false, Requirement::Op::AtLeast}};
        else
            searches = {{r.op == Requirement::Op::AtLeast, std::nullopt}};
        std::optional<Real> closest;
        bool met = false;
        for (const auto& [maximise, side] : searches) {
            GoalSpace space = base;
            space.goal.requirements.assign(goal.requirements.begin(),
                                           goal.requirements.begin() + static_cast<long>(i));
            space.goal.objectives = {{r.field, maximise}};
            if (side) {
                Requirement bound = r;
                bound.op = *side;
                space.goal.requirements.push_back(bound);
            }
            const SearchResult result = searchGoal(space, pool, deadline, control);
            found.proven = found.proven && result.proven;
            if (control && control->cancel)
                return found;
            if (result.found.empty())
                continue;
            const Real v = result.found[0].values[0];
            if (r.met(v))
                met = true;
            if (!closest || std::fabs(v - r.value) < std::fabs(*closest - r.value))
                closest = v;
        }
        if (!met) {
            found.requirement = i;
            found.closest = closest;
            return found;
        }
    }
    found.requirement = goal.requirements.size();
    return found;
}

} // namespace designer
