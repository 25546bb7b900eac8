/*
 * Turns the army's entries into one batch on the worker pool, one task for each design file. A
 * task works on its own copy of the entry: it reads the file if that is still to be done, then
 * fills in the outcome under world.ini, then the one under the window's coefficients. What the
 * entry already holds is reused, so a change of coefficients costs one replay for a design known
 * before.
 */
#include "armywindow/armyevaluator.h"

#include "armywindow/armycontracts.h"

#include "document/designdocument.h"

namespace designer {

Batch<ArmyEntry> submitArmy(WorkerPool& pool, const ArmyBatch& batch,
                            std::function<void(BatchEnd<ArmyEntry>)> done, WorkerPool::Lane* lane) {
    const std::size_t count = batch.entries->size();
    // The task holds the batch by value, so its shared pointers keep the entries and both start-up
    // states alive while workers run.
    return pool.submit<ArmyEntry>(
        batch.saved, count,
        [batch](ScratchDesigner& scratch, std::size_t index) {
            // The worker's scratch designer stands where a design starts under world.ini.
            ArmyEntry entry = (*batch.entries)[index];
            if (!entry.read) {
                DesignDocument::DesignFile file = DesignDocument::readDesign(entry.path);
                ++*batch.reads;
                entry.text = std::move(file.text);
                entry.fileError = std::move(file.error);
                entry.read = true;
                // An outcome and requirements kept from an earlier text would not belong to the
                // text just read.
                entry.saved.reset();
                entry.requirements.clear();
                if (entry.fileError.isEmpty())
                    entry.requirements = designRequirements(entry.text);
            }
            entry.live.reset();
            entry.liveChecks.clear();
            if (!entry.fileError.isEmpty())
                return entry;
            // readDesign checked the lines.
            const RosterDesign design{entry.text, std::nullopt};
            // The requirements are read from the fields right after the replay they judge.
            if (!entry.saved) {
                entry.saved = batch.evaluate(scratch, design);
                entry.savedChecks = readRequirements(scratch, *entry.saved, entry.requirements);
            }
            if (!batch.live) {
                entry.live = entry.saved;
                entry.liveChecks = entry.savedChecks;
                return entry;
            }
            // The scratch designer stands under world.ini or where the replay above left it; the
            // live replay has to start from the window's coefficients instead.
            scratch.restore(*batch.live);
            entry.live = batch.evaluate(scratch, design);
            entry.liveChecks = readRequirements(scratch, *entry.live, entry.requirements);
            return entry;
        },
        std::move(done), lane);
}

} // namespace designer
