// The tree walk of one chunk: the varied controls in canonical order are the levels of a
// tree, each node the snapshot of the prefix of the design's lines before its level's
// control, from which each position of that control is moved (goal/replay.h). The bounds
// (goal/bounds.h) say which subtrees can't win and narrow a level's positions; the walk
// counts the runs of the handlers and stops at the deadline or a cancel. It tells the share
// of the chunk covered: each node holds a share, split evenly between its level's
// positions; a node's share is covered once the walk leaves it, whether its positions were
// searched or left out as unable to win.
#pragma once

#include "goal/bounds.h"
#include "goal/replay.h"
#include "goal/search.h"

#include <atomic>
#include <optional>
#include <vector>

namespace designer {

class Walk {
public:
    explicit Walk(Replay& replay);
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // Searches the chunk below the bound found elsewhere so far (GoalWorker::search).
    ChunkResult run(const Chunk& chunk, const std::vector<Candidate>& bound, Deadline deadline,
                    const std::atomic<bool>* cancel, const ChunkProgress& progress = {});

private:
    void tick();
    void nodeBelow(std::size_t level);
    bool apply(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state);
    void place(std::size_t level, qlonglong position);
    void node(std::size_t level);
    // span: the positions from this one on that lead to its state, whose shares it covers.
    void visit(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state,
               std::optional<std::vector<Real>>* values = nullptr, qlonglong span = 1);
    bool stays(std::size_t level, qlonglong position, const TFormDesigner::Snapshot& state);
    void searchLevel(std::size_t level, const TFormDesigner::Snapshot& state);
    void searchPrefix(std::size_t level, const TFormDesigner::Snapshot& state,
                      const LevelProperties& props, qlonglong first, qlonglong last);
    void frontPrefix(std::size_t level, const TFormDesigner::Snapshot& state,
                     const LevelProperties& props, qlonglong first, qlonglong last);
    void between(std::size_t level, const TFormDesigner::Snapshot& state,
                 const std::vector<Trend>& trends, qlonglong a,
                 const std::optional<std::vector<Real>>& va, qlonglong b,
                 const std::optional<std::vector<Real>>& vb);

    Replay& replay_;
    const GoalSpace& space_;
    const Goal& goal_;
    Path path_;
    Bounds bounds_;
    std::vector<TFormDesigner::Snapshot> nodes_; // the state after each level

    // Per chunk
    std::uint64_t evaluated_ = 0; // runs of a control's handlers
    Deadline deadline_;
    const std::atomic<bool>* cancel_ = nullptr;
    const ChunkProgress* progress_ = nullptr;
    Chunk chunk_;
    // The share of the chunk covered; the share of the node at each level (the chunk's
    // whole at 0, and the leaves' below the last level) and of each position of a level.
    double covered_ = 0;
    std::vector<double> shares_;
    std::vector<double> perPosition_;
};

} // namespace designer
