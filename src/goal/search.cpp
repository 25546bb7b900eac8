/*
 * Prepares a goal's search space, cuts it into chunks, runs a chunk on one scratch designer, and
 * orders and merges what the chunks find. makeGoalSpace fixes the start-up snapshot, the starting
 * controls and the levels that everything after it reads. A GoalWorker owns one Replay and a Walk
 * on it; plan, spaceSize, replay and search all move that same designer, so each begins again from
 * start-up and relies on nothing the call before left. findBlockingRequirement runs ordinary
 * searches on altered copies of the space.
 */
#include "goal/search.h"

#include "designer/scratch.h"
#include "goal/bounds.h"
#include "goal/replay.h"
#include "goal/walk.h"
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
        // The path has to be in place before create() runs start-up.
        form.setSettingsPath(settingsPath);
        form.create();
    }
    // Must stay declared before form: members are initialised in declaration order, and form's
    // constructor is handed this reporter.
    SilentReporter silent;
    TFormDesigner form;
};

} // namespace

GoalSpace makeGoalSpace(const Goal& goal, const TFormDesigner::Snapshot& startup, QChar separator,
                        const std::optional<QString>& fromDesign) {
    GoalSpace space;
    space.goal = goal;
    space.separator = separator;
    space.startup = startup;
    ScratchDesigner scratch(separator);
    TFormDesigner& f = scratch.restore(DesignerState{startup, separator});
    // The design runs on the scratch designer only. space.startup stays the plain start-up, since
    // candidates are replayed from there; the design's effect reaches them through the positions
    // and texts read below.
    if (fromDesign)
        runDesign(f, *fromDesign);
    space.startBody = f.BodyType();
    for (const GoalControl& control : goalControls()) {
        const QLatin1StringView name(control.name);
        // Both vectors grow by one for each control, with a filler in the one that doesn't apply,
        // so an index into goalControls() is valid in either.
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
    // Controls are the outer loop so that levels come out in canonical order whatever the order of
    // the vary lines. With vary lines for controls 5 and then 2, levelControl is {2, 5} and
    // levelVary is {1, 0}.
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
        // Without an asked position the line repeats the starting state: a typed control its text
        // exactly as it stood, a slider its recorded position.
        const std::optional<qlonglong> asked = keyPosition(space, key, static_cast<int>(c));
        if (control.typed)
            lines << QStringLiteral("edit %1 %2")
                         .arg(name, asked ? QString::number(*asked) : space.texts[c]);
        else
            lines
                << QStringLiteral("slide %1 %2").arg(name).arg(asked ? *asked : space.positions[c]);
    }
    return lines;
}

bool tieBefore(const Candidate& a, const Candidate& b) {
    if (a.key[0] != b.key[0])
        return a.key[0] < b.key[0];
    if (a.standing != b.standing)
        return a.standing < b.standing;
    // The vectors compare lexicographically, so the first differing vary line decides. As this
    // last step covers the whole key, two candidates with different keys never tie, and the winner
    // doesn't hang on which was met first.
    return a.key < b.key;
}

bool better(const Goal& goal, const Candidate& a, const Candidate& b) {
    // Only the first objective counts, compared exactly with no tolerance; fronts are merged by
    // addToFront instead.
    if (a.values[0] != b.values[0])
        return goal.objectives[0].maximise ? a.values[0] > b.values[0] : a.values[0] < b.values[0];
    return tieBefore(a, b);
}

