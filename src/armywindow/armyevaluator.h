// How the army window evaluates its designs: each design text replayed from a start-up
// state on a designer nobody sees, as opening it in a fresh window would show it, and the
// unit's characteristics read from it afterwards. The window never computes a value of its
// own; every number it shows comes from the real handlers run here.
#pragma once

#include "designer/formdesigner.h"
#include "script/characteristics.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace designer {

// One design after its replay.
struct ArmyOutcome {
    // The unit's characteristics (characteristics.h), in the order of the window's rows.
    std::vector<Characteristic> characteristics;
    // What the replay did otherwise than the lines ask, in plain words: the error messages
    // the lines raised, then every slider that stands elsewhere than its line asked.
    QStringList problems;
};

// The state a roster starts from: start-up under some world's coefficients, with the
// decimal separator its texts are written in.
struct ArmyStart {
    TFormDesigner::Snapshot snapshot;
    QChar separator = u'.';
};

// The start-up state under the coefficients that the designer state holds (a snapshot of
// the designer window, saved to world.ini or not). Runs anywhere: the state is a copy.
ArmyStart armyStartUnder(const TFormDesigner::Snapshot& window, QChar separator);

// Evaluates the design texts (each already checked with checkDesign) from start, one
// outcome per text in their order. stale, when given, is asked between two designs: once
// it answers true, the work stops and the outcomes are left short.
std::vector<ArmyOutcome> evaluateArmy(const ArmyStart& start, const QStringList& texts,
                                      const std::function<bool()>& stale = {});

} // namespace designer
