/*
 * Draws a design as three charts: two follow speed, payload and speed cap along a slider's range,
 * the third shows energy flows as bars. An action reported by the core reaches scheduleRefresh,
 * which starts a single-shot timer; refresh then has the calculator fill data_ and hands its parts
 * to showSweep and showEnergy. data_ stays in place between drawings, and the hints and
 * retranslate read from it. The constructor builds the charts before it connects the timer and the
 * listener, because the drawing code uses the chart pointers unchecked. Saved images are rendered
 * from the same widgets that the window shows.
 */
#include "chartswindow/chartswindow.h"

#include "chartswindow/costcurveview.h"
#include "chartswindow/imagefile.h"
#include "chartswindow/module.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>

#include <QDate>
#include <QPainter>

namespace designer {

namespace {

// The charts window's size at the layout's density; it follows the designer's scale.
constexpr int designWidth = 640;
constexpr int designHeight = 860;

// Colours of the curves; the balance has its own rule: green surplus, red deficit.
const QColor speedColor(0x1f, 0x6f, 0xb4);
const QColor payloadColor(0xe0, 0x7b, 0x0e);
const QColor capColor(0xc0, 0x20, 0x20);
// Used for the line of the current position and for the outline of both markers.
const QColor currentColor(0x40, 0x40, 0x40);
const QColor producerColor(0x3b, 0x7d, 0xc4);
const QColor consumerColor(0xe8, 0x9a, 0x3c);
const QColor surplusColor(0x2c, 0xa0, 0x2c);
const QColor deficitColor(0xd6, 0x27, 0x28);

// A chart view that tells where the pointer rests in the plot, in the chart's values.
class ChartView : public QChartView {
public:
    ChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
        setRenderHint(QPainter::Antialiasing);
        // Without tracking, move events arrive with a button held and hints would not follow a
        // free pointer.
        setMouseTracking(true);
        // This policy makes the widget emit customContextMenuRequested, which makeView connects to
        // the save menu.
        setContextMenuPolicy(Qt::CustomContextMenu);
        setFocusPolicy(Qt::StrongFocus);
    }

    // Told of the value under the pointer, with the series whose axes it is read on.
    std::function<void(const QPointF& value, const QPoint& global)> onHover;
    // The series must belong to this chart, since mapToValue reads its axes. While it or onHover
    // is unset, as on the energy chart, mouseMoveEvent shows no hint of its own.
    QAbstractSeries* hoverSeries = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        QChartView::mouseMoveEvent(event);
        if (!onHover || !hoverSeries)
            return;
        // The position goes from the widget to the scene and on to the chart, because plotArea()
        // is in the chart's coordinates.
        const QPointF inChart = chart()->mapFromScene(mapToScene(event->position().toPoint()));
        if (!chart()->plotArea().contains(inChart)) {
            QToolTip::hideText();
            return;
        }
        onHover(chart()->mapToValue(inChart, hoverSeries), event->globalPosition().toPoint());
    }
    void leaveEvent(QEvent* event) override {
        QToolTip::hideText();
        QChartView::leaveEvent(event);
    }
};

// A tick interval of 1, 2 or 5 times a power of ten that gives about `ticks` intervals.
double niceStep(double span, int ticks) {
    // The negated test also catches NaN, and the logarithm below needs a positive finite number.
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    // A span of 860 with 5 ticks gives raw 172 and power 100; 100 is too small, 200 is enough, so
    // the step is 200.
    const double raw = span / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    // Reached when raw lies above five times the power: raw 700 has power 100 and gives a step of
    // 1000.
    return 10 * power;
}

