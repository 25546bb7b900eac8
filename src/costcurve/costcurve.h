// The cost curve of a roster: a least-squares curve through one point (cost, value) per
// design, and each design's deviation from it, in the program's 80-bit arithmetic.
#pragma once

#include "numbers/numbers.h"

#include <QChar>
#include <QString>
#include <optional>
#include <span>
#include <vector>

namespace designer {

// The curve through the points.
enum class CurveKind {
    Origin, // y = b·x, a line through the origin
    Line,   // y = a + b·x
    Power,  // y = a·x^b, fitted as the line ln y = ln a + b·ln x
};

struct CurvePoint {
    Real x = 0;
    Real y = 0;
};

// Why a point stayed out of the fit.
enum class LeftOut {
    No,
    NotFinite,   // x or y is not a finite number
    NotPositive, // the power law takes logarithms: x and y must be above 0
};

// Why no curve came out of the points.
enum class NoFit {
    None,         // the curve is there
    TooFewPoints, // fewer than two points may enter the fit
    AllXEqual,    // every point of the fit stands at the same x (for the line through the
                  // origin: every x is 0), so no slope follows from them
    OutOfRange,   // a coefficient beyond the range of the 80-bit reals
};

// Why a point has no deviation from the curve, which it then shows as "-".
enum class NoDeviation {
    None,                // the deviation is there
    NoCurve,             // no curve came out of the points (CurveFit::failure says why)
    NoNumber,            // the point's x or y is not a finite number
    NotDefined,          // the power law has no value at x ≤ 0
    CurveOutOfRange,     // the curve's value at x is beyond the range of the reals
    CurveZero,           // the curve passes through 0 at x: there is no share of 0
    DeviationOutOfRange, // the deviation itself is beyond the range of the reals
};

// Why the fit has no R², which then shows as "-".
enum class NoRSquared {
    None,       // R² is there
    NoCurve,    // no curve came out of the points
    AllYEqual,  // every y of the fit is the same: nothing to explain
    OutOfRange, // a sum of squares is beyond the range of the reals
};

// A point against the curve, in the order of the points given.
struct PointOnCurve {
    LeftOut leftOut = LeftOut::No;
    // The curve's value at the point's x; none without a curve, where the power law is not
    // defined (x ≤ 0) and where the value is beyond the range of the reals.
    std::optional<Real> curve;
    // (y − curve) / |curve| × 100: above the curve is above 0 even where the curve runs
    // below 0. None without a curve value and where that value is 0.
    std::optional<Real> deviation;
    NoDeviation noDeviation = NoDeviation::NoCurve;
    // The deviation as shown is more than the threshold either way (beyondThreshold).
    bool beyond = false;
};

struct CurveFit {
    CurveKind kind = CurveKind::Line;
    NoFit failure = NoFit::TooFewPoints;
    Real a = 0; // the intercept of the line, the factor of the power law; 0 through the origin
    Real b = 0; // the slope, or the power law's exponent
    // The share of the variance of y that the curve explains, 1 − SSres / SStot around the
    // mean of y; of ln y for the power law (the log-log line that was fitted). Below 0
    // where a line through the origin fits worse than the mean. None without a curve and
    // where every y of the fit is the same.
    std::optional<Real> rSquared;
    NoRSquared noRSquared = NoRSquared::NoCurve;
    int used = 0;       // the points that entered the fit
    Real threshold = 0; // in percent
    std::vector<PointOnCurve> points;

    bool made() const { return failure == NoFit::None; }
};

inline constexpr Real defaultCurveThreshold = 25;

// Fits the curve of the given kind through the points that can enter it, and measures
// every point against it, those left out of the fit included where the curve has a value
// at their x. Computes with the x87 unit's 64-bit precision whatever the caller's.
CurveFit fitCurve(std::span<const CurvePoint> points, CurveKind kind,
                  Real thresholdPercent = defaultCurveThreshold);

// The deviation in percent as it is shown, rounded to one decimal with its sign, "+12,3 %",
// "-4,0 %"; "0,0 %" without a sign where it rounds to nothing. Half a tenth rounds away
// from 0 on either side.
QString deviationText(Real percent, QChar separator);

// Whether the deviation is past the threshold either way, decided on the deviation as
// deviationText shows it, the same for both signs: at a threshold of 20 neither "+20,0 %"
// nor "-20,0 %" is beyond, both "+20,1 %" and "-20,1 %" are.
bool beyondThreshold(Real percent, Real thresholdPercent);

// The curve's value at x; none where the curve is not defined there or its value is
// beyond the range of the reals.
std::optional<Real> curveValue(CurveKind kind, Real a, Real b, Real x);

// The line under the chart, "y = 1,234·x^0,56; R² = 0,97", its numbers as the window
// writes them with the given separator; "R² = -" where R² is not defined. Empty without a
// curve: the window tells why.
QString curveText(const CurveFit& fit, QChar separator);

} // namespace designer
