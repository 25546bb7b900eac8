// The goal file of a question, in the language the driver reads (goal/goal.h): the one
// writer of goal files, whose text parseGoal reads back as the same question.
#pragma once

#include "goal/goal.h"

#include <QString>

namespace designer {

// One statement a line: the body types, the vary lines in the goal's order, the
// requirements, then the objective; every line ends with "\n".
QString goalText(const Goal& goal);

} // namespace designer
