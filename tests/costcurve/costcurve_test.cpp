// The cost curve: each kind of fit against a small table worked out by hand, the
// deviations and their marks, the points left out, and the fits that can't be made.
#include "costcurve/costcurve.h"

#include "numbers/precision.h"
#include "support/printing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace designer {
namespace {

const Real nan = std::numeric_limits<Real>::quiet_NaN();
const Real inf = std::numeric_limits<Real>::infinity();

// Relative agreement to a few units of the 64-bit mantissa.
void expectClose(Real actual, Real expected) {
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected),
                1e-17 + 1e-17 * std::fabs(static_cast<double>(expected)))
        << "actual " << static_cast<double>(actual) << ", expected "
        << static_cast<double>(expected);
}

// (1, 2), (2, 3), (3, 5), (4, 6), and (∞, 3), which stays out of the fit.
//   mean x = 2,5, mean y = 4; x − 2,5 = −1,5 −0,5 0,5 1,5; y − 4 = −2 −1 1 2
//   Sxx = 2,25 + 0,25 + 0,25 + 2,25 = 5; Sxy = 3 + 0,5 + 0,5 + 3 = 7
//   b = 7 / 5 = 1,4; a = 4 − 1,4 × 2,5 = 0,5
//   curve 1,9 3,3 4,7 6,1; residuals 0,1 −0,3 0,3 −0,1
//   SSres = 0,01 + 0,09 + 0,09 + 0,01 = 0,2; SStot = 4 + 1 + 1 + 4 = 10; R² = 1 − 0,02 = 0,98
//   deviations 0,1/1,9 = 5,263 %, −0,3/3,3 = −9,091 %, 0,3/4,7 = 6,383 %, −0,1/6,1 = −1,639 %
TEST(CostCurve, LineAgainstTheHandWorking) {
    const CurvePoint points[] = {{1, 2}, {2, 3}, {inf, 3}, {3, 5}, {4, 6}};
    const CurveFit fit = fitCurve(points, CurveKind::Line, 6);
    ASSERT_TRUE(fit.made());
    EXPECT_EQ(fit.used, 4);
    expectClose(fit.b, 1.4L);
    expectClose(fit.a, 0.5L);
    ASSERT_TRUE(fit.rSquared);
    expectClose(*fit.rSquared, 0.98L);

    EXPECT_EQ(fit.points[2].leftOut, LeftOut::NotFinite);
    EXPECT_FALSE(fit.points[2].curve);
    EXPECT_FALSE(fit.points[2].deviation);
    EXPECT_FALSE(fit.points[2].beyond);

    const struct {
        std::size_t index;
        Real curve;
        Real deviation;
        bool beyond; // beyond ±6 %
    } expected[] = {{0, 1.9L, 0.1L / 1.9L * 100, false},
                    {1, 3.3L, -0.3L / 3.3L * 100, true},
                    {3, 4.7L, 0.3L / 4.7L * 100, true},
                    {4, 6.1L, -0.1L / 6.1L * 100, false}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.index);
        const PointOnCurve& on = fit.points[e.index];
        EXPECT_EQ(on.leftOut, LeftOut::No);
        ASSERT_TRUE(on.curve);
        expectClose(*on.curve, e.curve);
        ASSERT_TRUE(on.deviation);
        // The deviation is a small difference of nearby values: a few digits fewer.
        EXPECT_NEAR(static_cast<double>(*on.deviation), static_cast<double>(e.deviation), 1e-14);
        EXPECT_EQ(on.beyond, e.beyond);
    }
}

// (1, 3), (2, 5), (3, 5), (0, 1): the last has a curve value of 0.
//   Σxy = 3 + 10 + 15 + 0 = 28; Σx² = 1 + 4 + 9 + 0 = 14; b = 28 / 14 = 2
//   curve 2 4 6 0; deviations (3 − 2)/2 = 50 %, (5 − 4)/4 = 25 %, (5 − 6)/6 = −16,67 %, none
//   mean y = 14/4 = 3,5; SStot = 0,25 + 2,25 + 2,25 + 6,25 = 11
//   SSres = 1 + 1 + 1 + 1 = 4; R² = 1 − 4/11 = 7/11
// A deviation of exactly the threshold (25 %) is not beyond it.
TEST(CostCurve, LineThroughTheOriginAgainstTheHandWorking) {
    const CurvePoint points[] = {{1, 3}, {2, 5}, {3, 5}, {0, 1}};
    const CurveFit fit = fitCurve(points, CurveKind::Origin);
    ASSERT_TRUE(fit.made());
    EXPECT_EQ(fit.threshold, 25);
    EXPECT_EQ(fit.b, 2);
    EXPECT_EQ(fit.a, 0);
    ASSERT_TRUE(fit.rSquared);
    expectClose(*fit.rSquared, 7.0L / 11);

    EXPECT_EQ(*fit.points[0].deviation, 50);
    EXPECT_TRUE(fit.points[0].beyond);
    EXPECT_EQ(*fit.points[1].deviation, 25);
    EXPECT_FALSE(fit.points[1].beyond);
    expectClose(*fit.points[2].deviation, -100.0L / 6);
    EXPECT_FALSE(fit.points[2].beyond);
    // The curve is 0 at x = 0: the point has no deviation, and is not marked.
    EXPECT_EQ(fit.points[3].leftOut, LeftOut::No);
    EXPECT_EQ(*fit.points[3].curve, 0);
    EXPECT_FALSE(fit.points[3].deviation);
    EXPECT_FALSE(fit.points[3].beyond);
}

