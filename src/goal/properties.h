// The properties of the rules that the goal search rests on. Each one is checked by
// tests/goal/properties_test.cpp, which enumerates it over every body type; where a
// property's condition does not hold (the signs of the world's coefficients), the search
// does not use it there and evaluates every position instead.
//
// - Settled fields. The split and the module lines (the module sliders, their shares and
//   barrel counts) never change the hull's mass and energy nor the coefficients; the module
//   lines never change the top speed nor the payload capacity, and a support module's
//   mass and outputs are left by the lines after it. A requirement on a settled
//   field is checked as soon as it is settled, and a failed one ends the subtree there.
// - Where a slider stands. A control's line moves no slider of a control before it in the
//   canonical order (a budget check moves back the module being moved, never an earlier
//   one): where a varied slider stands after its own line is where the candidate shows it,
//   so the order of ties is known as soon as the line has run.
// - The split. Over the split's positions, those where the split stays where it was moved
//   form a prefix of the range; every position after it leads to one and the same state
//   (the speed cap moves the split back to the same place). Within the prefix the top speed
//   does not fall and the payload capacity does not rise as the split rises. Used while the
//   speed and cargo coefficients and the hull's energy draw give a non-negative product.
// - A support module (reactor, accumulator, radar, cargo body, mining device). The
//   positions where the module fits form a prefix; every position after it leads to the
//   state of the largest mass that fits. Within the prefix the total mass, the module's
//   mass and the build time (for a build rate above 0) do not fall as the mass rises, each
//   output of the module follows the sign of its coefficient, the payload's energy the sign
//   of the hull's energy coefficient, and the balance the sign of the module's energy
//   coefficient plus the hull's (used only when that sum is clear of the roundings).
// - A bound below a node. When every control still to move is a support module that moves
//   the objective only the wrong way (and stands at the lowest position it will be moved
//   to, with no other line after it), no candidate below the node beats the node's value.
// - The floor of the total mass. With no negative barrel count, the total mass is never
//   below the hull's mass, which is settled once the hull is: a lower bound of a minimised
//   total mass for everything below a node.
#pragma once

#include "designer/formdesigner.h"

#include <QString>
#include <QStringView>
#include <utility>
#include <vector>

namespace designer {

enum class Trend { Unknown, Rising, Falling, Flat };

struct LevelProperties {
    // The positions that keep the control where it was moved form a prefix, and all those
    // after it lead to one state.
    bool collapse = false;
    // How fields move with the control's position within that prefix.
    std::vector<std::pair<QString, Trend>> trends;
    Trend trend(QStringView field) const;
};

// The properties of moving the control (index into goalControls()) from the state the
// designer holds, before the move.
LevelProperties levelProperties(const TFormDesigner& form, int control);

// The index in goalControls() from which on no control's line changes the field: 1 for
// the hull's mass and energy, the maximum speed and the coefficients (the split and the
// module lines leave them), 2 for the top speed and the payload capacity (the module
// lines leave them), the index after a support module for its mass and outputs (the
// lines of the modules after it leave them); a large number for every other field.
int settledFrom(QStringView field);

} // namespace designer
