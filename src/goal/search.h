// The search for the best design of a goal (goal/goal.h): every candidate is what the
// designer window shows after the user's own actions, run on a scratch designer.
//
// A candidate is the starting state's controls with the varied ones moved, replayed from
// start-up in the canonical order of design files: select, tbBodyMass, tbSpeedCargo, the
// modules with their barrel counts and shares. The search walks that order as a tree: a
// snapshot after each varied control (and the fixed lines that follow it) is the node from
// which the next control is varied, which gives the same state as replaying the whole
// design from start-up.
//
// The search is exact. Where the rules give a property, it skips what can't win
// (goal/properties.h tells which properties, and where they are used); elsewhere it
// evaluates every position.
#pragma once

#include "designer/formdesigner.h"
#include "designer/scratch.h"
#include "goal/goal.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

class WorkerPool;

// Where the search starts and what it may move: immutable, shared by every worker.
struct GoalSpace {
    Goal goal;
    TFormDesigner::Snapshot startup; // the state start-up leaves
    QChar separator = u'.';
    int startBody = 0;
    // The starting state's controls, in the order of goalControls(): a slider's position,
    // or a barrel count's text.
    std::vector<int> positions;
    std::vector<QString> texts;
    std::vector<int> bodies; // the body types searched, in increasing order
    // The varied controls in canonical order: their index into goalControls() and the index
    // of their vary line.
    std::vector<int> levelControl;
    std::vector<int> levelVary;
    // Whether the searched positions may rest on the properties of the rules; off, every
    // position is evaluated (the brute force the tests compare with).
    bool useProperties = true;
};

// Sets up the space from start-up (settings at settingsPath, or the built-in values when
// the file is missing) or from the state a design leaves.
GoalSpace makeGoalSpace(const Goal& goal, const QString& settingsPath, QChar separator,
                        const std::optional<QString>& fromDesign = std::nullopt);
// The same from a start-up state held in memory (a window's, under the coefficients it
// holds now, saved to world.ini or not): no settings file is read.
GoalSpace makeGoalSpace(const Goal& goal, const TFormDesigner::Snapshot& startup, QChar separator,
                        const std::optional<QString>& fromDesign = std::nullopt);

// One candidate that meets every requirement.
struct Candidate {
    // The body type, then each vary line's position (or barrel count) as the line asks it,
    // in the goal's order: the lines of candidateLines.
    std::vector<qlonglong> key;
    // Each vary line's position where its slider stands once the candidate's lines have run
    // (a budget check may move a module back from the position asked), in the goal's order;
    // a barrel count stands as typed.
    std::vector<qlonglong> standing;
    std::vector<Real> values; // the objectives' values, as the window shows them
};

// The order of two candidates whose objectives are equal: the smaller body type, then the
// smaller standing positions, then the smaller asked positions, each compared in the goal's
// order of the vary lines. The smaller one wins the tie.
bool tieBefore(const Candidate& a, const Candidate& b);

// The lines that rebuild a candidate from start-up as the driver runs them, one for the
// body type and one for each control in canonical order ("select", "slide", "edit"),
// without "dump".
QStringList candidateLines(const GoalSpace& space, const std::vector<qlonglong>& key);

// A part of the space: one body type and a range of positions of the first varied control
// (the whole of it when nothing is varied).
struct Chunk {
    int body = 0;
    qlonglong from = 0;
    qlonglong to = 0;
};

struct ChunkResult {
    std::vector<Candidate> found; // the best (one at most), or the pareto front
    std::uint64_t evaluated = 0;  // runs of a control's handlers (a slide, an edit, a select)
    bool complete = true;         // false when the deadline ended it
};

using Deadline = std::chrono::steady_clock::time_point;

// Told while a chunk is searched: the share of the chunk's space covered so far, 0 to 1,
// the positions searched and those left out as unable to win alike. It never goes down.
using ChunkProgress = std::function<void(double covered)>;

// The chunks of the space in the order of the search, worked out by index arithmetic from
// each body type's range of the first varied control: planning costs a few runs of the
// handlers per body type, however many chunks there are.
class ChunkPlan {
public:
    std::size_t size() const { return total_; }
    Chunk operator[](std::size_t index) const;
    // The positions of the first varied control (one per body type when nothing is varied)
    // in the chunks before index, by the same arithmetic; size() gives all of them. A
    // chunk's share of the space, for the progress of the search, is as its positions.
    qlonglong positionsBefore(std::size_t index) const;

private:
    friend class GoalWorker;
    struct Body {
        int body = 0;
        qlonglong from = 0;
        qlonglong to = 0;
        std::size_t first = 0; // the index of its first chunk
        std::size_t count = 0;
    };
    std::vector<Body> bodies_;
    qlonglong perChunk_ = 1;
    std::size_t total_ = 0;
};

