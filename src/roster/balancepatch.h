// What a change of the world's coefficients (a balance patch) does to a roster of designs:
// design by design, each characteristic whose text changes, with the relative change, and
// what the replay does otherwise than the lines ask under one world and not the other.
#pragma once

#include "numbers/message.h"
#include "roster/roster.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

namespace designer {

struct ChangedValue {
    QString field;   // the name in the driver's JSON dump: "radarRange", "body"
    Message name;    // the characteristic as the table names it, with its unit
    QString before;  // the text under the old world
    QString after;   // the text under the new world
    QString percent; // (after - before) / |before| x 100; noValue when not a number or from 0
};

struct DesignChange {
    QString design; // the design's name, as the caller gave it
    std::vector<ChangedValue> values;
    // What the replay does otherwise than the lines ask under the old world alone, and under
    // the new world alone (replayDesign's remarks).
    std::vector<Message> onlyBefore;
    std::vector<Message> onlyAfter;
    bool changed() const { return !values.empty() || !onlyBefore.empty() || !onlyAfter.empty(); }
};

// Every design of the roster under both worlds, on the pool's workers; one entry per
// design, in the order of the roster. A design whose evaluation fails throws its exception
// here, once both worlds' batches have ended.
std::vector<DesignChange> compareWorlds(WorkerPool& pool, const Roster& roster,
                                        const QStringList& names, const IniDocument& before,
                                        const IniDocument& after, QChar separator,
                                        const Evaluate& evaluate = evaluateDesign);

} // namespace designer
