/*
 * Fits a curve to points by least squares and measures the points against it. The three kinds
 * share one straight-line regression: fitCurve sorts out the points that can't enter, passes the
 * rest to regress (as logarithms for the power law), turns the line back into a and b, and asks
 * curveValue for the curve at each x. A failed fit is reported as a NoFit value in the result, and
 * curveText gives an empty text for it.
 */
#include "costcurve/costcurve.h"

#include "numbers/precision.h"

#include <cmath>

namespace designer {
namespace {

// The least-squares line v = c + m·u, or v = m·u through the origin, with its R².
struct Regression {
    NoFit failure = NoFit::None;
    Real c = 0;
    Real m = 0;
    std::optional<Real> rSquared;
};

bool allEqual(const std::vector<Real>& values) {
    for (const Real value : values) {
        if (value != values.front())
            return false;
    }
    return true;
}

// Needs at least one value, or it divides 0 by 0; regress checks for two points first.
Real mean(const std::vector<Real>& values) {
    Real sum = 0;
    for (const Real value : values)
        sum += value;
    return sum / static_cast<Real>(values.size());
}

// The sums are taken around the means (two passes), which keeps the digits of points far
// from 0 that stand close together: costs in the thousands differing in the units.
Regression regress(const std::vector<Real>& u, const std::vector<Real>& v, bool throughOrigin) {
    Regression r;
    if (u.size() < 2) {
        r.failure = NoFit::TooFewPoints;
        return r;
    }
    const std::size_t n = u.size();
    const Real uMean = mean(u);
    const Real vMean = mean(v);
    if (throughOrigin) {
        bool anyNonZero = false;
        Real suu = 0;
        Real suv = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Tested on the values and not on suu, because the square of a tiny x can underflow to
            // 0; that case ends as OutOfRange below.
            anyNonZero = anyNonZero || u[i] != 0;
            suu += u[i] * u[i];
            suv += u[i] * v[i];
        }
        if (!anyNonZero) {
            r.failure = NoFit::AllXEqual;
            return r;
        }
        r.m = suv / suu;
    } else {
        if (allEqual(u)) {
            r.failure = NoFit::AllXEqual;
            return r;
        }
        Real suu = 0;
        Real suv = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Real du = u[i] - uMean;
            suu += du * du;
            suv += du * (v[i] - vMean);
        }
        // For (1, 3), (2, 5), (3, 7) the means are 2 and 5, suu is 2 and suv is 4, so m = 2 and c
        // = 5 − 2·2 = 1.
        r.m = suv / suu;
        r.c = vMean - r.m * uMean;
    }
    // A sum of squares that underflowed to 0 or overflowed shows here.
    if (!std::isfinite(r.m) || !std::isfinite(r.c)) {
        r.failure = NoFit::OutOfRange;
        return r;
    }
    if (allEqual(v))
        return r; // nothing to explain: no R²
    Real ssRes = 0;
    Real ssTot = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Real residual = v[i] - (r.c + r.m * u[i]);
        const Real spread = v[i] - vMean;
        ssRes += residual * residual;
        ssTot += spread * spread;
    }
    // Through the origin this can fall below 0: for (1, 3), (2, 1) the slope is 1, ssRes is 5 and
    // ssTot is 2, so R² = −1.5.
    const Real rSquared = 1 - ssRes / ssTot;
    if (std::isfinite(rSquared))
        r.rSquared = rSquared;
    return r;
}

LeftOut leftOut(const CurvePoint& point, CurveKind kind) {
    // Comes first because a NaN would pass the test against 0 below: its comparisons are false.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return LeftOut::NotFinite;
    if (kind == CurveKind::Power && (point.x <= 0 || point.y <= 0))
        return LeftOut::NotPositive;
    return LeftOut::No;
}

} // namespace