void combine(const Goal& goal, ChunkResult& into, ChunkResult&& part) {
    into.evaluated += part.evaluated;
    // One incomplete part makes the combined result incomplete for good.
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

// The replay of candidates on the worker's designer, and the walk of a chunk's tree on it.
class GoalWorker::Impl {
public:
    Impl(const GoalSpace& space, ScratchDesigner* given) : replay(space, given), walk(replay) {}
    // Must stay declared before walk, which is constructed from it and keeps a reference to it.
    Replay replay;
    Walk walk;
};

GoalWorker::GoalWorker(const GoalSpace& space) : impl_(std::make_unique<Impl>(space, nullptr)) {}
GoalWorker::GoalWorker(const GoalSpace& space, ScratchDesigner& scratch)
    : impl_(std::make_unique<Impl>(space, &scratch)) {}
// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
GoalWorker::~GoalWorker() = default;

TFormDesigner& GoalWorker::form() {
    return impl_->replay.form();
}

Chunk ChunkPlan::operator[](std::size_t index) const {
    for (const Body& part : bodies_) {
        // Parts are contiguous and in order, so index is never below part.first here and the
        // unsigned difference can't wrap. A body type with no chunks has count 0 and is passed
        // over.
        if (index - part.first >= part.count)
            continue;
        const qlonglong from = part.from + static_cast<qlonglong>(index - part.first) * perChunk_;
        // The last chunk may be short: positions 0 to 19 by 8 give 0-7, 8-15 and 16-19, as 19 - 16
        // is less than 8. An index past the end falls through to a default Chunk.
        return {part.body, from, part.to - from < perChunk_ ? part.to : from + perChunk_ - 1};
    }
    return {};
}

qlonglong ChunkPlan::positionsBefore(std::size_t index) const {
    qlonglong before = 0;
    for (const Body& part : bodies_) {
        // An empty range can have to well below from, and to - from + 1 would then take positions
        // away from the sum.
        if (part.count == 0)
            continue;
        if (index < part.first + part.count) {
            const qlonglong from =
                part.from + static_cast<qlonglong>(index - part.first) * perChunk_;
            return before + std::min(from, part.to + 1) - part.from;
        }
        before += part.to - part.from + 1;
    }
    return before;
}

std::optional<ChunkPlan> GoalWorker::plan(int perChunk, Deadline deadline,
                                          const std::atomic<bool>* cancel) {
    Replay& replay = impl_->replay;
    const GoalSpace& space = replay.space();
    ChunkPlan plan;
    plan.perChunk_ = std::max(perChunk, 1);
    for (const int body : space.bodies) {
        if (std::chrono::steady_clock::now() > deadline ||
            (cancel && cancel->load(std::memory_order_relaxed)))
            return std::nullopt;
        // With nothing varied this stands as it is: one chunk holding the single position 0.
        ChunkPlan::Body part{body, 0, 0, plan.total_, 1};
        if (!space.levelControl.empty()) {
            replay.start(body);
            // The controls before the first varied one run first, because the range is read from
            // the state shown.
            replay.fixedLines(-1, space.levelControl[0]);
            const auto [a, b] = replay.range(0);
            part.from = a;
            part.to = b;
            // Rounds up to cover the remainder: 0 to 19 by 8 is 19 / 8 + 1 = 3 chunks. An empty
            // range adds none, though its body type keeps an entry.
            part.count = a > b ? 0 : static_cast<std::size_t>((b - a) / plan.perChunk_) + 1;
        }
        plan.total_ += part.count;
        plan.bodies_.push_back(part);
    }
    return plan;
}

ChunkResult GoalWorker::search(const Chunk& chunk, const std::vector<Candidate>& bound,
                               Deadline deadline, const std::atomic<bool>* cancel,
                               const ChunkProgress& progress) {
    return impl_->walk.run(chunk, bound, deadline, cancel, progress);
}

TFormDesigner::Snapshot GoalWorker::replay(const std::vector<qlonglong>& key) {
    return impl_->replay.replay(key);
}

double GoalWorker::spaceSize() {
    Replay& replay = impl_->replay;
    const GoalSpace& space = replay.space();
    // A double, since the product of several ranges can outgrow an integer.
    double total = 0;
    for (const int body : space.bodies) {
        replay.start(body);
        replay.fixedLines(-1, space.levelControl.empty() ? static_cast<int>(goalControls().size())
                                                         : space.levelControl[0]);
        double product = 1;
        for (std::size_t l = 0; l < space.levelControl.size(); ++l) {
            const auto [a, b] = replay.range(l);
            product *= static_cast<double>(b - a + 1);
            // Runs just the fixed lines up to the next level. The varied control itself isn't
            // moved, so each body type gives one product of ranges, not a walk over every
            // combination.
            replay.fixedLines(space.levelControl[l], replay.nextControl(l));
        }
        total += product;
    }
    return total;
}

// ---- The whole search ------------------------------------------------------------------

SearchResult searchGoal(const GoalSpace& space, int threads, Deadline deadline,
                        SearchControl* control) {
    // Clamped before the cast, as a negative count would turn into a huge unsigned one.
    WorkerPool pool(static_cast<unsigned>(std::max(threads, 1)));
    return searchGoal(space, pool, deadline, control);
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
        // Each entry is a direction to push the field and, for "=", the side to keep it on. For "=
        // 10" one search takes the largest value up to 10 and the other the smallest from 10 up;
        // if they give 9.5 and 10.2, closest is 10.2.
        std::vector<std::pair<bool, std::optional<Requirement::Op>>> searches;
        if (r.op == Requirement::Op::Equal)
            searches = {{true, Requirement::Op::AtMost}, {false, Requirement::Op::AtLeast}};
        else
            searches = {{r.op == Requirement::Op::AtLeast, std::nullopt}};
        std::optional<Real> closest;
        bool met = false;
        for (const auto& [maximise, side] : searches) {
            // The copy keeps the requirements before i and makes r's field the only objective. r
            // itself isn't imposed, save as a one-sided bound for "=", so a search can still
            // return a value that fails it.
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
            // On a cancel, requirement still has its initial 0 and closest is empty, which names
            // no blocking requirement; the caller has to look at cancel before reading them.
            if (control && control->cancel)
                return found;
            if (result.found.empty())
                continue;
            const Real v = result.found[0].values[0];
            // Judged by the original requirement, so for "=" a value that merely lies on the
            // allowed side doesn't count.
            if (r.met(v))
                met = true;
            // Strictly nearer, so at equal distance the value from the first search, the one from
            // below, is kept.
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
