// The chart of the army's cost curve (costcurve/curvechart.h): one point per design,
// coloured by body type, the designs past the threshold ringed, the old position of a
// design faint and joined to the new one while a coefficient differs from world.ini, and
// the curve through the points. It only draws what the army window hands it.
#pragma once

#include "costcurve/curvechart.h"

#include <QChartView>
#include <vector>

QT_BEGIN_NAMESPACE
class QAbstractSeries;
class QGraphicsPathItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace designer {

class CostCurveView : public QChartView, public CostCurveChart {
public:
    CostCurveView(QWidget* parent, qreal scale);

    QWidget* widget() override { return this; }
    void show(const CurveChartData& data) override;
    void onHover(std::function<QString(int)> hovered) override { hovered_ = std::move(hovered); }
    void onClick(std::function<void(int)> clicked) override { clicked_ = std::move(clicked); }
    void onDoubleClick(std::function<void(int)> opened) override { opened_ = std::move(opened); }
    void highlight(int point) override;
    std::optional<Message> saveImage(const QString& path, const QString& title,
                                     const QString& footer) override;
    bool canWriteSvg() const override;

    // The colour of a body type's points, by its index in the data's body types.
    static QColor bodyColor(int body);

protected:
    // The tip of the hovered point stays while the pointer rests on it: the scene would
    // hide it, having no item with a tip of its own there.
    bool viewportEvent(QEvent* event) override;

private:
    // The range of every point drawn, old positions included: the finite ones', or 0 to 1
    // when there is none.
    struct PlotRange {
        double minX = 0;
        double maxX = 1;
        double minY = 0;
        double maxY = 1;
        bool any = false; // a point is drawn
    };
    static PlotRange plotRange(const std::vector<CurveChartPoint>& points);
    // The parts of show, each series given the new data's points, in the order drawn.
    void showOldPositions();
    void showCurve(const PlotRange& range);
    void showRings();
    void showBodies();
    // The axes' bounds and ticks around range, with a margin.
    void fitAxes(const PlotRange& range);
    // The point of the latest data that a series shows at p; -1 for none.
    int pointAt(QScatterSeries* series, const QPointF& p) const;
    QScatterSeries* pointSeries(const QString& name);
    // Makes the axes and the series the first time data comes.
    void build();
    void attach(QAbstractSeries* series);
    // The lines from the old positions to the new, in the plot's coordinates of now.
    void placeJoins();

    qreal scale_;
    CurveChartData data_;
    QValueAxis* x_ = nullptr;
    QValueAxis* y_ = nullptr;
    QGraphicsPathItem* joins_ = nullptr;
    QScatterSeries* old_ = nullptr;
    QLineSeries* curve_ = nullptr;
    QScatterSeries* rings_ = nullptr;
    QScatterSeries* chosen_ = nullptr;    // the highlighted point's mark, under the points
    std::vector<QScatterSeries*> bodies_; // by the index of the body type
    QString tip_;                         // the hovered point's tip; empty off every point

public:
    // The lines joining the old positions to the new, and the highlighted point's mark, for
    // the tests.
    const QGraphicsPathItem* joins() const { return joins_; }
    const QScatterSeries* highlighted() const { return chosen_; }

private:
    // Each series of points with the indices of its points in the data, in its order.
    std::vector<std::pair<QScatterSeries*, std::vector<int>>> indices_;
    std::function<QString(int)> hovered_;
    std::function<void(int)> clicked_;
    std::function<void(int)> opened_;
};

} // namespace designer
