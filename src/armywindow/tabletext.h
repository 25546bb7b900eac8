// The army window's tables as text that a spreadsheet pastes as a table.
#pragma once

#include <QAbstractItemView>
#include <QList>
#include <QString>

namespace designer {

// The header and the rows the view's user chose, in the table's order (every row when none
// is chosen), of the given columns of the view's model: a row a line, tabs between the
// cells, each cell as a table's cell (tableCell).
QString tableText(const QAbstractItemView& view, const QList<int>& columns);

} // namespace designer