// An axis over lo to hi, widened to whole tick intervals, ticks anchored at zero.
void setNiceRange(QValueAxis* axis, double lo, double hi, int ticks) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    // Equal ends would give a zero span. Both at 0 become -1 to 1; both at 50 become 45 to 55.
    if (hi <= lo) {
        const double pad = lo == 0 ? 1 : std::fabs(lo) * 0.1;
        lo -= pad;
        hi += pad;
    }
    // For 0 to 420 and 5 ticks, raw is 84 and the step 100, so the axis runs from 0 to 500 with 6
    // ticks. Zero is a tick wherever the range includes it, as both ends are multiples of the
    // step.
    const double step = niceStep(hi - lo, ticks);
    const double from = std::floor(lo / step) * step;
    const double to = std::ceil(hi / step) * step;
    // Fixed ticks: a whole number of intervals lands every tick on a multiple of step.
    const int count = static_cast<int>(std::lround((to - from) / step)) + 1;
    // Each property is set only when it differs, here and in setSliderRange, so that a redraw with
    // the same range does not disturb the axis.
    if (axis->tickType() != QValueAxis::TicksFixed)
        axis->setTickType(QValueAxis::TicksFixed);
    if (axis->tickCount() != count)
        axis->setTickCount(count);
    if (axis->min() != from || axis->max() != to)
        axis->setRange(from, to);
}

// An axis over exactly min to max (a slider's range), ticks at whole intervals.
void setSliderRange(QValueAxis* axis, int min, int max) {
    const double lo = min;
    // A slider whose ends coincide still gets an axis one unit wide.
    const double hi = max > min ? max : min + 1;
    // Slider positions are whole numbers and the labels have no decimals, so the interval is at
    // least 1. A range of 0 to 100 gives 20; a range of 0 to 3 would give 0.5 and is raised to 1.
    const double interval = std::max(1.0, niceStep(hi - lo, 6));
    if (axis->tickType() != QValueAxis::TicksDynamic) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
    }
    if (axis->tickInterval() != interval)
        axis->setTickInterval(interval);
    if (axis->min() != lo || axis->max() != hi)
        axis->setRange(lo, hi);
}

// The numbers on the axes with the designer's decimal separator and no group separator.
QLocale numberLocale(QChar separator) {
    // The Russian locale supplies the decimal comma; with any other separator the C locale's point
    // is used.
    QLocale locale = separator == u',' ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QLineSeries* lineSeries(const QString& name, const QColor& color, Qt::PenStyle style, qreal width) {
    auto* series = new QLineSeries;
    series->setName(name);
    QPen pen(color, width, style);
    // QPen's default square cap would lengthen each dash at both ends and narrow the gaps of the
    // dashed and dotted lines.
    pen.setCapStyle(Qt::FlatCap);
    series->setPen(pen);
    return series;
}

QScatterSeries* marker(const QColor& color, qreal size) {
    auto* series = new QScatterSeries;
    series->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    series->setMarkerSize(size);
    series->setColor(color);
    series->setBorderColor(currentColor);
    return series;
}

} // namespace

// The window is a child of the owner yet a top-level window of its own. It keeps references to
// owner and core, so both must outlive it.
ChartsWindow::ChartsWindow(QWidget& owner, TFormDesigner& core, qreal scale)
    : QWidget(&owner, Qt::Window), owner_(owner), core_(core), scale_(scale) {
    setWindowTitle(tr("Графики"));
    setFont(owner.font());
    // The designer window's green around the white charts.
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, owner.palette().color(QPalette::Window));
    setPalette(windowPalette);
    // Opening it from the designer window leaves the keyboard there.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // The charts have a container of their own so that saveImage can render all three without the
    // button below them.
    charts_ = new QWidget(this);
    auto* chartsLayout = new QVBoxLayout(charts_);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(scaled(4));
    chartsLayout->addWidget(makeSweepChart(split_, Chart::Split, tr("Скорость и грузоподъёмность"),
                                           tr("Положение ползунка «Скорость / грузопод.»")),
                            3);
    chartsLayout->addWidget(
        makeSweepChart(hull_, Chart::Hull, tr("Корпус"), tr("Масса корпуса, т")), 3);
    chartsLayout->addWidget(makeEnergyChart(), 4);

    auto* save = new QPushButton(tr("Сохранить как изображение…"), this);
    saveButton_ = save;
    connect(save, &QPushButton::clicked, this, [this] { askAndSave(std::nullopt); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    const int margin = scaled(8);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(charts_, 1);
    layout->addLayout(buttons);
    resize(scaled(designWidth), scaled(designHeight));

    // One shot for each start: the changes that come while the timer runs share a single refresh.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { refresh(); });
    // The listener captures this, so the destructor has to remove it; otherwise the core would
    // call into a destroyed window.
    listener_ = core_.addActionListener([this] { scheduleRefresh(); });
}

ChartsWindow::~ChartsWindow() {
    core_.removeActionListener(listener_);
}

// ---- Building the charts ------------------------------------------------------------------

void ChartsWindow::styleChart(QChart* chart) const {
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    QFont titleFont = font();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setFont(font());
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setLocalizeNumbers(true);
    chart->setLocale(numberLocale(core_.decimalSeparator()));
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(font());
        axis->setTitleFont(font());
    }
}