// The search on one scratch designer, restored from the start-up snapshot, its errors
// counted and never shown. It keeps the snapshots of the prefixes it walks; nothing of it is
// shared with another thread.
class GoalWorker {
public:
    // On a scratch designer of its own.
    explicit GoalWorker(const GoalSpace& space);
    // On the given one (a pool worker's, for one task), which it restores from the start-up
    // snapshot; it must outlive the GoalWorker.
    GoalWorker(const GoalSpace& space, ScratchDesigner& scratch);
    ~GoalWorker();
    GoalWorker(const GoalWorker&) = delete;
    GoalWorker& operator=(const GoalWorker&) = delete;

    // The chunks of the space, for the workers to share; none when the deadline or a cancel
    // came first (both are checked before each body type).
    std::optional<ChunkPlan> plan(int perChunk = 8, Deadline deadline = Deadline::max(),
                                  const std::atomic<bool>* cancel = nullptr);

    // Evaluates one chunk. bound is what was found elsewhere so far: the best (one at most),
    // or a pareto front; a part of the chunk that can't beat it, or can't enter the front, is
    // skipped. The deadline, or cancel once set, ends it incomplete. progress, when given,
    // is told the share of the chunk covered every few hundred runs of the handlers.
    ChunkResult search(const Chunk& chunk, const std::vector<Candidate>& bound, Deadline deadline,
                       const std::atomic<bool>* cancel = nullptr,
                       const ChunkProgress& progress = {});

    // Replays the candidate from start-up, line by line as a design file runs, and returns
    // the state it leaves.
    TFormDesigner::Snapshot replay(const std::vector<qlonglong>& key);

    TFormDesigner& form();

    // The number of candidates in the space, counted per body type as the product of the
    // varied controls' ranges, each measured on the state the starting lines leave.
    double spaceSize();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether a beats b: a better objective, or an equal one and a tie it wins (tieBefore).
bool better(const Goal& goal, const Candidate& a, const Candidate& b);
// Adds a chunk's result to the combined one: the better best, or the merged front.
void combine(const Goal& goal, ChunkResult& into, ChunkResult&& part);

struct SearchResult {
    // The best, or the front ordered by its first objective, best first (the largest first
    // when maximised), equal values by tieBefore.
    std::vector<Candidate> found;
    bool proven = true; // the whole space was covered
    std::uint64_t evaluated = 0;
    std::size_t chunksDone = 0;
    std::size_t chunksTotal = 0;
};

// What the caller of a search sees while it runs on other threads, and its cancel: set
// cancel and the batch of chunks in flight is dropped, its chunks stopping where they
// stand; the result holds what the waves before it found and is not proven. chunksDone
// counts the chunks searched to their end; covered, the share of the space covered so far in
// parts of wholeSpace, each chunk weighing as many of them as it has positions of the first
// varied control: it rises as the chunks' trees are walked, never goes down, and is
// wholeSpace exactly once every chunk is searched.
struct SearchControl {
    static constexpr std::uint64_t wholeSpace = std::uint64_t{1} << 40;
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> chunksDone{0};
    std::atomic<std::size_t> chunksTotal{0};
    std::atomic<std::uint64_t> covered{0};
    // A budget of runs of the handlers instead of a clock: the search ends, as at its
    // deadline, after the first wave at whose end the runs reach it. Waves are the same on
    // any machine and under any number of workers, so a search that ends by its budget
    // ends at the same place every time (what the tests of a time limit need).
    std::uint64_t runBudget = std::numeric_limits<std::uint64_t>::max();
};

// The whole search on a pool of `threads` workers (at least one) made for it: each chunk is
// a task searched on its worker's scratch designer, at the x87 unit's full precision. Chunks
// run in waves, one batch of the pool each: the best of the waves that ended bounds the
// next. The answer, and the runs of the handlers, are the same under any number of workers.
SearchResult searchGoal(const GoalSpace& space, int threads, Deadline deadline,
                        SearchControl* control = nullptr);
// The same on a pool the caller owns (a window's, shared with its other work: a batch
// submitted while a wave runs is taken before the next wave). It waits for the search's
// end: call it off a window's thread, and never from a task of the same pool, whose worker
// would wait for itself.
SearchResult searchGoal(const GoalSpace& space, WorkerPool& pool, Deadline deadline,
                        SearchControl* control = nullptr);

// Why a goal has no candidate: the first requirement, in the goal's order, that no
// candidate meets together with the ones before it, and the value of its field that came
// closest, the best that field reaches under the requirements before it (for "=", from
// below and from above). requirement is the number of requirements when each can be met.
struct BlockingRequirement {
    std::size_t requirement = 0;
    std::optional<Real> closest;
    bool proven = true; // every search it ran covered its whole space
};
// Its searches run one after the other on one pool of `threads` workers made for them.
BlockingRequirement findBlockingRequirement(const GoalSpace& space, int threads, Deadline deadline,
                                            SearchControl* control = nullptr);
// The same on a pool the caller owns, as searchGoal's.
BlockingRequirement findBlockingRequirement(const GoalSpace& space, WorkerPool& pool,
                                            Deadline deadline, SearchControl* control = nullptr);

} // namespace designer
