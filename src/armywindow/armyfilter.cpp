/*
 * Sorts and filters the army's rows for the view, testing values taken straight from the source
 * model. Each setter stores its condition and calls invalidateFilter(), which makes Qt ask
 * filterAcceptsRow() again; a row has to pass all three conditions.
 */
#include "armywindow/armyfilter.h"

#include "armywindow/armymodel.h"

namespace designer {

ArmyFilter::ArmyFilter(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(ArmyModel::SortRole);
    setDynamicSortFilter(true);
}

void ArmyFilter::setBodyType(const QString& body) {
    body_ = body;
    invalidateFilter();
}

void ArmyFilter::setNamePart(const QString& text) {
    name_ = text;
    invalidateFilter();
}

void ArmyFilter::setBrokenOnly(bool only) {
    brokenOnly_ = only;
    invalidateFilter();
}

// The cast is unchecked, so the source model has to be an ArmyModel. The body type is compared
// with the raw cell value, not with the rendered name the cell shows.
bool ArmyFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
    const auto* army = static_cast<const ArmyModel*>(sourceModel());
    if (!name_.isEmpty() &&
        !army->liveValue(row, ArmyModel::fileColumn).contains(name_, Qt::CaseInsensitive))
        return false;
    if (brokenOnly_ && army->brokenRequirements(row) == 0)
        return false;
    return body_.isEmpty() || army->liveValue(row, ArmyModel::bodyColumn) == body_;
    Q_UNUSED(parent);
}

bool ArmyFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(ArmyModel::SortRole);
    const QVariant b = right.data(ArmyModel::SortRole);
    const bool numberA = a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Int;
    const bool numberB = b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Int;
    if (numberA && numberB)
        return a.toDouble() < b.toDouble();
    // In ascending order a number goes before a text.
    if (numberA != numberB)
        return numberA;
    return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
}

} // namespace designer
