/*
 * Checks how the codes for a missing curve, deviation or R² turn into messages. Codes are passed
 * in directly, without fitting points, and each message goes through one shared helper. Codes that
 * need no telling must give an empty message.
 */
#include "costcurve/curvereasons.h"

#include <gtest/gtest.h>

namespace designer {
namespace {

// A reason the report and the army window tell: a Russian text for the window and an
// English of the driver's own.
void expectTold(const Message& reason, const char* english) {
    // A failed ASSERT leaves only this helper, before the null code is dereferenced; the calling
    // test goes on.
    ASSERT_NE(reason.code(), nullptr);
    EXPECT_STREQ(reason.code()->context, "CostCurve");
    // The source text need only be present, while the English must match exactly.
    EXPECT_FALSE(reason.source().isEmpty());
    EXPECT_EQ(reason.english(), QString::fromUtf8(english));
}

TEST(CostCurveReasons, EachDashOfTheCurveHasItsReasonInBothLanguages) {
    const auto fit = [](NoFit failure, CurveKind kind) {
        CurveFit f;
        f.failure = failure;
        f.kind = kind;
        return f;
    };
    EXPECT_TRUE(noFitReason(fit(NoFit::None, CurveKind::Line)).isEmpty());
    expectTold(noFitReason(fit(NoFit::TooFewPoints, CurveKind::Power)),
               "fewer than two designs can enter the fit");
    expectTold(noFitReason(fit(NoFit::AllXEqual, CurveKind::Line)),
               "every design of the fit stands at the same x");
    expectTold(noFitReason(fit(NoFit::AllXEqual, CurveKind::Power)),
               "every design of the fit stands at the same x");
    // Only here does the kind change the text: the origin line can be fitted at one shared x, as
    // (2, 5) and (2, 3) give b = 16 / 8 = 2, so it fails only when Σx² is 0.
    expectTold(noFitReason(fit(NoFit::AllXEqual, CurveKind::Origin)), "every x of the fit is 0");
    expectTold(noFitReason(fit(NoFit::OutOfRange, CurveKind::Line)),
               "a coefficient of the curve leaves the range of the numbers");

    // No curve and no number are told where they are missing, not at each design.
    for (const NoDeviation told : {NoDeviation::None, NoDeviation::NoCurve, NoDeviation::NoNumber})
        EXPECT_TRUE(noDeviationReason(told).isEmpty());
    expectTold(noDeviationReason(NoDeviation::NotDefined),
               "a power law has no value at x 0 or below");
    expectTold(noDeviationReason(NoDeviation::CurveOutOfRange),
               "the curve's value leaves the range of the numbers");
    expectTold(noDeviationReason(NoDeviation::CurveZero), "the curve is 0 here");
    expectTold(noDeviationReason(NoDeviation::DeviationOutOfRange),
               "the deviation leaves the range of the numbers");

    for (const NoRSquared told : {NoRSquared::None, NoRSquared::NoCurve})
        EXPECT_TRUE(noRSquaredReason(told).isEmpty());
    // With equal y, SStot is 0 and R² = 1 − SSres / SStot has no value.
    expectTold(noRSquaredReason(NoRSquared::AllYEqual), "every y of the fit is the same");
    expectTold(noRSquaredReason(NoRSquared::OutOfRange),
               "its sums of squares leave the range of the numbers");
}

} // namespace
} // namespace designer
