/*
 * Keeps the curve's marks by design path and turns one mark into what a table cell needs: text,
 * alignment, sort number, tint or tip. The marks are replaced as a whole, and the three readers
 * look a path up anew at each call, so a path without a mark gives an empty answer.
 */
#include "armywindow/curvemarks.h"

#include "armywindow/armymodel.h"
#include "costcurve/curvereasons.h"
#include "numbers/numbers.h"

#include <QColor>
#include <QCoreApplication>
#include <limits>

namespace designer {

namespace {

const QColor beyondTint(218, 54, 51, 80);

} // namespace

bool CurveMarks::set(QHash<QString, CurveMark> marks) {
    // Equal sizes plus each new key found with an equal value prove both hashes the same, so a key
    // that was dropped needs no search of its own: {a, b} against {a, c} already fails at c.
    bool changed = marks.size() != marks_.size();
    for (auto it = marks.cbegin(); !changed && it != marks.cend(); ++it) {
        const auto old = marks_.constFind(it.key());
        changed = old == marks_.cend() || *old != it.value();
    }
    if (!changed)
        return false;
    marks_ = std::move(marks);
    return true;
}

std::optional<Real> CurveMarks::deviation(const QString& path) const {
    const auto mark = marks_.constFind(path);
    return mark == marks_.cend() ? std::nullopt : mark->deviation;
}

bool CurveMarks::beyond(const QString& path) const {
    const auto mark = marks_.constFind(path);
    return mark != marks_.cend() && mark->beyond;
}

QVariant CurveMarks::data(const QString& path, int role, QChar separator) const {
    const auto mark = marks_.constFind(path);
    const std::optional<Real> percent = mark == marks_.cend() ? std::nullopt : mark->deviation;
    switch (role) {
    case Qt::DisplayRole:
        return percent ? deviationText(*percent, separator) : QStringLiteral("-");
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case ArmyModel::SortRole:
        // Minus infinity sorts designs without a deviation below any finite one, even -100 %.
        return percent ? static_cast<double>(*percent) : -std::numeric_limits<double>::infinity();
    case Qt::BackgroundRole:
        return mark != marks_.cend() && mark->beyond ? QVariant(beyondTint) : QVariant();
    case Qt::ToolTipRole: {
        if (mark == marks_.cend())
            return {};
        if (!percent) {
            // Empty where the table shows why (no number in a column) or the line under
            // the chart does (no curve).
            const QString why = noDeviationReason(mark->noDeviation).text();
            return why.isEmpty() ? QVariant() : QVariant(why);
        }
        if (!mark->beyond)
            return {};
        // Reached only with a deviation past the threshold; the ± is there because either side
        // counts.
        return QCoreApplication::translate("ArmyWindow", "за порогом кривой стоимости (±%1 %)")
            .arg(realText(mark->threshold, separator));
    }
    default:
        return {};
    }
}

} // namespace designer
