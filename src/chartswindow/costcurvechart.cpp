#include "chartswindow/costcurvechart.h"

#include "chartswindow/imagefile.h"

#include <QChart>
#include <QCursor>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>

namespace designer {

namespace {

// Samples of the curve across the chart's width: enough for a power law to look smooth.
constexpr int curveSamples = 96;

void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

} // namespace

// The view is made with its chart: a view made without one makes a chart of its own, which
// a later setChart would let go of and leave behind.
CostCurveView::CostCurveView(QWidget* parent, qreal scale)
    : QChartView(new QChart, parent), scale_(scale) {
    setObjectName(QStringLiteral("costCurveChart"));
    setRenderHint(QPainter::Antialiasing);
    QChart* chart = this->chart();
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setBackgroundRoundness(0);
    joins_ = new QGraphicsPathItem(chart);
    joins_->setPen(QPen(QColor(160, 160, 160, 160), 1 * scale_, Qt::DashLine));
    joins_->setZValue(1);
    // The joins follow the plot as the view is resized.
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeJoins(); });
}

QColor CostCurveView::bodyColor(int body) {
    static const std::array<QColor, 8> colors = {
        QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
        QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2),
        QColor(0x7f, 0x7f, 0x7f), QColor(0x17, 0xbe, 0xcf)};
    return colors[static_cast<std::size_t>(std::max(0, body)) % colors.size()];
}

QScatterSeries* CostCurveView::pointSeries(const QString& name) {
    auto* series = new QScatterSeries;
    series->setName(name);
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(9 * scale_);
    connect(series, &QScatterSeries::hovered, this, [this, series](const QPointF& p, bool on) {
        const int point = on ? pointAt(series, p) : -1;
        const QString tip = hovered_ ? hovered_(point) : QString();
        if (point >= 0 && !tip.isEmpty())
            QToolTip::showText(QCursor::pos(), tip, this);
        else
            QToolTip::hideText();
    });
    connect(series, &QScatterSeries::clicked, this, [this, series](const QPointF& p) {
        const int point = pointAt(series, p);
        if (point >= 0 && clicked_)
            clicked_(point);
    });
    connect(series, &QScatterSeries::doubleClicked, this, [this, series](const QPointF& p) {
        const int point = pointAt(series, p);
        if (point >= 0 && opened_)
            opened_(point);
    });
    indices_.push_back({series, {}});
    return series;
}

int CostCurveView::pointAt(QScatterSeries* series, const QPointF& p) const {
    for (const auto& [shown, points] : indices_) {
        if (shown != series)
            continue;
        // The series hands back the point it holds, or where the pointer is on its marker:
        // the nearest of its points.
        int best = -1;
        qreal bestDistance = 0;
        const QList<QPointF> at = series->points();
        for (qsizetype i = 0; i < at.size() && i < static_cast<qsizetype>(points.size()); ++i) {
            const QPointF d =
                chart()->mapToPosition(at[i], series) - chart()->mapToPosition(p, series);
            const qreal distance = d.manhattanLength();
            if (best < 0 || distance < bestDistance) {
                best = points[static_cast<std::size_t>(i)];
                bestDistance = distance;
            }
        }
        return best;
    }
    return -1;
}

void CostCurveView::build() {
    // The series are made once and given new points on every update: far cheaper than
    // making them anew. In the order they are drawn: the old positions, the curve, the
    // rings, then the body types' points on top (made as the body types come).
    QChart* c = chart();
    x_ = new QValueAxis;
    y_ = new QValueAxis;
    x_->setLabelFormat(QStringLiteral("%g"));
    y_->setLabelFormat(QStringLiteral("%g"));
    c->addAxis(x_, Qt::AlignBottom);
    c->addAxis(y_, Qt::AlignLeft);
    old_ = new QScatterSeries;
    old_->setMarkerSize(7 * scale_);
    old_->setColor(QColor(160, 160, 160, 110));
    old_->setBorderColor(QColor(160, 160, 160, 110));
    attach(old_);
    hideFromLegend(c, old_);
    curve_ = new QLineSeries;
    curve_->setPen(QPen(QColor(40, 40, 40), 2 * scale_));
    attach(curve_);
    rings_ = pointSeries(QString());
    rings_->setMarkerSize(17 * scale_);
    rings_->setColor(Qt::transparent);
    rings_->setBorderColor(QColor(0xd6, 0x27, 0x28));
    rings_->setPen(QPen(QColor(0xd6, 0x27, 0x28), 2.5 * scale_));
    attach(rings_);
}

void CostCurveView::attach(QAbstractSeries* series) {
    chart()->addSeries(series);
    series->attachAxis(x_);
    series->attachAxis(y_);
}

