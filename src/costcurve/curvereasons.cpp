/*
 * Turns the three reason enums of a curve fit into messages for display. Each reason has a
 * constant holding its translation context, a Russian source text and an English text, and three
 * independent switches pick the constant that matches the enum value. An empty message means that
 * there is nothing to tell here. The functions keep no state and compute nothing from the points,
 * so they can be called in any order once the fit is filled in.
 */
#include "costcurve/curvereasons.h"

#include <QCoreApplication>

namespace designer {

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction and yields the literal unchanged, so its
// context must stay equal to the first field for a lookup to find the translation.
constexpr MessageCode tooFewPoints{
    "CostCurve", QT_TRANSLATE_NOOP("CostCurve", "меньше двух проектов с числами в обоих столбцах"),
    "fewer than two designs can enter the fit"};
// The window says the same of the line through the origin, whose x then are all 0.
constexpr MessageCode allXEqual{"CostCurve",
                                QT_TRANSLATE_NOOP("CostCurve", "все проекты стоят в одном X"),
                                "every design of the fit stands at the same x"};
constexpr MessageCode allXZero{"CostCurve",
                               QT_TRANSLATE_NOOP("CostCurve", "все проекты стоят в одном X"),
                               "every x of the fit is 0"};
constexpr MessageCode fitOutOfRange{
    "CostCurve", QT_TRANSLATE_NOOP("CostCurve", "её коэффициенты вне диапазона чисел"),
    "a coefficient of the curve leaves the range of the numbers"};

constexpr MessageCode notDefined{
    "CostCurve",
    QT_TRANSLATE_NOOP("CostCurve", "степенная кривая не имеет значения при X 0 и ниже"),
    "a power law has no value at x 0 or below"};
constexpr MessageCode curveOutOfRange{
    "CostCurve", QT_TRANSLATE_NOOP("CostCurve", "значение кривой здесь вне диапазона чисел"),
    "the curve's value leaves the range of the numbers"};
// The deviation divides by |curve|: the line y = -10 + 2·x is 0 at x = 5, so no percentage exists
// there.
constexpr MessageCode curveZero{"CostCurve",
                                QT_TRANSLATE_NOOP("CostCurve", "кривая здесь проходит через 0"),
                                "the curve is 0 here"};
constexpr MessageCode deviationOutOfRange{
    "CostCurve", QT_TRANSLATE_NOOP("CostCurve", "отклонение вне диапазона чисел"),
    "the deviation leaves the range of the numbers"};

// With y = 7, 7, 7 the mean is 7 and SStot is 0, which leaves 1 − SSres / SStot undefined.
constexpr MessageCode allYEqual{"CostCurve",
                                QT_TRANSLATE_NOOP("CostCurve", "все Y подбора одинаковы"),
                                "every y of the fit is the same"};
constexpr MessageCode squaresOutOfRange{
    "CostCurve", QT_TRANSLATE_NOOP("CostCurve", "суммы квадратов вне диапазона чисел"),
    "its sums of squares leave the range of the numbers"};

} // namespace

// A default-constructed CurveFit gives the too-few-points message, since that is its initial
// failure.
Message noFitReason(const CurveFit& fit) {
    switch (fit.failure) {
    case NoFit::None:
        break;
    case NoFit::TooFewPoints:
        return Message(tooFewPoints);
    case NoFit::AllXEqual:
        // Equal x above 0 still fix a line through the origin: (5, 10) and (5, 20) give the slope
        // 150 / 50 = 3.
        return Message(fit.kind == CurveKind::Origin ? allXZero : allXEqual);
    case NoFit::OutOfRange:
        return Message(fitOutOfRange);
    }
    return {};
}

Message noDeviationReason(NoDeviation why) {
    switch (why) {
    // These three give the same empty message, so a caller that must tell them apart needs the
    // enum value itself.
    case NoDeviation::None:
    case NoDeviation::NoCurve:
    case NoDeviation::NoNumber:
        break;
    case NoDeviation::NotDefined:
        return Message(notDefined);
    case NoDeviation::CurveOutOfRange:
        return Message(curveOutOfRange);
    case NoDeviation::CurveZero:
        return Message(curveZero);
    case NoDeviation::DeviationOutOfRange:
        return Message(deviationOutOfRange);
    }
    return {};
}

Message noRSquaredReason(NoRSquared why) {
    switch (why) {
    case NoRSquared::None:
    case NoRSquared::NoCurve:
        break;
    case NoRSquared::AllYEqual:
        return Message(allYEqual);
    case NoRSquared::OutOfRange:
        return Message(squaresOutOfRange);
    }
    return {};
}

} // namespace designer