// Makes the view, gives it a save menu for its own chart and stores it in views_ under the enum's
// value, where saveImage looks for it.
QChartView* ChartsWindow::makeView(QChart* chart, Chart which) {
    auto* view = new ChartView(chart, this);
    view->setMinimumHeight(scaled(200));
    connect(view, &QWidget::customContextMenuRequested, this, [this, view, which](QPoint at) {
        QMenu menu(view);
        menu.addAction(tr("Сохранить как изображение…"), this,
                       [this, which] { askAndSave(which); });
        menu.exec(view->mapToGlobal(at));
    });
    // The value of Chart is the index, so a new enumerator needs room in views_.
    views_[static_cast<std::size_t>(which)] = view;
    return view;
}

// Fills c with the chart and its series and returns a box holding the view and the note. Both
// sweep charts are built here and differ in their titles, their x axis text and the sweep their
// hints read.
QWidget* ChartsWindow::makeSweepChart(SweepChart& c, Chart which, const QString& title,
                                      const QString& xTitle) {
    c.chart = new QChart;
    c.chart->setTitle(title);
    c.x = new QValueAxis;
    c.x->setTitleText(xTitle);
    // Localised labels need a precision in the format.
    c.x->setLabelFormat(QStringLiteral("%.0f"));
    c.speedAxis = new QValueAxis;
    // The axes carry the units in their curves' colours; the legend names the curves.
    c.speedAxis->setTitleText(tr("м/с"));
    c.speedAxis->setTitleBrush(speedColor);
    c.speedAxis->setLabelFormat(QStringLiteral("%.6g"));
    c.speedAxis->setLinePenColor(speedColor);
    c.payloadAxis = new QValueAxis;
    c.payloadAxis->setTitleText(tr("т"));
    c.payloadAxis->setTitleBrush(payloadColor);
    c.payloadAxis->setLabelFormat(QStringLiteral("%.6g"));
    c.payloadAxis->setLinePenColor(payloadColor);
    // Two value axes would draw two sets of horizontal grid lines that seldom coincide, so the
    // speed axis alone draws them.
    c.payloadAxis->setGridLineVisible(false);
    c.chart->addAxis(c.x, Qt::AlignBottom);
    c.chart->addAxis(c.speedAxis, Qt::AlignLeft);
    c.chart->addAxis(c.payloadAxis, Qt::AlignRight);

    // At scale 1 the curves are 2 pixels wide; at scale 0.4 the computed 0.8 is raised to 1. The
    // line of the current position gets half of the result.
    const qreal width = std::max(1.0, scale_ * 2);
    c.speed = lineSeries(tr("Скорость"), speedColor, Qt::SolidLine, width);
    c.payload = lineSeries(tr("Грузоподъёмность"), payloadColor, Qt::SolidLine, width);
    c.cap = lineSeries(tr("Предел скорости"), capColor, Qt::DashLine, width);
    c.currentLine = lineSeries(tr("Сейчас"), currentColor, Qt::DotLine, width / 2);
    c.currentSpeed = marker(speedColor, scaled(11));
    c.currentPayload = marker(payloadColor, scaled(11));
    // Qt attaches an axis to a series only when both are already in the same chart, so the axes
    // are added above and each series before its attachAxis calls.
    const auto add = [&c](QAbstractSeries* series, QValueAxis* y) {
        c.chart->addSeries(series);
        series->attachAxis(c.x);
        series->attachAxis(y);
    };
    add(c.speed, c.speedAxis);
    add(c.payload, c.payloadAxis);
    add(c.cap, c.speedAxis);
    add(c.currentLine, c.speedAxis);
    add(c.currentSpeed, c.speedAxis);
    add(c.currentPayload, c.payloadAxis);
    // The markers have no names and sit on curves that the legend already lists, so their entries
    // are hidden. The legend has entries for them only after the series were added.
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(c.currentSpeed),
                                    static_cast<QAbstractSeries*>(c.currentPayload)})
        for (QLegendMarker* m : c.chart->legend()->markers(series))
            m->setVisible(false);
    styleChart(c.chart);

    // The cast holds because makeView creates a ChartView whatever the chart.
    auto* chartView = static_cast<ChartView*>(makeView(c.chart, which));
    // The hint uses only the x value, the slider's position, and the speed curve is attached to
    // that axis.
    chartView->hoverSeries = c.speed;
    chartView->onHover = [this, which](const QPointF& value, const QPoint& global) {
        // The sweep is looked up at each hover, not captured, so the hint tells the data of the
        // latest refresh.
        const Sweep& sweep = which == Chart::Split ? data_.split : data_.hull;
        if (sweep.points.empty())
            return;
        // The point nearest to the pointer along the slider.
        const auto after =
            std::lower_bound(sweep.points.begin(), sweep.points.end(), value.x(),
                             [](const ChartPoint& p, double x) { return p.position < x; });
        // The points must be sorted by position for lower_bound. With points at 10 and 20, a
        // pointer at 14 finds 20 and then steps back to 10, as 4 is less than 6; at 15 the tie
        // stays with 20. Beyond the last point the last one is taken.
        auto nearest = after == sweep.points.end() ? after - 1 : after;
        if (after != sweep.points.begin() && after != sweep.points.end() &&
            value.x() - (after - 1)->position < after->position - value.x())
            nearest = after - 1;
        QToolTip::showText(global, pointText(which, *nearest), view(which));
    };

    c.note = new QLabel(this);
    c.note->setWordWrap(true);
    // The note carries an error's text, which plain format shows as it is, even if it contains
    // something like markup.
    c.note->setTextFormat(Qt::PlainText);
    c.note->setStyleSheet(QStringLiteral("color: #a01010"));
    // Hidden until showSweep meets a sweep with failed positions.
    c.note->hide();
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(chartView, 1);
    layout->addWidget(c.note);
    return box;
}