std::optional<Real> curveValue(CurveKind kind, Real a, Real b, Real x) {
    Real value = 0;
    switch (kind) {
    case CurveKind::Origin:
        value = b * x;
        break;
    case CurveKind::Line:
        value = a + b * x;
        break;
    case CurveKind::Power:
        // Written as a negation so that a NaN x is turned away too.
        if (!(x > 0))
            return std::nullopt;
        value = a * std::pow(x, b);
        break;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

CurveFit fitCurve(std::span<const CurvePoint> points, CurveKind kind, Real thresholdPercent) {
    // Must live until the return, as the sums, the logarithms and the curveValue calls below are
    // computed under it.
    const ExtendedPrecision precision;
    CurveFit fit;
    fit.kind = kind;
    fit.threshold = thresholdPercent;
    fit.points.resize(points.size());

    // The coordinates of the fitted line: the logarithms for the power law.
    std::vector<Real> u;
    std::vector<Real> v;
    u.reserve(points.size());
    v.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CurvePoint& point = points[i];
        fit.points[i].leftOut = leftOut(point, kind);
        if (fit.points[i].leftOut != LeftOut::No)
            continue;
        if (kind == CurveKind::Power) {
            u.push_back(std::log(point.x));
            v.push_back(std::log(point.y));
        } else {
            u.push_back(point.x);
            v.push_back(point.y);
        }
    }
    fit.used = static_cast<int>(u.size());

    const Regression line = regress(u, v, kind == CurveKind::Origin);
    fit.failure = line.failure;
    if (!fit.made())
        return fit;
    fit.b = line.m;
    // The intercept is ln a: for (1, 2), (2, 8) the line has slope 2 and intercept ln 2, so y =
    // 2·x^2.
    fit.a = kind == CurveKind::Power ? std::exp(line.c) : line.c;
    // exp can overflow, or underflow to 0, which would flatten the whole curve to 0.
    if (!std::isfinite(fit.a) || (kind == CurveKind::Power && fit.a == 0)) {
        fit.failure = NoFit::OutOfRange;
        fit.b = 0;
        fit.a = 0;
        return fit;
    }
    fit.rSquared = line.rSquared;

    for (std::size_t i = 0; i < points.size(); ++i) {
        PointOnCurve& on = fit.points[i];
        const CurvePoint& point = points[i];
        on.curve = curveValue(kind, fit.a, fit.b, point.x);
        if (!on.curve || *on.curve == 0)
            continue;
        // With y = −6 and the curve at −8 the deviation is 2 / 8 × 100 = 25; at a threshold of 25
        // that isn't beyond, as the comparison is strict.
        const Real deviation = (point.y - *on.curve) / std::fabs(*on.curve) * 100;
        // A point whose y isn't finite ends here: it keeps its curve value but gets no deviation.
        if (!std::isfinite(deviation))
            continue;
        on.deviation = deviation;
        on.beyond = std::fabs(deviation) > thresholdPercent;
    }
    return fit;
}

QString curveText(const CurveFit& fit, QChar separator) {
    if (!fit.made())
        return {};
    const QString b = realText(fit.b, separator);
    QString formula;
    switch (fit.kind) {
    case CurveKind::Origin:
        formula = QStringLiteral("y = ") + b + QStringLiteral("·x");
        break;
    case CurveKind::Line: {
        // "y = 3 − 0,5·x" rather than "y = 3 + -0,5·x".
        const QString sign = fit.b < 0 ? QStringLiteral(" − ") : QStringLiteral(" + ");
        // The minus is already in sign, so the slope is written without its own.
        const QString slope = realText(std::fabs(fit.b), separator);
        formula = QStringLiteral("y = ") + realText(fit.a, separator) + sign + slope +
                  QStringLiteral("·x");
        break;
    }
    case CurveKind::Power:
        formula = QStringLiteral("y = ") + realText(fit.a, separator) + QStringLiteral("·x^") + b;
        break;
    }
    const QString rSquared =
        fit.rSquared ? realText(*fit.rSquared, separator) : QStringLiteral("-");
    return formula + QStringLiteral("; R² = ") + rSquared;
}

} // namespace designer