void CostCurveView::show(const CurveChartData& shown) {
    data_ = shown;
    const CurveChartData& in = data_;
    QChart* c = chart();
    if (!x_)
        build();
    x_->setTitleText(in.xTitle);
    y_->setTitleText(in.yTitle);
    for (auto& [series, points] : indices_)
        points.clear();

    // The range of every point drawn, old positions included, with a margin.
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    bool any = false;
    const auto extend = [&](Real rx, Real ry) {
        const auto px = static_cast<double>(rx);
        const auto py = static_cast<double>(ry);
        if (!std::isfinite(px) || !std::isfinite(py))
            return;
        if (!any) {
            minX = maxX = px;
            minY = maxY = py;
            any = true;
            return;
        }
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    };
    for (const CurveChartPoint& p : in.points) {
        extend(p.x, p.y);
        if (p.moved)
            extend(p.oldX, p.oldY);
    }

    // The old positions, faint, each joined to its design's new one by a path drawn over the
    // plot (one item, however many designs moved; placeJoins).
    QList<QPointF> at;
    for (const CurveChartPoint& p : in.points)
        if (p.moved)
            at.append(QPointF(static_cast<double>(p.oldX), static_cast<double>(p.oldY)));
    old_->replace(at);

    // The curve across the points' range (from 0 for a line through the origin).
    at.clear();
    if (in.fit.made() && any) {
        const double from = in.fit.kind == CurveKind::Origin ? std::min(0.0, minX) : minX;
        const double to = maxX;
        for (int i = 0; i <= curveSamples; ++i) {
            const double x = from + (to - from) * i / curveSamples;
            const std::optional<Real> value =
                curveValue(in.fit.kind, in.fit.a, in.fit.b, static_cast<Real>(x));
            if (value && std::isfinite(static_cast<double>(*value)))
                at.append(QPointF(x, static_cast<double>(*value)));
        }
    }
    curve_->replace(at);
    curve_->setName(in.curveLegend);
    for (QLegendMarker* marker : c->legend()->markers(curve_))
        marker->setVisible(!at.isEmpty());

    // The rings of the designs past the threshold, under the points.
    at.clear();
    std::vector<int>& ringed = indices_.front().second;
    for (std::size_t i = 0; i < in.points.size(); ++i) {
        const CurveChartPoint& p = in.points[i];
        if (!p.beyond)
            continue;
        at.append(QPointF(static_cast<double>(p.x), static_cast<double>(p.y)));
        ringed.push_back(static_cast<int>(i));
    }
    rings_->replace(at);
    rings_->setName(in.beyondLegend);
    // The legend shows the ring as it is drawn, not a blank square.
    for (QLegendMarker* marker : c->legend()->markers(rings_)) {
        marker->setVisible(!at.isEmpty());
        marker->setPen(rings_->pen());
        marker->setBrush(Qt::white);
    }

    // The designs, a series of each body type; one without designs leaves the legend.
    while (bodies_.size() < static_cast<std::size_t>(in.bodies.size())) {
        const int body = static_cast<int>(bodies_.size());
        QScatterSeries* series = pointSeries(QString());
        series->setColor(bodyColor(body));
        series->setBorderColor(bodyColor(body).darker(130));
        attach(series);
        bodies_.push_back(series);
    }
    std::vector<QList<QPointF>> byBody(bodies_.size());
    for (std::size_t i = 0; i < in.points.size(); ++i) {
        const CurveChartPoint& p = in.points[i];
        if (p.body < 0 || p.body >= static_cast<int>(bodies_.size()))
            continue;
        byBody[static_cast<std::size_t>(p.body)].append(
            QPointF(static_cast<double>(p.x), static_cast<double>(p.y)));
        // The body types' series follow the rings in indices_.
        indices_[1 + static_cast<std::size_t>(p.body)].second.push_back(static_cast<int>(i));
    }
    for (std::size_t body = 0; body < bodies_.size(); ++body) {
        QScatterSeries* series = bodies_[body];
        series->replace(byBody[body]);
        series->setName(in.bodies.value(static_cast<qsizetype>(body)));
        for (QLegendMarker* marker : c->legend()->markers(series))
            marker->setVisible(!byBody[body].isEmpty());
    }

    const double marginX = (maxX - minX) * 0.06 + (maxX == minX ? 1 : 0);
    const double marginY = (maxY - minY) * 0.08 + (maxY == minY ? 1 : 0);
    x_->setRange(minX - marginX, maxX + marginX);
    y_->setRange(minY - marginY, maxY + marginY);
    x_->applyNiceNumbers();
    y_->applyNiceNumbers();
    placeJoins();
}

void CostCurveView::placeJoins() {
    QPainterPath path;
    if (x_)
        for (const CurveChartPoint& p : data_.points) {
            if (!p.moved)
                continue;
            path.moveTo(chart()->mapToPosition(
                QPointF(static_cast<double>(p.oldX), static_cast<double>(p.oldY))));
            path.lineTo(chart()->mapToPosition(
                QPointF(static_cast<double>(p.x), static_cast<double>(p.y))));
        }
    joins_->setPath(path);
}

bool CostCurveView::canWriteSvg() const {
#ifdef UD_HAVE_SVG
    return true;
#else
    return false;
#endif
}

std::optional<Message> CostCurveView::saveImage(const QString& path, const QString& title) {
    // The chart with the title above it, as the charts window saves its images; the SVG
    // drawn from the chart's scene.
    return saveWithTitleLine(path, *this, font(), qRound(4 * scale_), title,
                             data_.yTitle + QStringLiteral(" / ") + data_.xTitle,
                             [this](QPainter& painter, QPoint offset) {
                                 render(&painter, QRectF(offset, QSizeF(width(), height())));
                             });
}

} // namespace designer