// A line through the origin worse than the mean of y: (1, 3), (2, 5), (3, 5).
//   b = 28 / 14 = 2; mean y = 13/3; SStot = 16/9 + 4/9 + 4/9 = 8/3; SSres = 3
//   R² = 1 − 3 / (8/3) = −1/8
TEST(CostCurve, RSquaredOfTheOriginLineFallsBelowZeroWhenTheMeanFitsBetter) {
    const CurvePoint points[] = {{1, 3}, {2, 5}, {3, 5}};
    const CurveFit fit = fitCurve(points, CurveKind::Origin);
    ASSERT_TRUE(fit.rSquared);
    expectClose(*fit.rSquared, -0.125L);
}

// (1, 2), (2, 2), (4, 8), (8, 8) in log-log, with L = ln 2:
//   u = ln x = 0 1 2 3 (× L); v = ln y = 1 1 3 3 (× L)
//   mean u = 1,5 L, mean v = 2 L; u − mean = −1,5 −0,5 0,5 1,5; v − mean = −1 −1 1 1 (× L)
//   Suu = 5 L², Suv = 1,5 + 0,5 + 0,5 + 1,5 = 4 L²; b = 4/5 = 0,8
//   ln a = 2 L − 0,8 × 1,5 L = 0,8 L, a = 2^0,8 = 1,74110112659225
//   fitted v = 0,8 1,6 2,4 3,2 (× L); residuals 0,2 −0,6 0,6 −0,2
//   SSres = 0,04 + 0,36 + 0,36 + 0,04 = 0,8 L²; SStot = 4 L²; R² (log-log) = 0,8
//   curve = 2^0,8 2^1,6 2^2,4 2^3,2, so y / curve = 2^0,2 2^−0,6 2^0,6 2^−0,2:
//   deviations 14,870 %, −34,025 %, 51,572 %, −12,945 %
// Besides them (0, 5) and (3, −1) can't enter the log-log fit and (NaN, 1) no fit at all;
// (3, −1) still has a curve value, and lies far below it.
TEST(CostCurve, PowerLawAgainstTheHandWorking) {
    const CurvePoint points[] = {{1, 2}, {0, 5}, {2, 2}, {4, 8}, {nan, 1}, {8, 8}, {3, -1}};
    const CurveFit fit = fitCurve(points, CurveKind::Power);
    ASSERT_TRUE(fit.made());
    EXPECT_EQ(fit.used, 4);
    expectClose(fit.b, 0.8L);
    expectClose(fit.a, std::exp2(0.8L));
    ASSERT_TRUE(fit.rSquared);
    expectClose(*fit.rSquared, 0.8L);

    const struct {
        std::size_t index;
        Real exponent; // y / curve = 2^exponent
        bool beyond;
    } onCurve[] = {{0, 0.2L, false}, {2, -0.6L, true}, {3, 0.6L, true}, {5, -0.2L, false}};
    for (const auto& e : onCurve) {
        SCOPED_TRACE(e.index);
        const PointOnCurve& on = fit.points[e.index];
        EXPECT_EQ(on.leftOut, LeftOut::No);
        ASSERT_TRUE(on.deviation);
        EXPECT_NEAR(static_cast<double>(*on.deviation),
                    static_cast<double>((std::exp2(e.exponent) - 1) * 100), 1e-13);
        EXPECT_EQ(on.beyond, e.beyond);
    }

    EXPECT_EQ(fit.points[1].leftOut, LeftOut::NotPositive);
    EXPECT_FALSE(fit.points[1].curve); // x = 0: the power law has no value there
    EXPECT_FALSE(fit.points[1].beyond);
    EXPECT_EQ(fit.points[4].leftOut, LeftOut::NotFinite);
    EXPECT_FALSE(fit.points[4].curve);
    EXPECT_EQ(fit.points[6].leftOut, LeftOut::NotPositive);
    ASSERT_TRUE(fit.points[6].deviation);
    const Real curveAt3 = std::exp2(0.8L) * std::pow(3.0L, 0.8L);
    expectClose(*fit.points[6].curve, curveAt3);
    expectClose(*fit.points[6].deviation, (-1 - curveAt3) / curveAt3 * 100);
    EXPECT_TRUE(fit.points[6].beyond);
}

