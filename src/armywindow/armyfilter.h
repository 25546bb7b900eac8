// The army's table as the window shows it (armymodel.h): sorted by any column, numbers as
// numbers, and filtered by body type, by a part of the file name and to the designs that
// break a requirement.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace designer {

class ArmyFilter : public QSortFilterProxyModel {
public:
    explicit ArmyFilter(QObject* parent = nullptr);

    // Rows of the body type only; empty for every type.
    void setBodyType(const QString& body);
    // Rows whose file name holds text, in any case; empty for every file.
    void setNamePart(const QString& text);
    // Only the rows of a design that breaks a requirement under the window's coefficients.
    void setBrokenOnly(bool only);

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString body_;
    QString name_;
    bool brokenOnly_ = false;
};

} // namespace designer
