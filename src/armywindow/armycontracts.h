// The army's contracts: the requirements a design file carries ("require bodyMaxVelocity >=
// 20"), read from the fields of the design's own replay on a worker, under world.ini as read
// and under the window's coefficients, and judged as the contracts' check judges them, so
// that the column "Требования" says what a check of the same designs under the same world
// says.
#pragma once

#include "armywindow/armyevaluator.h"
#include "contracts/contracts.h"
#include "designer/scratch.h"
#include "roster/roster.h"
#include "script/requirement.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace designer {

// The requirements of the design on the scratch designer right after its replay (outcome):
// each field's text as the window shows it, judged with the designer's decimal separator.
// Nothing is read of a design that could not be understood.
std::vector<RequirementCheck> readRequirements(const ScratchDesigner& scratch,
                                               const DesignOutcome& outcome,
                                               const std::vector<Requirement>& requirements);

// How many of the checks do not hold.
int brokenCount(const std::vector<RequirementCheck>& checks);

// The army table's column "Требования" of an entry: how many of its requirements hold
// under the window's coefficients ("✓ 3", "✗ 1 из 3"; empty for a design without any or
// not replayed yet).
QString contractsText(const ArmyEntry& entry);
// The column's cell for role: red where a requirement is broken, the broken ones and their
// values as its tip, sortable by how many (the army model's SortRole), changed where the
// window's coefficients turn the verdict of world.ini as read (its ChangedRole).
QVariant contractsData(const ArmyEntry& entry, int role);

} // namespace designer
