#include "armywindow/armyevaluator.h"

#include "document/designdocument.h"

namespace designer {

Batch<ArmyEntry> submitArmy(WorkerPool& pool, const ArmyBatch& batch,
                            std::function<void(BatchEnd<ArmyEntry>)> done, WorkerPool::Lane* lane) {
    const std::size_t count = batch.entries->size();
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
                entry.saved.reset();
            }
            entry.live.reset();
            if (!entry.fileError.isEmpty())
                return entry;
            // readDesign checked the lines.
            const RosterDesign design{entry.text, std::nullopt};
            if (!entry.saved)
                entry.saved = batch.evaluate(scratch, design);
            if (!batch.live) {
                entry.live = entry.saved;
                return entry;
            }
            scratch.restore(*batch.live);
            entry.live = batch.evaluate(scratch, design);
            return entry;
        },
        std::move(done), lane);
}

} // namespace designer
