// The army's table and the cost curve: the rows' values as numbers for the curve, and the
// column of each design's deviation from it.
#include "armywindow/armymodel.h"

#include "costcurve/curvereasons.h"
#include "document/designdocument.h"

#include <QColor>
#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace designer {

namespace {

// Alpha 80 of 255 leaves the tint translucent, so the cell's text stays readable over it.
const QColor beyondTint(218, 54, 51, 80);

} // namespace

// Returns exactly characteristicCount_ texts: later cells are cut off, and a row with fewer, such
// as one that has no results yet, is filled up with empty strings. An invalid row makes at()
// throw.
QStringList ArmyModel::liveTexts(int row) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    QStringList texts = r.liveCells.mid(0, characteristicCount_);
    while (texts.size() < characteristicCount_)
        texts << QString();
    return texts;
}

// Parses a row's cells once and keeps the numbers by design path until the cells change. The
// reference points into the cache, where a later insertion may move the entries, so callers copy
// what they need at once. Live and saved cells use separate caches because both are keyed by the
// same path.
const std::vector<std::optional<Real>>& ArmyModel::numbersOf(const QStringList& cells,
                                                             QHash<QString, Numbers>& cache,
                                                             const QString& path) const {
    // Creates an empty entry for a path not seen before. Its cell list would equal that of a row
    // without cells, which is why the test below also looks for empty values.
    Numbers& kept = cache[path];
    // The model replaces a row's cells as a whole, so the same list is the same values
    // (a list shared with the row compares at once).
    if (kept.values.empty() || kept.cells != cells) {
        QStringList texts = cells.mid(0, characteristicCount_);
        // Pads to one text per characteristic, so that a short row still hands the table a full
        // set of columns.
        while (texts.size() < characteristicCount_)
            texts << QString();
        const QChar separator = document_.core().decimalSeparator();
        kept.values = table_.values(texts, separator);
        // Keeps the full list, not the cut one, since the next call compares against the full
        // list.
        kept.cells = cells;
    }
    return kept.values;
}

std::vector<std::optional<Real>> ArmyModel::liveNumbers(int row) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    return numbersOf(r.liveCells, liveNumbers_, r.path);
}

std::optional<Real> ArmyModel::liveNumber(int row, int column) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    return numbersOf(r.liveCells, liveNumbers_, r.path).at(static_cast<std::size_t>(column));
}

// Reads the row's saved cells through their own cache; a column outside the parsed values makes
// at() throw, as in liveNumber.
std::optional<Real> ArmyModel::savedNumber(int row, int column) const {
    const Row& r = rows_.at(static_cast<std::size_t>(row));
    return numbersOf(r.savedCells, savedNumbers_, r.path).at(static_cast<std::size_t>(column));
}

// Replaces the marks and repaints the deviation column, but only if something differs, so that
// setting equal marks again causes no signal.
void ArmyModel::setCurveMarks(QHash<QString, CurveMark> marks) {
    const auto same = [](const CurveMark& a, const CurveMark& b) {
        return a.deviation == b.deviation && a.beyond == b.beyond && a.threshold == b.threshold &&
               a.noDeviation == b.noDeviation;
    };
    // With equal sizes, finding each new key among the old marks with the same content proves the
    // two sets equal; a removed design can't slip through.
    bool changed = marks.size() != marks_.size();
    for (auto it = marks.cbegin(); !changed && it != marks.cend(); ++it) {
        const auto old = marks_.constFind(it.key());
        changed = old == marks_.cend() || !same(*old, it.value());
    }
    if (!changed)
        return;
    marks_ = std::move(marks);
    // Without rows the last index would be row -1, which is invalid, so nothing is emitted.
    if (!rows_.empty())
        emit dataChanged(index(0, deviationColumn()), index(rowCount() - 1, deviationColumn()));
}

// Empty in two cases: the design has no mark at all, or its mark carries no deviation.
std::optional<Real> ArmyModel::deviation(int row) const {
    const auto mark = marks_.constFind(rows_.at(static_cast<std::size_t>(row)).path);
    return mark == marks_.cend() ? std::nullopt : mark->deviation;
}

bool ArmyModel::beyond(int row) const {
    const auto mark = marks_.constFind(rows_.at(static_cast<std::size_t>(row)).path);
    return mark != marks_.cend() && mark->beyond;
}

QVariant ArmyModel::deviationData(const Row& row, int role) const {
    const auto mark = marks_.constFind(row.path);
    const std::optional<Real> percent = mark == marks_.cend() ? std::nullopt : mark->deviation;
    switch (role) {
    case Qt::DisplayRole:
        return percent ? deviationText(*percent, document_.core().decimalSeparator())
                       : QStringLiteral("-");
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case SortRole:
        // Minus infinity sorts rows without a deviation below any finite one, so a design at -40 %
        // still comes after them in ascending order.
        return percent ? static_cast<double>(*percent) : -std::numeric_limits<double>::infinity();
    case Qt::BackgroundRole:
        return mark != marks_.cend() && mark->beyond ? QVariant(beyondTint) : QVariant();
    // A design without a mark has no tip. One without a deviation gives the reason, one within the
    // threshold has none, and one beyond it names the threshold.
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
        const QChar separator = document_.core().decimalSeparator();
        return QCoreApplication::translate("ArmyWindow", "за порогом кривой стоимости (±%1 %)")
            .arg(realText(mark->threshold, separator));
    }
    default:
        return {};
    }
}

} // namespace designer