TEST(CostCurve, SaysWhyNoCurveComesOutOfThePoints) {
    const struct {
        const char* name;
        std::vector<CurvePoint> points;
        CurveKind kind;
        NoFit failure;
        int used;
    } cases[] = {
        {"no point", {}, CurveKind::Line, NoFit::TooFewPoints, 0},
        {"one point", {{1, 2}}, CurveKind::Origin, NoFit::TooFewPoints, 1},
        {"one point left after the power law's",
         {{1, 2}, {-1, 2}, {2, 0}},
         CurveKind::Power,
         NoFit::TooFewPoints,
         1},
        {"one finite point",
         {{1, 2}, {nan, 2}, {2, -inf}},
         CurveKind::Line,
         NoFit::TooFewPoints,
         1},
        {"a line at one x", {{2, 1}, {2, 5}, {2, 3}}, CurveKind::Line, NoFit::AllXEqual, 3},
        {"a power law at one x", {{3, 1}, {3, 2}}, CurveKind::Power, NoFit::AllXEqual, 2},
        {"the origin line at x = 0", {{0, 1}, {0, 2}}, CurveKind::Origin, NoFit::AllXEqual, 2},
        {"a slope beyond the reals",
         {{0, 0}, {1e-4000L, 1e4000L}},
         CurveKind::Line,
         NoFit::OutOfRange,
         2},
        {"a power law's factor beyond the reals",
         {{1e-1000L, 1e4000L}, {1e-2000L, 1e3000L}}, // y = 10^5000·x
         CurveKind::Power,
         NoFit::OutOfRange,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurveFit fit = fitCurve(c.points, c.kind);
        EXPECT_FALSE(fit.made());
        EXPECT_EQ(fit.failure, c.failure);
        EXPECT_EQ(fit.used, c.used);
        EXPECT_EQ(fit.a, 0);
        EXPECT_EQ(fit.b, 0);
        EXPECT_FALSE(fit.rSquared);
        ASSERT_EQ(fit.points.size(), c.points.size());
        for (const PointOnCurve& on : fit.points) {
            EXPECT_FALSE(on.curve);
            EXPECT_FALSE(on.deviation);
            EXPECT_FALSE(on.beyond);
        }
        EXPECT_EQ(curveText(fit, u','), QString());
    }
}

// A line through the origin needs no two x: one x other than 0 gives its slope.
// Points all at the same y leave nothing for R² to explain.
TEST(CostCurve, OneXForTheOriginLineAndOneYWithoutRSquared) {
    const CurvePoint atOneX[] = {{2, 5}, {2, 3}};
    const CurveFit origin = fitCurve(atOneX, CurveKind::Origin);
    ASSERT_TRUE(origin.made());
    EXPECT_EQ(origin.b, 2);
    EXPECT_EQ(*origin.points[0].deviation, 25);
    EXPECT_EQ(*origin.points[1].deviation, -25);

    const CurvePoint atOneY[] = {{1, 2}, {3, 2}, {4, 2}};
    for (const CurveKind kind : {CurveKind::Origin, CurveKind::Line, CurveKind::Power}) {
        const CurveFit fit = fitCurve(atOneY, kind);
        ASSERT_TRUE(fit.made());
        EXPECT_FALSE(fit.rSquared);
    }
}

// A point above the curve deviates upwards also where the curve runs below 0:
// (0, −3), (0, −5), (4, 0), (4, 0): mean x = 2, mean y = −2; x − 2 = −2 −2 2 2;
// y + 2 = −1 −3 2 2; Sxx = 16, Sxy = 2 + 6 + 4 + 4 = 16; b = 1, a = −2 − 2 = −4
// curve at 0 = −4: (−3 + 4) / 4 = +25 %, (−5 + 4) / 4 = −25 %
TEST(CostCurve, AboveTheCurveIsAboveZeroWhereTheCurveRunsBelowZero) {
    const CurvePoint points[] = {{0, -3}, {0, -5}, {4, 0}, {4, 0}};
    const CurveFit fit = fitCurve(points, CurveKind::Line, 20);
    ASSERT_TRUE(fit.made());
    EXPECT_EQ(fit.a, -4);
    EXPECT_EQ(fit.b, 1);
    EXPECT_EQ(*fit.points[0].deviation, 25);
    EXPECT_EQ(*fit.points[1].deviation, -25);
    EXPECT_TRUE(fit.points[0].beyond);
    EXPECT_TRUE(fit.points[1].beyond);
}

// One rule on both sides of the curve: a deviation is beyond the threshold when it is as
// shown, one decimal, and never for a difference in the last bits that the text hides.
TEST(CostCurve, TheThresholdIsTheSameOnBothSides) {
    const double typed = 20.2; // the window's spin box holds a double
    const struct {
        Real percent;
        Real threshold;
        bool beyond;
        const char* text;
    } cases[] = {
        {20, 20, false, "+20,0 %"},
        {-20, 20, false, "-20,0 %"},
        {20 + 1e-12L, 20, false, "+20,0 %"},
        {-20 - 1e-12L, 20, false, "-20,0 %"},
        {20.04L, 20, false, "+20,0 %"},
        {-20.04L, 20, false, "-20,0 %"},
        {20.1L, 20, true, "+20,1 %"},
        {-20.1L, 20, true, "-20,1 %"},
        {20.2L, typed, false, "+20,2 %"},
        {-20.2L, typed, false, "-20,2 %"},
        {20.3L, typed, true, "+20,3 %"},
        {-20.3L, typed, true, "-20,3 %"},
        // Half a tenth rounds away from 0 on both sides; a threshold between tenths.
        {20.25L, 20.2L, true, "+20,3 %"},
        {-20.25L, 20.2L, true, "-20,3 %"},
        {20.1L, 20.05L, true, "+20,1 %"},
        {-20.0L, 20.05L, false, "-20,0 %"},
        // What shows as 0,0 % has no sign and is beyond nothing.
        {0.04L, 0, false, "0,0 %"},
        {-0.04L, 0, false, "0,0 %"},
        {-0.06L, 0, true, "-0,1 %"},
        {1e30L, 25, true, "+1000000000000000019884624838656,0 %"},
        {-1e4000L, 25, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.percent));
        EXPECT_EQ(beyondThreshold(c.percent, c.threshold), c.beyond);
        if (c.text) {
            EXPECT_EQ(deviationText(c.percent, u','), QString::fromUtf8(c.text));
        }
    }

    // Through a fit: y = x through (1; 1,2) and (1; 0,8), each 20 % off the curve in the
    // last bits either way, and neither beyond ±20 %.
    const CurvePoint points[] = {{1, 1.2L}, {1, 0.8L}};
    const CurveFit fit = fitCurve(points, CurveKind::Origin, 20);
    ASSERT_TRUE(fit.made());
    for (const PointOnCurve& on : fit.points) {
        ASSERT_TRUE(on.deviation);
        EXPECT_NEAR(std::fabs(static_cast<double>(*on.deviation)), 20, 1e-12);
        EXPECT_FALSE(on.beyond);
    }
    EXPECT_EQ(deviationText(*fit.points[0].deviation, u','), QStringLiteral("+20,0 %"));
    EXPECT_EQ(deviationText(*fit.points[1].deviation, u','), QStringLiteral("-20,0 %"));
}

