#include "chartswindow/costcurveview.h"

#include "chartswindow/imagefile.h"

#include <QChart>
#include <QCursor>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QHelpEvent>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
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

// The numbers of the axes with the window's decimal separator, without group separators.
QLocale numbersLocale(QChar separator) {
    QLocale locale = separator == u',' ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// An axis's bounds around the values from low to high: round numbers a step apart, the step
// 1, 2 or 5 times a power of ten, the smallest that leaves at most maxIntervals of them.
// A margin keeps the points off the plot's edges, and never crosses zero where the values
// do not.
struct AxisBounds {
    double min = 0;
    double max = 1;
    int ticks = 2;
};
AxisBounds niceBounds(double low, double high, double marginShare) {
    constexpr int maxIntervals = 8;
    const double margin =
        high > low ? (high - low) * marginShare : std::max(1.0, std::fabs(low) * 0.1);
    double from = low - margin;
    double to = high + margin;
    if (low >= 0 && from < 0)
        from = 0;
    if (high <= 0 && to > 0)
        to = 0;
    const double magnitude = std::pow(10.0, std::floor(std::log10((to - from) / maxIntervals)));
    AxisBounds bounds;
    for (const double factor : {1.0, 2.0, 5.0, 10.0, 20.0}) {
        const double step = factor * magnitude;
        // A hair of tolerance: a bound that is a multiple of the step stays where it is.
        const double first = std::floor(from / step + 1e-9);
        const double last = std::ceil(to / step - 1e-9);
        if (last - first <= maxIntervals || factor == 20.0) {
            bounds.min = first * step;
            bounds.max = last * step;
            bounds.ticks = static_cast<int>(last - first) + 1;
            break;
        }
    }
    return bounds;
}

} // namespace

CostCurveView::PlotRange CostCurveView::plotRange(const std::vector<CurveChartPoint>& points) {
    PlotRange range;
    const auto extend = [&range](Real rx, Real ry) {
        const auto px = static_cast<double>(rx);
        const auto py = static_cast<double>(ry);
        if (!std::isfinite(px) || !std::isfinite(py))
            return;
        if (!range.any) {
            range.minX = range.maxX = px;
            range.minY = range.maxY = py;
            range.any = true;
            return;
        }
        range.minX = std::min(range.minX, px);
        range.maxX = std::max(range.maxX, px);
        range.minY = std::min(range.minY, py);
        range.maxY = std::max(range.maxY, py);
    };
    for (const CurveChartPoint& p : points) {
        extend(p.x, p.y);
        if (p.moved)
            extend(p.oldX, p.oldY);
    }
    return range;
}

// The view is made with its chart: a view made without one makes a chart of its own, which
// a later setChart would let go of and leave behind.
CostCurveView::CostCurveView(QWidget* parent, qreal scale)
    : QChartView(new QChart, parent), scale_(scale) {
    setObjectName(QStringLiteral("costCurveChart"));
    setRenderHint(QPainter::Antialiasing);
    QChart* chart = this->chart();
    chart->legend()->setAlignment(Qt::AlignRight);
    // The axes' numbers in the chart's locale (numbersLocale), set with each data.
    chart->setLocalizeNumbers(true);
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
        tip_ = point >= 0 ? tip : QString();
        if (!tip_.isEmpty())
            QToolTip::showText(QCursor::pos(), tip_, this);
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
    // With its numbers localized the chart draws no label of a format without a precision.
    x_->setLabelFormat(QStringLiteral("%.6g"));
    y_->setLabelFormat(QStringLiteral("%.6g"));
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
    // A dark halo, wider than a ring, under the chosen point: the point keeps the pointer.
    chosen_ = new QScatterSeries;
    chosen_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    chosen_->setMarkerSize(23 * scale_);
    chosen_->setColor(QColor(0x20, 0x20, 0x20, 70));
    chosen_->setBorderColor(QColor(0x20, 0x20, 0x20));
    chosen_->setPen(QPen(QColor(0x20, 0x20, 0x20), 2 * scale_));
    attach(chosen_);
    hideFromLegend(c, chosen_);
}

void CostCurveView::highlight(int point) {
    if (!chosen_)
        return;
    QList<QPointF> at;
    if (point >= 0 && point < static_cast<int>(data_.points.size())) {
        const CurveChartPoint& p = data_.points[static_cast<std::size_t>(point)];
        at.append(QPointF(static_cast<double>(p.x), static_cast<double>(p.y)));
    }
    chosen_->replace(at);
}

bool CostCurveView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !tip_.isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip_, this);
        return true;
    }
    return QChartView::viewportEvent(event);
}

void CostCurveView::attach(QAbstractSeries* series) {
    chart()->addSeries(series);
    series->attachAxis(x_);
    series->attachAxis(y_);
}

