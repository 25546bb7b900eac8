// Why the cost curve shows "-" where a number would stand: no curve, no deviation of a
// design, no R². Each reason is a message, which the army window shows in its language and
// the driver prints in its English (translation context CostCurve).
#pragma once

#include "costcurve/costcurve.h"
#include "numbers/message.h"

namespace designer {

// Why no curve came out of the points; empty where the curve is there.
Message noFitReason(const CurveFit& fit);

// Why a point has no deviation, where neither the missing curve nor the point's missing
// number is the reason (each is told where the curve's or the number's absence is); empty
// otherwise.
Message noDeviationReason(NoDeviation why);

// Why the fit has no R²; empty where it has one and without a curve, whose reason is told.
Message noRSquaredReason(NoRSquared why);

} // namespace designer
