#include "goal/search.h"

#include "designer/scratch.h"
#include "goal/properties.h"
#include "script/design.h"
#include "workers/workerpool.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <climits>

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

constexpr qlonglong lowest = LLONG_MIN;

} // namespace

GoalSpace makeGoalSpace(const Goal& goal, const QString& settingsPath, QChar separator,
                        const std::optional<QString>& fromDesign) {
    GoalSpace space;
    space.goal = goal;
    space.separator = separator;
    Started started(settingsPath, separator);
    space.startup = started.form.snapshot();
    if (fromDesign)
        runDesign(started.form, *fromDesign);
    TFormDesigner& f = started.form;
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

bool better(const Goal& goal, const Candidate& a, const Candidate& b) {
    if (a.values[0] != b.values[0])
        return goal.objectives[0].maximise ? a.values[0] > b.values[0] : a.values[0] < b.values[0];
    return a.key < b.key;
}

namespace {

// Whether a is at least as good as b in both objectives of a front.
bool noWorse(const Goal& goal, const Candidate& a, const Candidate& b) {
    for (std::size_t i = 0; i < 2; ++i) {
        const bool worse =
            goal.objectives[i].maximise ? a.values[i] < b.values[i] : a.values[i] > b.values[i];
        if (worse)
            return false;
    }
    return true;
}

// Adds a candidate to a front: it stays out when a member is no worse in both objectives
// and either better in one or equal with a smaller key; it removes the members it beats so.
void addToFront(const Goal& goal, std::vector<Candidate>& front, Candidate&& c) {
    for (const Candidate& member : front)
        if (noWorse(goal, member, c) && (member.values != c.values || member.key < c.key))
            return;
    std::erase_if(front, [&](const Candidate& member) { return noWorse(goal, c, member); });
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
    std::vector<bool> keySet;
    bool trailingNoOp = true;

    // Per chunk
    ChunkResult result;
    std::optional<Candidate> bound;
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
        if (bound && (!best || better(goal, *bound, *best)))
            best = &*bound;
        return best;
    }

    // Whether a subtree whose keys start with what is set so far can hold a key below
    // `than`.
    bool mayHoldSmallerKey(const std::vector<qlonglong>& than) const {
        for (std::size_t i = 0; i < key.size(); ++i) {
            if (!keySet[i] || key[i] < than[i])
                return true;
            if (key[i] > than[i])
                return false;
        }
        return false;
    }

    // Whether nothing below the node the designer shows can beat the best found, when the
    // next varied control is `next`.
    bool boundedOut(std::size_t level, int next) {
        if (goal.pareto())
            return false;
        const Candidate* best = incumbent();
        if (!best)
            return false;
        const Objective& o = goal.objectives[0];
        std::optional<Real> limit;
        if (next >= settledFrom(o.field)) {
            limit = read(*objectiveFields[0]);
        } else if (space.useProperties && worsensBelow(level)) {
            limit = read(*objectiveFields[0]);
        } else if (space.useProperties && !o.maximise && o.field == u"massTotal" &&
                   next >= settledFrom(u"massBody") && noNegativeBarrels()) {
            limit = read(form.massBody);
        }
        if (!limit)
            return false;
        const Real v = *limit;
        const Real b = best->values[0];
        if (o.maximise ? v < b : v > b)
            return true;
        return v == b && !mayHoldSmallerKey(best->key);
    }

    // Whether every candidate below the node is no better than the node itself: each
    // varied control from `level` on is a support module that moves the objective only the
    // wrong way within its prefix (a position past the prefix gives a state of the prefix),
    // each stands at the lowest position it will be moved to, and every other line after
    // it holds its start-up position, which nothing moves.
    bool worsensBelow(std::size_t level) {
        const Objective& o = goal.objectives[0];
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

    void visit(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state) {
        if (!apply(level, position, state))
            return;
        const std::size_t k = 1 + static_cast<std::size_t>(space.levelVary[level]);
        key[k] = position;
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
        const std::size_t k = 1 + static_cast<std::size_t>(space.levelVary[level]);
        if (upwards) {
            for (qlonglong p = first; p <= last; ++p) {
                if (!apply(level, p, state))
                    continue;
                key[k] = p;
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
            key[k] = p;
            if (auto c = leaf()) {
                bestValue = c->values[0];
                record(std::move(*c));
            }
        }
    }

    ChunkResult run(const Chunk& part, const std::optional<Candidate>& best, Deadline until,
                    const std::atomic<bool>* stop) {
        result = {};
        bound = best;
        deadline = until;
        cancel = stop;
        chunk = part;
        key.assign(1 + goal.varies.size(), 0);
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

std::vector<Chunk> GoalWorker::chunks(int perChunk) {
    Impl& w = *impl_;
    std::vector<Chunk> list;
    for (const int body : w.space.bodies) {
        w.form.restore(w.startup);
        w.form.userSelectBody(body);
        if (w.space.levelControl.empty()) {
            list.push_back({body, 0, 0});
            continue;
        }
        w.fixedLines(-1, w.space.levelControl[0]);
        const auto [a, b] = w.range(0);
        for (qlonglong p = a; p <= b; p += perChunk)
            list.push_back({body, p, std::min(b, p + perChunk - 1)});
    }
    return list;
}

ChunkResult GoalWorker::search(const Chunk& chunk, const std::optional<Candidate>& bound,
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
// that the workers stay busy, up to largestWave. A front has no bound to pass on and runs in
// waves of largestWave. Between two waves the pool runs the batches that other work (the
// window's army) submitted meanwhile, so a long search holds them back by one wave at most.
// The waves are the same under any number of workers, and so are the bound each chunk gets
// and the runs of the handlers.
constexpr std::size_t firstWave = 2;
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
    // body type), so a worker plans them.
    const auto planned = pool.submit<std::vector<Chunk>>(
                                 start, 1,
                                 [&space](ScratchDesigner& scratch, std::size_t) {
                                     return GoalWorker(space, scratch).chunks();
                                 },
                                 {}, nullptr, cancel)
                             .wait();
    if (!planned) {
        result.proven = false;
        return result;
    }
    const std::vector<Chunk>& chunks = planned->front();
    if (control)
        control->chunksTotal = chunks.size();

    ChunkResult combined;
    std::size_t done = 0;
    bool stopped = false;
    std::size_t from = 0;
    std::size_t wave = space.goal.pareto() ? largestWave : firstWave;
    const std::uint64_t budget =
        control ? control->runBudget : std::numeric_limits<std::uint64_t>::max();
    while (from < chunks.size() && !stopped && Clock::now() <= deadline &&
           combined.evaluated < budget) {
        const std::size_t count = std::min(wave, chunks.size() - from);
        std::optional<Candidate> bound;
        if (!space.goal.pareto() && !combined.found.empty())
            bound = combined.found[0];
        const auto parts =
            pool.submit<ChunkResult>(
                    start, count,
                    [&space, &chunks, from, bound, deadline, control,
                     cancel](ScratchDesigner& scratch, std::size_t i) {
                        ChunkResult part;
                        if (Clock::now() > deadline) {
                            part.complete = false;
                            return part;
                        }
                        GoalWorker worker(space, scratch);
                        part = worker.search(chunks[from + i], bound, deadline, cancel);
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
        from += count;
        if (!combined.found.empty())
            wave = std::min(2 * wave, largestWave);
    }

    result.found = std::move(combined.found);
    if (space.goal.pareto())
        std::sort(result.found.begin(), result.found.end(),
                  [&](const Candidate& x, const Candidate& y) {
                      if (x.values[0] != y.values[0])
                          return x.values[0] < y.values[0];
                      return x.key < y.key;
                  });
    result.evaluated = combined.evaluated;
    result.chunksDone = done;
    result.chunksTotal = chunks.size();
    result.proven = done == chunks.size();
    if (control)
        control->chunksDone = done;
    return result;
}

BlockingRequirement findBlockingRequirement(const GoalSpace& base, int threads, Deadline deadline,
                                            SearchControl* control) {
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
            const SearchResult result = searchGoal(space, threads, deadline, control);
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