void CostCurveView::show(const CurveChartData& shown) {
    data_ = shown;
    if (!x_)
        build();
    chart()->setLocale(numbersLocale(data_.separator));
    // The indices are the new data's: no point is chosen nor hovered.
    chosen_->clear();
    tip_.clear();
    x_->setTitleText(data_.xTitle);
    y_->setTitleText(data_.yTitle);
    for (auto& [series, points] : indices_)
        points.clear();

    const PlotRange range = plotRange(data_.points);
    showOldPositions();
    showCurve(range);
    showRings();
    showBodies();
    fitAxes(range);
    placeJoins();
}

// The old positions, faint, each joined to its design's new one by a path drawn over the
// plot (one item, however many designs moved; placeJoins).
void CostCurveView::showOldPositions() {
    QList<QPointF> at;
    for (const CurveChartPoint& p : data_.points)
        if (p.moved)
            at.append(QPointF(static_cast<double>(p.oldX), static_cast<double>(p.oldY)));
    old_->replace(at);
}

// The curve across the points' range (from 0 for a line through the origin); without a fit
// or a point, none, and off the legend.
void CostCurveView::showCurve(const PlotRange& range) {
    const CurveFit& fit = data_.fit;
    QList<QPointF> at;
    if (fit.made() && range.any) {
        const double from = fit.kind == CurveKind::Origin ? std::min(0.0, range.minX) : range.minX;
        const double to = range.maxX;
        for (int i = 0; i <= curveSamples; ++i) {
            const double x = from + (to - from) * i / curveSamples;
            const std::optional<Real> value =
                curveValue(fit.kind, fit.a, fit.b, static_cast<Real>(x));
            if (value && std::isfinite(static_cast<double>(*value)))
                at.append(QPointF(x, static_cast<double>(*value)));
        }
    }
    curve_->replace(at);
    curve_->setName(data_.curveLegend);
    for (QLegendMarker* marker : chart()->legend()->markers(curve_))
        marker->setVisible(!at.isEmpty());
}

// The rings of the designs past the threshold, under the points.
void CostCurveView::showRings() {
    QList<QPointF> at;
    std::vector<int>& ringed = indices_.front().second;
    for (std::size_t i = 0; i < data_.points.size(); ++i) {
        const CurveChartPoint& p = data_.points[i];
        if (!p.beyond)
            continue;
        at.append(QPointF(static_cast<double>(p.x), static_cast<double>(p.y)));
        ringed.push_back(static_cast<int>(i));
    }
    rings_->replace(at);
    rings_->setName(data_.beyondLegend);
    // The legend shows the ring as it is drawn, not a blank square.
    for (QLegendMarker* marker : chart()->legend()->markers(rings_)) {
        marker->setVisible(!at.isEmpty());
        marker->setPen(rings_->pen());
        marker->setBrush(Qt::white);
    }
}

// The designs, a series of each body type; one without designs leaves the legend.
void CostCurveView::showBodies() {
    while (bodies_.size() < static_cast<std::size_t>(data_.bodies.size())) {
        const int body = static_cast<int>(bodies_.size());
        QScatterSeries* series = pointSeries(QString());
        series->setColor(bodyColor(body));
        series->setBorderColor(bodyColor(body).darker(130));
        attach(series);
        bodies_.push_back(series);
    }
    std::vector<QList<QPointF>> byBody(bodies_.size());
    for (std::size_t i = 0; i < data_.points.size(); ++i) {
        const CurveChartPoint& p = data_.points[i];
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
        series->setName(data_.bodies.value(static_cast<qsizetype>(body)));
        for (QLegendMarker* marker : chart()->legend()->markers(series))
            marker->setVisible(!byBody[body].isEmpty());
    }
}

// Round bounds close to the values: the values' own range, not Qt's nice numbers, which may
// take three times the room.
void CostCurveView::fitAxes(const PlotRange& range) {
    const AxisBounds xBounds = niceBounds(range.minX, range.maxX, 0.06);
    const AxisBounds yBounds = niceBounds(range.minY, range.maxY, 0.08);
    x_->setRange(xBounds.min, xBounds.max);
    x_->setTickCount(xBounds.ticks);
    y_->setRange(yBounds.min, yBounds.max);
    y_->setTickCount(yBounds.ticks);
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

std::optional<Message> CostCurveView::saveImage(const QString& path, const QString& title,
                                                const QString& footer) {
    // The chart with the title above it and the lines under it below, as the charts window
    // saves its images; the SVG drawn from the chart's scene.
    return saveChartImage(path, *this, font(), qRound(4 * scale_), title, footer,
                          data_.yTitle + QStringLiteral(" / ") + data_.xTitle,
                          [this](QPainter& painter, QPoint offset) {
                              render(&painter, QRectF(offset, QSizeF(width(), height())));
                          });
}

} // namespace designer
