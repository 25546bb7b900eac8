// How the army window evaluates its designs: on the workers (workers/workerpool.h), each
// design file read through the document as the designer window opens it, then replayed
// from start-up on the worker's scratch designer, as opening it in a fresh window would
// show it, under world.ini as read and under the coefficients the window holds now. The
// window never computes a value of its own; every number it shows comes from the real
// handlers run here.
#pragma once

#include "contracts/contracts.h"
#include "designer/scratch.h"
#include "roster/roster.h"
#include "workers/workerpool.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

// One design file of the army.
struct ArmyEntry {
    QString path;
    bool read = false; // text and fileError hold what the file held
    QString text;
    Message fileError; // why the file is no design, as the designer window tells it
    // The design under world.ini as read at start-up, and under the window's coefficients.
    std::optional<DesignOutcome> saved;
    std::optional<DesignOutcome> live;
    // The design's contract, read with its text, and how each requirement stands after the
    // replay under world.ini as read and under the window's coefficients.
    std::vector<Requirement> requirements;
    std::vector<RequirementCheck> savedChecks;
    std::vector<RequirementCheck> liveChecks;
};

struct ArmyBatch {
    // Start-up under world.ini as read.
    std::shared_ptr<const DesignerState> saved;
    // Start-up under the window's coefficients; null when they are those of world.ini, and
    // the live outcome is then the saved one.
    std::shared_ptr<const DesignerState> live;
    // The entries as known: a file read before is not read again, an outcome under world.ini
    // known before is not computed again (nor are its requirements read again).
    std::shared_ptr<const std::vector<ArmyEntry>> entries;
    // Counts the files read.
    std::shared_ptr<std::atomic<int>> reads;
    // How a design is evaluated under each world.
    Evaluate evaluate = evaluateDesign;
};

// Evaluates every entry on the pool's workers; done gets the entries completed, in their
// order, or the error of an entry that failed, on a worker thread, unless a newer batch of
// the lane dropped this one first.
Batch<ArmyEntry> submitArmy(WorkerPool& pool, const ArmyBatch& batch,
                            std::function<void(BatchEnd<ArmyEntry>)> done, WorkerPool::Lane* lane);

} // namespace designer
