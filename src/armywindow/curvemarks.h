// The designs against the cost curve as the tab "Кривая стоимости" computed it (curvetab.h):
// each design file's mark, its deviation from the curve and whether it is past the
// threshold, and the army table's column "Отклонение от кривой" made of them.
#pragma once

#include "costcurve/costcurve.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace designer {

// A design against the curve, as the window computed it.
struct CurveMark {
    std::optional<Real> deviation; // percent
    bool beyond = false;           // past the threshold either way
    Real threshold = 0;
    // Why there is no deviation, which the cell's tip tells.
    NoDeviation noDeviation = NoDeviation::NoCurve;
    bool operator==(const CurveMark&) const = default;
};

// The designs' marks by their files; a design without one shows "-".
class CurveMarks {
public:
    // Holds marks from now on; whether any mark differs from those held before.
    bool set(QHash<QString, CurveMark> marks);
    // The deviation of the design file at path, and whether it is past the threshold.
    std::optional<Real> deviation(const QString& path) const;
    bool beyond(const QString& path) const;
    // The column's cell of the design file at path for role: the deviation in percent
    // ("+12,3 %") with separator, sortable by its number (the army model's SortRole),
    // tinted where it is past the threshold, its tip why there is none or that it is past.
    QVariant data(const QString& path, int role, QChar separator) const;

private:
    QHash<QString, CurveMark> marks_;
};

} // namespace designer
