// Goal files: what a designer asks of a unit, worked out backwards. One statement a line,
// "#" starts a comment:
//
//   body INDEX...                  the body types allowed (default: the starting state's)
//   vary SLIDER [FROM TO]          a slider the search may move, over its range or FROM..TO
//   vary barrelGunCount FROM TO    the barrel counts, typed as the field takes them
//   vary barrelRocketCount FROM TO
//   require FIELD OP NUMBER        OP one of >=, <=, =; FIELD a field of the driver's dump
//   minimise FIELD | maximise FIELD | pareto max|min FIELD max|min FIELD
//
// Exactly one objective line. The statements say nothing of the order in which the
// controls are moved: a candidate moves them in the canonical order of design files
// (script/design.h).
#pragma once

#include "numbers/message.h"
#include "numbers/numbers.h"
#include "script/requirement.h"

#include <QString>
#include <optional>
#include <vector>

namespace designer {

// A goal file that can't be used: the line (from 1) and the reason, which the driver prints
// in English and the goal dialog shows in its language.
struct GoalError {
    long line;
    Message reason;
};

// The controls a goal may vary, in the canonical order of design files. Each is a slider,
// except the two barrel counts, which are typed into their fields.
struct GoalControl {
    const char* name;
    bool typed; // a barrel count: an edit of its field, not a slide
};
const std::vector<GoalControl>& goalControls();
// The index of a control in goalControls(), or -1.
int goalControlIndex(QStringView name);

struct Vary {
    int control = 0;               // index into goalControls()
    std::optional<qlonglong> from; // both set or neither; from <= to
    std::optional<qlonglong> to;
    long line = 0;
};

struct Objective {
    QString field;
    bool maximise = false;
};

struct Goal {
    std::vector<int> bodies;  // empty: the starting state's body type
    std::vector<Vary> varies; // in the order of the goal file
    std::vector<Requirement> requirements;
    std::vector<Objective> objectives; // one, or two for a pareto front
    bool pareto() const { return objectives.size() == 2; }
};

// Reads a goal file. Throws nothing: a file that can't be used gives its first error.
struct ParsedGoal {
    std::optional<Goal> goal;
    std::optional<GoalError> error;
};
ParsedGoal parseGoal(const QString& text);

} // namespace designer