QWidget* ChartsWindow::makeEnergyChart() {
    energyChart_ = new QChart;
    // The units in the title and the legend at the side leave the height to the bars,
    // one row for the hull, the payload, each module and the balance.
    energyChart_->setTitle(tr("Энергия, МДж/с"));
    producers_ = new QBarSet(tr("Производство"));
    producers_->setColor(producerColor);
    consumers_ = new QBarSet(tr("Потребление"));
    consumers_->setColor(consumerColor);
    balance_ = new QBarSet(tr("Баланс"));
    balance_->setColor(surplusColor);
    energySeries_ = new QHorizontalStackedBarSeries;
    energySeries_->setBarWidth(0.7);
    // Three sets in one stacked series let each row have its own colour: showEnergy gives a row's
    // value to one set and zero to the other two.
    energySeries_->append({producers_, consumers_, balance_});
    energyChart_->addSeries(energySeries_);
    energyCategories_ = new QBarCategoryAxis;
    energyAxis_ = new QValueAxis;
    energyAxis_->setLabelFormat(QStringLiteral("%.6g"));
    energyChart_->addAxis(energyCategories_, Qt::AlignLeft);
    energyChart_->addAxis(energyAxis_, Qt::AlignBottom);
    energySeries_->attachAxis(energyCategories_);
    energySeries_->attachAxis(energyAxis_);
    styleChart(energyChart_);
    // Comes after styleChart, which would move the legend back to the bottom.
    energyChart_->legend()->setAlignment(Qt::AlignRight);
    for (QBarSet* set : {producers_, consumers_, balance_})
        connect(set, &QBarSet::hovered, this, [this](bool on, int index) {
            // The index is a position in energyRows_, which showEnergy fills in the order of the
            // categories; the check keeps an index outside the present rows from being read.
            if (!on || index < 0 || static_cast<std::size_t>(index) >= energyRows_.size()) {
                QToolTip::hideText();
                return;
            }
            const std::optional<EnergyFlow>& row = energyRows_[static_cast<std::size_t>(index)];
            // A row without a flow is the balance, whose reading is in data_.energy.total.
            const Reading* value =
                row ? &row->flow : (data_.energy.total ? &*data_.energy.total : nullptr);
            if (!value)
                return;
            const QString name = row ? flowName(row->source) : tr("Баланс");
            QToolTip::showText(QCursor::pos(), tr("%1: %2 МДж/с").arg(name, value->text),
                               view(Chart::Energy));
        });
    return makeView(energyChart_, Chart::Energy);
}

