// The army's contracts: the requirements a design file carries ("require bodyMaxVelocity >=
// 20"), read from the fields of the design's own replay on a worker, under world.ini as read
// and under the window's coefficients, and judged as the contracts' check judges them, so
// that the column "Требования" says what a check of the same designs under the same world
// says.
#pragma once

#include "contracts/contracts.h"
#include "designer/scratch.h"
#include "roster/roster.h"
#include "script/requirement.h"

#include <QString>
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

} // namespace designer
