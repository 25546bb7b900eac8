// A roster of designs evaluated under one world: each design replayed on a scratch designer
// from the state that start-up leaves under the world's coefficients, as opening it in a
// fresh window would show it.
#pragma once

#include "script/characteristics.h"
#include "script/scriptdriver.h"
#include "settings/inifile.h"
#include "workers/workerpool.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace designer {

// A design text with its check (checkDesign), made once: the check does not depend on the
// world.
struct RosterDesign {
    QString text;
    std::optional<ScriptError> unreadable; // the first line that can't be understood
};

std::vector<RosterDesign> checkRoster(const QStringList& texts);

struct DesignOutcome {
    // The design could not be understood and nothing ran: the line and the driver's reason.
    std::optional<ScriptError> unreadable;
    // The unit's characteristics after the replay (characteristics.h).
    std::vector<Characteristic> characteristics;
    // What the replay did otherwise than the lines ask (replayDesign), rendered when shown.
    std::vector<Message> remarks;

    bool asWritten() const { return !unreadable && remarks.empty(); }
};

// One design on a scratch designer that stands where the design starts.
DesignOutcome evaluateDesign(ScratchDesigner& scratch, const RosterDesign& design);

// How a design is evaluated on a worker: evaluateDesign, or a stand-in of a test (one that
// fails, one that gives chosen values). It runs on the workers, on their scratch designers.
using Evaluate = std::function<DesignOutcome(ScratchDesigner&, const RosterDesign&)>;

using Roster = std::shared_ptr<const std::vector<RosterDesign>>;

// The roster under the world of the coefficients: start-up runs here, on the caller's
// thread, and the designs on the pool's workers. The outcomes come in the order of the
// roster.
Batch<DesignOutcome> submitRoster(WorkerPool& pool, Roster roster, const IniDocument& coefficients,
                                  QChar separator,
                                  std::function<void(BatchEnd<DesignOutcome>)> done = {},
                                  WorkerPool::Lane* lane = nullptr,
                                  Evaluate evaluate = evaluateDesign);

// The same, waiting for the outcomes.
std::vector<DesignOutcome> evaluateRoster(WorkerPool& pool, Roster roster,
                                          const IniDocument& coefficients, QChar separator);

} // namespace designer