// ---- Following the design ------------------------------------------------------------------

void ChartsWindow::scheduleRefresh() {
    // A hidden window skips the work, as showEvent refreshes in any case. A running timer already
    // covers this change, because refresh reads the core's state when it fires.
    if (!isVisible() || timer_.isActive())
        return;
    // The first change after a pause is drawn at once; during a drag, once a frame.
    const qreal rate = screen() ? screen()->refreshRate() : 0;
    // A 60 Hz screen gives 17 ms; without a usable rate the frame is taken as 16 ms.
    const qint64 frame = rate > 1 ? qRound64(1000 / rate) : 16;
    const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : frame;
    // With a frame of 17 ms, a change 5 ms after the last drawing waits 12 ms and one after 40 ms
    // waits 0. Even then the timer fires from the event loop, so several changes made in one go
    // lead to one drawing.
    timer_.start(static_cast<int>(std::max<qint64>(0, frame - since)));
}

void ChartsWindow::refresh() {
    // A direct call, as from showEvent, makes a pending refresh needless.
    timer_.stop();
    // Started before the computing, so the time that computing and drawing take counts towards the
    // frame.
    sinceRefresh_.start();
    ++refreshes_;
    data_ = calculator_.compute(core_);
    const QLocale locale = numberLocale(core_.decimalSeparator());
    for (QChart* chart : {split_.chart, hull_.chart, energyChart_})
        if (chart->locale() != locale)
            chart->setLocale(locale);
    showSweep(split_, data_.split);
    showSweep(hull_, data_.hull);
    showEnergy();
}

