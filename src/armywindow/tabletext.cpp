/*
 * Builds tab-separated text from a view's model: it gathers the selected row numbers, falls back
 * to all rows, then reads the wanted columns of each through the model.
 */
#include "armywindow/tabletext.h"

#include "script/characteristics.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QStringList>
#include <algorithm>

namespace designer {

QString tableText(const QAbstractItemView& view, const QList<int>& columns) {
    const QAbstractItemModel* model = view.model();
    QStringList header;
    for (const int c : columns)
        header << tableCell(model->headerData(c, Qt::Horizontal).toString());
    QString text = header.join(u'\t') + u'\n';
    QList<int> rows;
    if (const QItemSelectionModel* selection = view.selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            rows << index.row();
    // selectedRows() promises no order, so rows clicked as 5, 2, 9 are written as 2, 5, 9.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        for (int r = 0; r < model->rowCount(); ++r)
            rows << r;
    for (const int r : rows) {
        QStringList cells;
        for (const int c : columns)
            cells << tableCell(model->index(r, c).data().toString());
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

} // namespace designer
