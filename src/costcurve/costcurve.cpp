/*
 * Fits a straight line, a line through the origin or a power law to points by least squares and
 * tells how far each point stands from the curve. fitCurve leaves out unusable points, passes the
 * rest to regress (as logarithms for the power law), then measures deviations in the original
 * coordinates through curveValue. Trouble is reported in enum values beside the results, per fit
 * and per point. deviationText and beyondThreshold round through the same tenths, so a point is
 * flagged by the figure the reader sees.
 */
#include "costcurve/costcurve.h"

#include "numbers/precision.h"

#include <cmath>

namespace designer {
namespace {

// The least-squares line v = c + m·u, or v = m·u through the origin, with its R².
struct Regression {
    NoFit failure = NoFit::None;
    // Stays 0 through the origin, so c + m·u serves both kinds of line.
    Real c = 0;
    Real m = 0;
    std::optional<Real> rSquared;
    NoRSquared noRSquared = NoRSquared::None;
};

// Compares exactly. An empty vector counts as equal, since the loop never reaches front().
bool allEqual(const std::vector<Real>& values) {
    for (const Real value : values) {
        if (value != values.front())
            return false;
    }
    return true;
}

// Needs at least one value, or it divides 0 by 0; regress turns away fewer than two points first.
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
            // Asked of the values, not of suu: squares of tiny values can underflow to 0, and that
            // case must end as OutOfRange rather than AllXEqual.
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
        // Tested before the sums because a rounded mean can differ from equal values, leaving a
        // tiny suu that is not 0 and a meaningless slope.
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
        r.m = suv / suu;
        // The line passes through the means: for (1, 3), (2, 5), (3, 7) suu is 2 and suv 4, so m =
        // 2 and c = 5 - 2·2 = 1.
        r.c = vMean - r.m * uMean;
    }
    // A sum of squares that underflowed to 0 or overflowed shows here.
    if (!std::isfinite(r.m) || !std::isfinite(r.c)) {
        r.failure = NoFit::OutOfRange;
        return r;
    }
    // With no spread ssTot would be 0 and R² undefined; the line itself still stands, so failure
    // is not set.
    if (allEqual(v)) {
        r.noRSquared = NoRSquared::AllYEqual;
        return r;
    }
    Real ssRes = 0;
    Real ssTot = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Real residual = v[i] - (r.c + r.m * u[i]);
        // Taken around the mean through the origin too, so R² can be negative there: (1, 2) and
        // (2, 1) give m = 0.8, ssRes = 1.8, ssTot = 0.5 and R² = -2.6.
        const Real spread = v[i] - vMean;
        ssRes += residual * residual;
        ssTot += spread * spread;
    }
    const Real rSquared = 1 - ssRes / ssTot;
    if (std::isfinite(rSquared))
        r.rSquared = rSquared;
    else
        r.noRSquared = NoRSquared::OutOfRange;
    return r;
}

LeftOut leftOut(const CurvePoint& point, CurveKind kind) {
    // Must come first: NaN fails every comparison, so the test for positive values would let it
    // pass.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return LeftOut::NotFinite;
    if (kind == CurveKind::Power && (point.x <= 0 || point.y <= 0))
        return LeftOut::NotPositive;
    return LeftOut::No;
}

// The deviation in tenths of a percent, as it is shown; half a tenth away from 0.
Real tenths(Real percent) {
    return std::round(percent * 10);
}

} // namespace

// The figure is split from whole tenths: 12.34 becomes 123, shown as 12 and 3 around the
// separator.
QString deviationText(Real percent, QChar separator) {
    const Real shown = tenths(percent);
    const Real magnitude = std::fabs(shown);
    QString figure;
    if (magnitude < 1e18L) {
        const auto whole = static_cast<unsigned long long>(magnitude);
        figure = QString::number(whole / 10) + separator + QString::number(whole % 10);
    } else {
        // Beyond the whole numbers of 64 bits the tenths are no digits of the figure.
        figure = QString::number(static_cast<double>(magnitude / 10), 'f', 1);
        figure.replace(u'.', separator);
    }
    // The sign follows the rounded value, so -0.04 is shown as 0 without a minus.
    const QString sign = shown == 0  ? QString()
                         : shown < 0 ? QStringLiteral("-")
                                     : QStringLiteral("+");
    return sign + figure + QStringLiteral(" %");
}

bool beyondThreshold(Real percent, Real thresholdPercent) {
    // The threshold in tenths. One written with a decimal and read as a double (the
    // window's spin box) may stand a last bit away from its whole number of tenths, which
    // would otherwise decide a deviation shown as exactly the threshold.
    Real limit = thresholdPercent * 10;
    const Real whole = std::round(limit);
    // The tolerance is relative and far below a tenth, so a threshold of 5.25 keeps its 52.5
    // tenths.
    if (std::fabs(limit - whole) <= std::fabs(whole) * 1e-12L)
        limit = whole;
    return std::fabs(tenths(percent)) > limit;
}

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
        // Written as a negation so that NaN is refused as well.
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
    const ExtendedPrecision precision;
    CurveFit fit;
    fit.kind = kind;
    fit.threshold = thresholdPercent;
    // One result per point at the same index, left-out points included; u and v are packed, so
    // their indices do not match.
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
    // The fitted line is ln y = c + b·ln x, hence a = e^c: (1, 3) and (2, 12) give b = 2 and a =
    // 3.
    fit.a = kind == CurveKind::Power ? std::exp(line.c) : line.c;
    // The exponential can overflow or underflow to 0, even when c is finite. Both coefficients are
    // then cleared, since b is already set.
    if (!std::isfinite(fit.a) || (kind == CurveKind::Power && fit.a == 0)) {
        fit.failure = NoFit::OutOfRange;
        fit.b = 0;
        fit.a = 0;
        return fit;
    }
    fit.rSquared = line.rSquared;
    fit.noRSquared = line.noRSquared;

    for (std::size_t i = 0; i < points.size(); ++i) {
        PointOnCurve& on = fit.points[i];
        const CurvePoint& point = points[i];
        // Computed before the checks, so a point left out for its y alone still gets its curve
        // value; under the power law one with x > 0 and y <= 0 gets a deviation too.
        on.curve = curveValue(kind, fit.a, fit.b, point.x);
        if (on.leftOut == LeftOut::NotFinite) {
            on.noDeviation = NoDeviation::NoNumber;
            continue;
        }
        if (!on.curve) {
            on.noDeviation = kind == CurveKind::Power && point.x <= 0
                                 ? NoDeviation::NotDefined
                                 : NoDeviation::CurveOutOfRange;
            continue;
        }
        if (*on.curve == 0) {
            on.noDeviation = NoDeviation::CurveZero;
            continue;
        }
        // Dividing by the magnitude keeps the sign meaning above or below: -8 against a curve at
        // -10 is +20 %.
        const Real deviation = (point.y - *on.curve) / std::fabs(*on.curve) * 100;
        if (!std::isfinite(deviation)) {
            on.noDeviation = NoDeviation::DeviationOutOfRange;
            continue;
        }
        on.deviation = deviation;
        on.noDeviation = NoDeviation::None;
        on.beyond = beyondThreshold(deviation, thresholdPercent);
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
        // The sign is already written between the terms, so the slope goes in without its own.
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