void ChartsWindow::showSweep(SweepChart& c, const Sweep& sweep) {
    QList<QPointF> speed, payload, cap;
    speed.reserve(static_cast<qsizetype>(sweep.points.size()));
    payload.reserve(speed.capacity());
    cap.reserve(speed.capacity());
    // Starting from zero keeps zero on both value axes, whatever the curves' values.
    double speedLo = 0, speedHi = 0, payloadLo = 0, payloadHi = 0;
    const auto include = [](double& lo, double& hi, double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    std::vector<const ChartPoint*> all;
    for (const ChartPoint& p : sweep.points)
        all.push_back(&p);
    // The current state counts towards the ranges, so its markers fit the axes even where the
    // sweep's points do not reach as high.
    if (sweep.current)
        all.push_back(&*sweep.current);
    for (const ChartPoint* p : all) {
        include(speedLo, speedHi, p->speed.value);
        include(speedLo, speedHi, p->cap.value);
        include(payloadLo, payloadHi, p->payload.value);
    }
    for (const ChartPoint& p : sweep.points) {
        speed.append(QPointF(p.position, p.speed.value));
        payload.append(QPointF(p.position, p.payload.value));
        cap.append(QPointF(p.position, p.cap.value));
    }
    setSliderRange(c.x, sweep.min, sweep.max);
    // The extra 5 percent keeps a curve off the top edge: a maximum of 400 would end the axis at
    // exactly 400, while 420 ends it at 500. The high value is at least 0, so the factor cannot
    // lower it.
    setNiceRange(c.speedAxis, speedLo, speedHi * 1.05, 5);
    setNiceRange(c.payloadAxis, payloadLo, payloadHi * 1.05, 5);
    c.speed->replace(speed);
    c.payload->replace(payload);
    c.cap->replace(cap);
    if (sweep.current) {
        const ChartPoint& now = *sweep.current;
        // The vertical line spans the speed axis from end to end, so it has to be set after
        // setNiceRange has fixed that axis.
        c.currentLine->replace(
            {QPointF(now.position, c.speedAxis->min()), QPointF(now.position, c.speedAxis->max())});
        c.currentSpeed->replace({QPointF(now.position, now.speed.value)});
        c.currentPayload->replace({QPointF(now.position, now.payload.value)});
    } else {
        c.currentLine->clear();
        c.currentSpeed->clear();
        c.currentPayload->clear();
    }
    if (sweep.failed == 0) {
        c.note->hide();
        return;
    }
    // Points holds the positions that were computed: 3 failed and 98 points make 101. The error's
    // text is put in last, so a percent sign in it is not taken for a place to fill.
    const int total = sweep.failed + static_cast<int>(sweep.points.size());
    c.note->setText(tr("Не рассчитано положений: %1 из %2 (%3)")
                        .arg(sweep.failed)
                        .arg(total)
                        .arg(sweep.firstError));
    c.note->show();
}

QString ChartsWindow::flowName(EnergyFlow::Source source) {
    using Source = EnergyFlow::Source;
    // Without a default label, compilers that check enum switches can report a source that has no
    // name here.
    switch (source) {
    case Source::Hull:
        return tr("Корпус");
    case Source::Payload:
        return tr("Груз");
    case Source::Reactor:
        return tr("Реактор");
    case Source::Radar:
        return tr("Радар");
    case Source::CargoBody:
        return tr("Кузов");
    case Source::Mining:
        return tr("Добывалка");
    case Source::Shield:
        return tr("Генератор ЗП");
    case Source::Gun:
        return tr("Пушка");
    case Source::Rocket:
        return tr("Ракетница");
    }
    return {};
}

// Lists the rows, spreads their values over the three bar sets and fits the axis. It reads data_
// and computes nothing anew, so retranslate can call it as well.
void ChartsWindow::showEnergy() {
    const EnergyBalance& e = data_.energy;
    // Categories run from the bottom: the balance, then the consumers and the producers
    // upwards, so that the producers stand on top in the order of the balance.
    energyRows_.clear();
    // The empty entry stands for the balance and exists only together with e.total, which makes
    // the dereference of e.total in the loop below valid.
    if (e.total)
        energyRows_.push_back(std::nullopt);
    // Reversed because the axis counts upwards: producers A, B and consumers C, D are stored as
    // balance, D, C, B, A and read from the top as A, B, C, D, balance.
    for (auto it = e.consumers.rbegin(); it != e.consumers.rend(); ++it)
        energyRows_.push_back(*it);
    for (auto it = e.producers.rbegin(); it != e.producers.rend(); ++it)
        energyRows_.push_back(*it);

    QStringList categories;
    QList<qreal> produced, consumed, balance;
    double lo = 0, hi = 0;
    for (const std::optional<EnergyFlow>& row : energyRows_) {
        const Reading& value = row ? row->flow : *e.total;
        const QString name = row ? flowName(row->source) : tr("Баланс");
        categories << tr("%1: %2").arg(name, value.text);
        // The sign of the flow picks the colour, not the list it came from; a flow of exactly zero
        // goes to the consumers' set.
        const bool producer = row && row->flow.value > 0;
        produced << (producer ? value.value : 0);
        consumed << (row && !producer ? value.value : 0);
        balance << (row ? 0 : value.value);
        lo = std::min(lo, value.value);
        hi = std::max(hi, value.value);
    }
    balance_->setColor(e.deficit ? deficitColor : surplusColor);
    // Rebuilding the bars lays the whole chart out again: only a change of the rows does
    // that; a change of values replaces the values that changed.
    if (energyCategories_->categories() != categories) {
        energyCategories_->clear();
        energyCategories_->append(categories);
    }
    for (auto [set, values] : {std::pair{producers_, &produced}, std::pair{consumers_, &consumed},
                               std::pair{balance_, &balance}}) {
        // A changed number of rows refills the set; with the same number, only the values that
        // differ are replaced.
        if (set->count() != values->size()) {
            set->remove(0, set->count());
            set->append(*values);
            continue;
        }
        for (int i = 0; i < set->count(); ++i)
            if (set->at(i) != values->at(i))
                set->replace(i, values->at(i));
    }
    const double pad = (hi - lo) * 0.05;
    // Values from -120 to 200 get a pad of 16, and -136 to 216 becomes an axis from -200 to 300 in
    // steps of 100. A side without bars ends at zero.
    setNiceRange(energyAxis_, lo < 0 ? lo - pad : 0, hi > 0 ? hi + pad : 0, 6);
}

// ---- Showing, closing, placing --------------------------------------------------------------

void ChartsWindow::showEvent(QShowEvent* event) {
    // Changes made while the window was hidden were not scheduled, so the data is computed anew
    // before the window appears.
    refresh();
    QWidget::showEvent(event);
}

void ChartsWindow::hideEvent(QHideEvent* event) {
    // Minimising hides the window too, spontaneously; a real close stops the drawing.
    if (!event->spontaneous())
        timer_.stop();
    QWidget::hideEvent(event);
}

void ChartsWindow::changeEvent(QEvent* event) {
    // A new decimal separator changes how every text is read: draw again once the
    // designer window has taken it.
    if (event->type() == QEvent::LocaleChange)
        scheduleRefresh();
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The texts set when the window was built, in the language now chosen; the rows of the
// energy chart follow with its next drawing.
void ChartsWindow::retranslate() {
    setWindowTitle(tr("Графики"));
    saveButton_->setText(tr("Сохранить как изображение…"));
    split_.chart->setTitle(tr("Скорость и грузоподъёмность"));
    split_.x->setTitleText(tr("Положение ползунка «Скорость / грузопод.»"));
    hull_.chart->setTitle(tr("Корпус"));
    hull_.x->setTitleText(tr("Масса корпуса, т"));
    for (SweepChart* c : {&split_, &hull_}) {
        c->speedAxis->setTitleText(tr("м/с"));
        c->payloadAxis->setTitleText(tr("т"));
        c->speed->setName(tr("Скорость"));
        c->payload->setName(tr("Грузоподъёмность"));
        c->cap->setName(tr("Предел скорости"));
        c->currentLine->setName(tr("Сейчас"));
    }
    energyChart_->setTitle(tr("Энергия, МДж/с"));
    // A bar set's legend text is its label, where a line series has a name.
    producers_->setLabel(tr("Производство"));
    consumers_->setLabel(tr("Потребление"));
    balance_->setLabel(tr("Баланс"));
    // The row texts include translated names, so they are rebuilt from the readings already in
    // data_.
    showEnergy();
}

// ---- Images and hints ---------------------------------------------------------------------

bool ChartsWindow::canWriteSvg() {
#ifdef UD_HAVE_SVG
    // Fixed when the program is built; askAndSave offers the SVG filter only if this is true.
    return true;
#else
    return false;
#endif
}

namespace {

// The line above a saved image: the design it shows, by the name of the file that the
// designer window stands for or, while it stands for none, by its caption, and the day it
// was saved.
QString imageTitle(const QWidget& designer) {
    const QString path = designer.windowFilePath();
    // A free function has no tr() of its own, so the caption is looked up under the context
    // Layout.
    const QString name = path.isEmpty()
                             ? QCoreApplication::translate("Layout", "Проектирование юнитов")
                             : QFileInfo(path).fileName();
    return name + QStringLiteral(" — ") + QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

// Without a chart the image holds all three. An empty result means success; otherwise the message
// gives the reason, which askAndSave shows.
std::optional<Message> ChartsWindow::saveImage(const QString& path, std::optional<Chart> chart) {
    QWidget* source = chart ? static_cast<QWidget*>(view(*chart)) : charts_;
    // The image is the charts with the design's name and the day above them.
    const QString svgTitle =
        chart ? views_[static_cast<std::size_t>(*chart)]->chart()->title() : windowTitle();
    return saveChartImage(
        path, *source, font(), scaled(4), imageTitle(owner_), {}, svgTitle,
        [source](QPainter& painter, QPoint offset) { source->render(&painter, offset); });
}

void ChartsWindow::askAndSave(std::optional<Chart> chart) {
    const QString png = tr("Изображение PNG (*.png)");
    const QString svg = tr("Рисунок SVG (*.svg)");
    QString filters = png;
    if (canWriteSvg())
        filters += QStringLiteral(";;") + svg;
    const QString name = chart ? view(*chart)->chart()->title() : windowTitle();
    QString selected = png;
    QString path = QFileDialog::getSaveFileName(
        this, tr("Сохранить как изображение"),
        QDir::current().filePath(name + QStringLiteral(".png")), filters, &selected);
    if (path.isEmpty())
        return;
    // A typed ending is kept, so plan.svg stays as it is; plan alone gets the ending of the chosen
    // filter.
    if (QFileInfo(path).suffix().isEmpty())
        path += selected == svg ? QStringLiteral(".svg") : QStringLiteral(".png");
    if (const std::optional<Message> reason = saveImage(path, chart))
        QMessageBox::warning(this, windowTitle(),
                             tr("Не удалось записать изображение в %1: %2")
                                 .arg(QDir::toNativeSeparators(path), reason->text()));
}

QString ChartsWindow::pointText(Chart chart, const ChartPoint& p) const {
    QStringList lines;
    if (chart == Chart::Split) {
        lines << tr("Положение ползунка: %1").arg(p.position);
        // The two differ when the speed cap moved the slider from the position asked for, so the
        // readings below belong to p.split.
        if (p.split != p.position)
            lines << tr("Предел скорости вернул ползунок на %1").arg(p.split);
    } else {
        lines << tr("Масса корпуса: %1 т").arg(p.hullMass);
        // The hull sweep runs over masses, so the slider is compared with its place in the current
        // design; without a current point the line is left out.
        if (data_.hull.current && p.split != data_.hull.current->split)
            lines
                << tr("Предел скорости вернул ползунок «Скорость / грузопод.» на %1").arg(p.split);
    }
    lines << tr("Скорость: %1 м/с").arg(p.speed.text)
          << tr("Грузоподъёмность: %1 т").arg(p.payload.text)
          << tr("Предел скорости: %1 м/с").arg(p.cap.text);
    return lines.join(u'\n');
}

} // namespace designer

namespace designer::chartsmodule {

// The owner deletes the window as its child unless it is deleted earlier. The core must still
// exist then, as the destructor removes the listener from it.
QWidget* create(QWidget& owner, TFormDesigner& core, qreal scale) {
    return new ChartsWindow(owner, core, scale);
}

CostCurveChart* createCostCurve(QWidget& parent, qreal scale) {
    return new CostCurveView(&parent, scale);
}

} // namespace designer::chartsmodule