// Why a point or the fit shows "-": each reason where it arises.
TEST(CostCurve, SaysWhyADeviationOrRSquaredIsNotThere) {
    const struct {
        const char* name;
        std::vector<CurvePoint> points;
        CurveKind kind;
        std::size_t index; // the point without a deviation
        NoDeviation why;
    } cases[] = {
        {"no curve", {{1, 2}}, CurveKind::Line, 0, NoDeviation::NoCurve},
        {"no y", {{1, 2}, {2, 4}, {3, nan}}, CurveKind::Line, 2, NoDeviation::NoNumber},
        {"no x for the power law",
         {{1, 2}, {2, 4}, {nan, 1}},
         CurveKind::Power,
         2,
         NoDeviation::NoNumber},
        {"the power law at x = 0",
         {{1, 2}, {2, 4}, {0, 1}},
         CurveKind::Power,
         2,
         NoDeviation::NotDefined},
        {"the power law below x = 0",
         {{1, 2}, {2, 4}, {-3, 1}},
         CurveKind::Power,
         2,
         NoDeviation::NotDefined},
        {"the origin line at x = 0",
         {{1, 2}, {2, 4}, {0, 1}},
         CurveKind::Origin,
         2,
         NoDeviation::CurveZero},
        // y = x², and y = x, with a point below 0 that the power law measures but leaves out.
        {"a curve value beyond the reals",
         {{1, 1}, {2, 4}, {1e3000L, -1}},
         CurveKind::Power,
         2,
         NoDeviation::CurveOutOfRange},
        {"a deviation beyond the reals",
         {{1, 1}, {2, 2}, {1e-4000L, -1e4900L}},
         CurveKind::Power,
         2,
         NoDeviation::DeviationOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CurveFit fit = fitCurve(c.points, c.kind);
        EXPECT_FALSE(fit.points.at(c.index).deviation);
        EXPECT_EQ(fit.points.at(c.index).noDeviation, c.why);
        if (fit.made()) {
            EXPECT_EQ(fit.points.at(0).noDeviation, NoDeviation::None);
        }
    }

    const CurvePoint oneY[] = {{1, 2}, {3, 2}};
    EXPECT_EQ(fitCurve(oneY, CurveKind::Line).noRSquared, NoRSquared::AllYEqual);
    // The spread of y squared is beyond the reals, though the line is not.
    const CurvePoint wide[] = {{0, -1e4000L}, {1, 1e4000L}, {2, -1e4000L}};
    const CurveFit overflow = fitCurve(wide, CurveKind::Line);
    ASSERT_TRUE(overflow.made());
    EXPECT_FALSE(overflow.rSquared);
    EXPECT_EQ(overflow.noRSquared, NoRSquared::OutOfRange);
    const CurvePoint onePoint[] = {{1, 2}};
    EXPECT_EQ(fitCurve(onePoint, CurveKind::Line).noRSquared, NoRSquared::NoCurve);
    const CurvePoint fitted[] = {{1, 2}, {2, 3}};
    EXPECT_EQ(fitCurve(fitted, CurveKind::Line).noRSquared, NoRSquared::None);
}

// The fit computes with the full 64-bit mantissa even on a thread whose precision a
// library lowered to a double's 53 bits, and gives that precision back.
TEST(CostCurve, ComputesWithTheFullPrecisionWhateverTheCallers) {
    const CurvePoint points[] = {{1, 2}, {2, 3}, {3, 5}, {4, 6.1L}, {7, 10}};
    for (const CurveKind kind : {CurveKind::Origin, CurveKind::Line, CurveKind::Power}) {
        const CurveFit full = fitCurve(points, kind);
        setRealPrecisionBits(53);
        const CurveFit lowered = fitCurve(points, kind);
        const int afterwards = realPrecisionBits();
        setRealPrecisionBits(64);
        EXPECT_EQ(afterwards, 53);
        EXPECT_EQ(lowered.a, full.a);
        EXPECT_EQ(lowered.b, full.b);
        EXPECT_EQ(*lowered.rSquared, *full.rSquared);
        EXPECT_EQ(*lowered.points[3].deviation, *full.points[3].deviation);
    }
}

TEST(CostCurve, FormulaUnderTheChart) {
    const struct {
        std::vector<CurvePoint> points;
        CurveKind kind;
        QChar separator;
        const char* text;
    } cases[] = {
        {{{1, 3}, {2, 5}, {3, 5}, {0, 1}},
         CurveKind::Origin,
         u',',
         "y = 2·x; R² = 0,636363636363636"},
        {{{1, 2}, {2, 3}, {3, 5}, {4, 6}}, CurveKind::Line, u',', "y = 0,5 + 1,4·x; R² = 0,98"},
        {{{1, 2}, {2, 3}, {3, 5}, {4, 6}}, CurveKind::Line, u'.', "y = 0.5 + 1.4·x; R² = 0.98"},
        {{{0, 3}, {2, 2}}, CurveKind::Line, u',', "y = 3 − 0,5·x; R² = 1"},
        {{{1, 2}, {3, 2}}, CurveKind::Line, u',', "y = 2 + 0·x; R² = -"},
        {{{1, 2}, {2, 2}, {4, 8}, {8, 8}},
         CurveKind::Power,
         u',',
         "y = 1,74110112659225·x^0,8; R² = 0,8"},
        {{{1, 8}, {2, 4}, {4, 2}}, CurveKind::Power, u',', "y = 8·x^-1; R² = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(curveText(fitCurve(c.points, c.kind), c.separator), QString::fromUtf8(c.text));
    }
}

} // namespace
} // namespace designer
