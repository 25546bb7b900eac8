// The goal dialog's answer: the found design beside the current one, as the rows of
// script/compare.h in a table, and a pareto front drawn as points whose axes are the two
// objectives' fields. It shows what it is given and tells which point the pointer rests on
// or the user clicks; the dialog decides what follows.
#pragma once

#include "goal/search.h"
#include "script/compare.h"

#include <QString>

#include <QSplitter>
#include <functional>
#include <vector>

class QChartView;
class QScatterSeries;
class QTableWidget;

namespace designer {

// A field's caption with its name ("Скорость (bodyMaxVelocity)"); a field the table does not
// know by its name alone.
QString fieldCaption(const QString& field);

class GoalAnswerView : public QSplitter {
public:
    // A point of the front: its index in the found designs.
    using PointEvent = std::function<void(int index)>;

    // Drawn at scale (the factor from the layout's coordinates to the screen's pixels).
    explicit GoalAnswerView(qreal scale, QWidget* parent = nullptr);

    void setHovered(PointEvent hovered) { hovered_ = std::move(hovered); }
    void setClicked(PointEvent clicked) { clicked_ = std::move(clicked); }

    // The table's rows: the current design as A, the found one as B; none clears it.
    void showRows(const std::vector<ComparedCharacteristic>& rows);
    // The front of found (two objectives' values each) over the fields of goal, its numbers
    // with the designer's decimal separator; hidden when found is no front. A front that
    // appears leaves the table the width its rows need once they show, the chart the rest.
    void showFront(const Goal& goal, const std::vector<Candidate>& found, QChar separator);
    void hideFront();
    // Rings the point of the found design index, the one the table shows (-1: none), so
    // that the chart tells which design that is once the pointer has left it.
    void markPoint(int index);
    // The texts of the window's language.
    void retranslate();

    QTableWidget* table() const { return table_; }
    QChartView* frontView() const { return frontView_; }
    QScatterSeries* frontSeries() const { return front_; }
    QScatterSeries* markSeries() const { return mark_; }
    // The width the table needs to show its columns whole, each caption on one line where
    // the dialog is wide enough.
    int tableWidthNeeded() const;
    // The height that shows every row of the table, and the front's chart at its least.
    int heightNeeded() const;

private:
    // The found design whose point is nearest to point; -1 for none.
    int pointIndex(const QPointF& point) const;
    void fitTable();

    QTableWidget* table_ = nullptr;
    QChartView* frontView_ = nullptr;
    QScatterSeries* front_ = nullptr;
    QScatterSeries* mark_ = nullptr; // the ring around the point the table shows
    bool fitPending_ = false;        // a front appeared: the table is fitted to its rows
    qreal markScale_ = 1;
    PointEvent hovered_;
    PointEvent clicked_;
};

} // namespace designer
