#include "goalwindow/goalanswer.h"

#include "script/characteristics.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPen>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <limits>

namespace designer {

namespace {

// The caption of a field alone, for an axis; a field the table does not know by its name.
QString axisTitle(const QString& field) {
    const QByteArray name = field.toLatin1();
    return controlName(name.constData()).text();
}

// The numbers on the chart's axes with the designer's decimal separator and no group
// separator, as the charts window writes them.
QLocale axisLocale(QChar separator) {
    QLocale locale = separator == u',' ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString fieldCaption(const QString& field) {
    const QByteArray name = field.toLatin1();
    const QString caption = controlName(name.constData()).text();
    return caption == field ? field : QStringLiteral("%1 (%2)").arg(caption, field);
}

GoalAnswerView::GoalAnswerView(qreal scale, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent), markScale_(scale) {
    setObjectName(QStringLiteral("answer"));
    setChildrenCollapsible(false);
    table_ = new QTableWidget(0, 4);
    table_->setObjectName(QStringLiteral("result"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Empty, it keeps room for a few rows (heightNeeded() tells what its rows need).
    table_->setMinimumHeight(table_->horizontalHeader()->sizeHint().height() +
                             3 * table_->verticalHeader()->defaultSectionSize() +
                             2 * table_->frameWidth());
    addWidget(table_);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setLocalizeNumbers(true);
    const qreal margin = 4 * scale;
    chart->setMargins(QMargins(qRound(margin), qRound(margin), qRound(margin), qRound(margin)));
    front_ = new QScatterSeries;
    front_->setObjectName(QStringLiteral("front"));
    // Points of a size that shows at 96 dpi as at 192, in the highlight colour of the
    // window's palette (the chart's theme would draw them white on its white plot).
    front_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    front_->setMarkerSize(std::max<qreal>(6, 8 * scale));
    // Under the points, so that a click on the ringed one reaches its point.
    mark_ = new QScatterSeries;
    mark_->setObjectName(QStringLiteral("shownPoint"));
    mark_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    mark_->setMarkerSize(2.2 * front_->markerSize());
    chart->addSeries(mark_);
    chart->addSeries(front_);
    chart->createDefaultAxes();
    frontView_ = new QChartView(chart);
    frontView_->setObjectName(QStringLiteral("frontChart"));
    frontView_->setRenderHint(QPainter::Antialiasing);
    frontView_->setMinimumSize(qRound(240 * scale), qRound(220 * scale));
    frontView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frontView_->hide();
    addWidget(frontView_);
    setStretchFactor(0, 1);
    setStretchFactor(1, 1);
    // A point of the front shows its design while the pointer rests on it; a click applies
    // it.
    connect(front_, &QScatterSeries::hovered, this, [this](const QPointF& point, bool state) {
        if (state && hovered_)
            hovered_(pointIndex(point));
    });
    connect(front_, &QScatterSeries::clicked, this, [this](const QPointF& point) {
        const int index = pointIndex(point);
        if (index >= 0 && clicked_)
            clicked_(index);
    });
}

int GoalAnswerView::pointIndex(const QPointF& point) const {
    const QList<QPointF> points = front_->points();
    int nearest = -1;
    qreal distance = std::numeric_limits<qreal>::max();
    for (int i = 0; i < points.size(); ++i) {
        const QPointF d = points[i] - point;
        const qreal here = d.x() * d.x() + d.y() * d.y();
        if (here < distance) {
            distance = here;
            nearest = i;
        }
    }
    return nearest;
}

int GoalAnswerView::tableWidthNeeded() const {
    const QHeaderView* header = table_->horizontalHeader();
    // The view's public reading of the cells' widths.
    const QAbstractItemView* view = table_;
    int width = 2 * table_->frameWidth();
    for (int column = 0; column < table_->columnCount(); ++column)
        width += std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
    if (table_->rowCount() > 0 && table_->verticalScrollBar()->isVisible())
        width += table_->verticalScrollBar()->sizeHint().width();
    return width;
}

int GoalAnswerView::heightNeeded() const {
    int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
    for (int row = 0; row < table_->rowCount(); ++row)
        height += table_->rowHeight(row);
    if (table_->horizontalScrollBar()->isVisible())
        height += table_->horizontalScrollBar()->sizeHint().height();
    height = std::max(height, table_->minimumHeight());
    if (!frontView_->isHidden())
        height = std::max(height, frontView_->minimumHeight());
    return height;
}

// The table as wide as its rows need, the chart keeping two fifths of the width at least
// (its numbers need them), and its smallest width.
void GoalAnswerView::fitTable() {
    fitPending_ = false;
    const int room = width() - handleWidth();
    if (room <= 0)
        return;
    const int chart = std::max(frontView_->minimumWidth(), room * 2 / 5);
    const int table = std::clamp(tableWidthNeeded(), room / 2, std::max(room / 2, room - chart));
    setSizes({table, room - table});
}

void GoalAnswerView::markPoint(int index) {
    if (index < 0 || index >= front_->count()) {
        mark_->clear();
        return;
    }
    mark_->replace(QList<QPointF>{front_->at(index)});
}

void GoalAnswerView::showRows(const std::vector<ComparedCharacteristic>& rows) {
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const ComparedCharacteristic& r = rows[static_cast<std::size_t>(row)];
        // The body type's cells as the selector shows it, in the window's language.
        const QString cells[] = {comparedName(r).text(), bodyTypeName(r.a).text(),
                                 bodyTypeName(r.b).text(), r.difference};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont font = item->font();
            font.setBold(r.differs);
            item->setFont(font);
            table_->setItem(row, column, item);
        }
    }
    if (fitPending_ && !rows.empty() && !frontView_->isHidden())
        fitTable();
}

void GoalAnswerView::hideFront() {
    front_->clear();
    mark_->clear();
    frontView_->setVisible(false);
}

void GoalAnswerView::showFront(const Goal& goal, const std::vector<Candidate>& found,
                               QChar separator) {
    if (found.empty() || !goal.pareto()) {
        hideFront();
        return;
    }
    front_->clear();
    mark_->clear();
    const bool shown = !frontView_->isHidden();
    frontView_->setVisible(true);
    // A front that appears takes half of the answer's width until the table's rows show,
    // which then take the width they need; the chart grows with the dialog.
    if (!shown) {
        const int half = width() / 2;
        setSizes({half, width() - half});
        fitPending_ = true;
        if (table_->rowCount() > 0)
            fitTable();
    }
    const QColor highlight = palette().color(QPalette::Highlight);
    front_->setColor(highlight);
    front_->setBorderColor(highlight.darker(140));
    mark_->setBrush(Qt::NoBrush);
    mark_->setPen(QPen(highlight.darker(160), std::max<qreal>(2, 2 * markScale_)));
    QChart* chart = frontView_->chart();
    const QLocale locale = axisLocale(separator);
    if (chart->locale() != locale)
        chart->setLocale(locale);
    qreal minX = std::numeric_limits<qreal>::max();
    qreal maxX = std::numeric_limits<qreal>::lowest();
    qreal minY = minX;
    qreal maxY = maxX;
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(found.size()));
    for (const Candidate& c : found) {
        const auto x = static_cast<qreal>(c.values[0]);
        const auto y = static_cast<qreal>(c.values[1]);
        points.append({x, y});
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    front_->replace(points);
    const qreal padX = std::max<qreal>(1e-9, (maxX - minX) * 0.05 + 1e-9);
    const qreal padY = std::max<qreal>(1e-9, (maxY - minY) * 0.05 + 1e-9);
    const QString& fieldX = goal.objectives[0].field;
    const QString& fieldY = goal.objectives[1].field;
    // The axes carry the captions alone, which fit; the fields' names are in the tooltip.
    const QList<QAbstractAxis*> x = chart->axes(Qt::Horizontal);
    const QList<QAbstractAxis*> y = chart->axes(Qt::Vertical);
    // The titles in the dialog's own font, as the tick labels, so that they fit the axes.
    QFont title = font();
    title.setBold(true);
    for (QAbstractAxis* axis : x + y)
        axis->setTitleFont(title);
    if (!x.isEmpty()) {
        x.front()->setRange(minX - padX, maxX + padX);
        x.front()->setTitleText(axisTitle(fieldX));
    }
    if (!y.isEmpty()) {
        y.front()->setRange(minY - padY, maxY + padY);
        y.front()->setTitleText(axisTitle(fieldY));
    }
    frontView_->setToolTip(
        QCoreApplication::translate("GoalWindow", "по горизонтали: %1\nпо вертикали: %2")
            .arg(fieldCaption(fieldX), fieldCaption(fieldY)));
}

void GoalAnswerView::retranslate() {
    table_->setHorizontalHeaderLabels({QCoreApplication::translate("GoalWindow", "характеристика"),
                                       QCoreApplication::translate("GoalWindow", "сейчас"),
                                       QCoreApplication::translate("GoalWindow", "найдено"),
                                       QCoreApplication::translate("GoalWindow", "изменение")});
}

} // namespace designer
