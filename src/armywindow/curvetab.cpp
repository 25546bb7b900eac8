/*
 * Computes the cost curve of the designs the filter lets through and spreads the result: marks to
 * the army model, chart data to the chart, a formula line under it. Changes of the model, the
 * filters or the tab's choosers end in refresh(), which replaces curve_ as a whole. The chart is
 * made on the first showing and is then given the curve already held. It speaks of designs by
 * point number, which curve_.rows turns into a model row and the filter into a shown row.
 */
#include "armywindow/curvetab.h"

#include "costcurve/curvereasons.h"
#include "document/designdocument.h"
#include "numbers/numbers.h"
#include "script/characteristics.h"

#include <ui_curvetab.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace designer {

namespace {

const QString defaultX = QStringLiteral("buildTime");
const QString defaultY = QStringLiteral("weaponOutput");

// Here column counts as in RosterColumns, one less than in the model, so column 0 takes the title
// of the model's column 1.
QString columnTitle(const ArmyModel& model, int column) {
    // The model's columns start with the file's.
    const QString name = model.columnName(column + 1);
    const QString unit = model.columnUnit(column + 1);
    return unit.isEmpty() ? name : name + QStringLiteral(", ") + unit;
}

} // namespace

// Works in two passes: the first gathers the numbers of the shown rows, the second reads the fit's
// verdict on each and builds the marks and the chart's points. A row the filter hides gets
// neither.
ArmyCurve armyCurve(const ArmyModel& model, const ArmyFilter& filter, const TFormDesigner& core,
                    int x, int y, CurveKind kind, Real threshold) {
    ArmyCurve curve;
    const QStringList bodies = core.cbBody.items();
    for (const QString& body : bodies)
        curve.chart.bodies << bodyTypeName(body).text();
    curve.chart.xTitle = columnTitle(model, x);
    curve.chart.yTitle = columnTitle(model, y);
    curve.chart.curveLegend = QCoreApplication::translate("ArmyWindow", "Кривая");
    curve.chart.beyondLegend = QCoreApplication::translate("ArmyWindow", "За порогом");
    curve.chart.separator = core.decimalSeparator();

    // A design without a number in either column stays out of the fit, as the driver's.
    const Real none = std::numeric_limits<Real>::quiet_NaN();
    std::vector<CurvePoint> points;
    // Grows in step with points, so that points[i], rows[i] and later fit.points[i] speak of the
    // same design.
    std::vector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        // The filter maps a row it hides to an invalid index.
        if (!filter.mapFromSource(model.index(row, 0)).isValid())
            continue;
        const std::optional<Real> px = model.liveNumber(row, x);
        const std::optional<Real> py = model.liveNumber(row, y);
        // NaN stands in for a missing number instead of the row being skipped, so the design still
        // gets a verdict and a reason for its mark.
        points.push_back({px.value_or(none), py.value_or(none)});
        rows.push_back(row);
    }
    curve.chart.fit = fitCurve(points, kind, threshold);
    const CurveFit& fit = curve.chart.fit;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = rows[i];
        const PointOnCurve& on = fit.points[i];
        const QString path = model.index(row, 0).data(ArmyModel::PathRole).toString();
        curve.marks.insert(path, {on.deviation, on.beyond, threshold, on.noDeviation});
        // The mark is already in, so the table can tell the reason; only the chart goes without
        // the point, having no place to draw it. Points left out of the fit for another reason are
        // still drawn.
        if (on.leftOut == LeftOut::NotFinite)
            continue;
        CurveChartPoint point;
        point.name = model.liveValue(row, ArmyModel::fileColumn);
        // The body is a place in chart.bodies, which was filled from the same list in the same
        // order; a body not in the list gives -1.
        point.body = static_cast<int>(bodies.indexOf(model.liveValue(row, ArmyModel::bodyColumn)));
        point.x = points[i].x;
        point.y = points[i].y;
        point.beyond = on.beyond;
        const std::optional<Real> oldX = model.savedNumber(row, x);
        const std::optional<Real> oldY = model.savedNumber(row, y);
        // Moved needs both saved numbers and a difference in at least one: saved (10, 5) against
        // live (12, 5) is moved from (10, 5), while a design with one saved number missing is
        // drawn as unmoved.
        if (oldX && oldY && (*oldX != point.x || *oldY != point.y)) {
            point.moved = true;
            point.oldX = *oldX;
            point.oldY = *oldY;
        }
        curve.chart.points.push_back(std::move(point));
        // Pushed together with the chart's point, so a point's number is also its index here. It
        // can differ from the index in the local rows: if the second of three designs has no
        // number, point 1 is the third.
        curve.rows.push_back(row);
    }
    return curve;
}

CurveTab::CurveTab(DesignDocument& document, ArmyModel& model, ArmyFilter& filter, qreal scale,
                   QWidget* parent)
    : QWidget(parent), document_(document), model_(model), filter_(filter), scale_(scale),
      form_(std::make_unique<Ui_ArmyWindowCurveTab>()) {
    askImagePath_ = [this](QWidget* owner, bool svg) { return imagePathAsked(owner, svg); };
    form_->setupUi(this);
    const int margin = scaled(4);
    form_->layout->setContentsMargins(margin, margin, margin, margin);
    // The box's entries must stand in the order of CurveKind, as the index is cast to the kind and
    // back. Both values are set before the connections below, so neither starts a computation.
    form_->curveKind->setCurrentIndex(static_cast<int>(CurveKind::Line));
    form_->curveThreshold->setValue(static_cast<double>(defaultCurveThreshold));
    // The columns' choices are elided where the tab is narrow: the tool tip tells the chosen
    // one whole.
    for (QComboBox* box : {form_->curveX, form_->curveY})
        connect(box, &QComboBox::currentTextChanged, box,
                [box](const QString& text) { box->setToolTip(text); });

    fillColumns();
    setColumns(defaultX, defaultY);
    const auto again = [this] { refresh(); };
    connect(form_->curveX, &QComboBox::currentIndexChanged, this, again);
    connect(form_->curveY, &QComboBox::currentIndexChanged, this, again);
    connect(form_->curveKind, &QComboBox::currentIndexChanged, this, again);
    connect(form_->curveThreshold, &QDoubleSpinBox::valueChanged, this, again);
    connect(form_->saveCurveImage, &QPushButton::clicked, this, [this] { saveImageAs(); });

    // The curve follows the table: new values, files added or removed; the window tells of
    // a change of its filters (filtersChanged), once they are all applied.
    connect(&model_, &ArmyModel::updated, this, again);
    connect(&model_, &QAbstractItemModel::modelReset, this, again);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, again);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, again);
    retranslate();
}

// Defined here, where the form's type is complete; the unique_ptr cannot delete it from the
// header, which only declares it.
CurveTab::~CurveTab() = default;

QString CurveTab::imagePathAsked(QWidget* owner, bool svg) const {
    const QString png = QCoreApplication::translate("ArmyWindow", "Изображение PNG (*.png)");
    QString filters = png;
    if (svg)
        filters +=
            QStringLiteral(";;") + QCoreApplication::translate("ArmyWindow", "Рисунок SVG (*.svg)");
    // Goes in as the type preselected and comes back as the one chosen, which decides the suffix
    // below.
    QString selected = png;
    QString path = QFileDialog::getSaveFileName(
        owner, QCoreApplication::translate("ArmyWindow", "Сохранить как изображение"),
        QDir(model_.folder())
            .filePath(QCoreApplication::translate("ArmyWindow", "Кривая стоимости") +
                      QStringLiteral(".png")),
        filters, &selected);
    // A suffix the user typed stays, whatever type is selected: "curve" with SVG becomes
    // "curve.svg", "curve.png" remains. An empty path, the dialog cancelled, must stay empty,
    // since saveImageAs() takes it as nothing to write.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += selected == png ? QStringLiteral(".png") : QStringLiteral(".svg");
    return path;
}

void CurveTab::saveImageAs() {
    if (!chart_)
        return;
    const bool svg = chart_->canWriteSvg();
    const QString path = askImagePath_(this, svg);
    if (path.isEmpty())
        return;
    const QString error = saveImage(path);
    if (!error.isEmpty())
        QMessageBox::warning(this, window()->windowTitle(), error);
}

// Rebuilds both lists with titles in the current language and keeps the choices by field. The
// fields are read before clear() drops them, and the signals are blocked, so the caller has to
// call refresh() afterwards.
void CurveTab::fillColumns() {
    const RosterColumns table;
    const QString xField = form_->curveX->currentData().toString();
    const QString yField = form_->curveY->currentData().toString();
    const QSignalBlocker blockX(form_->curveX);
    const QSignalBlocker blockY(form_->curveY);
    form_->curveX->clear();
    form_->curveY->clear();
    for (int c = 0; c < table.count(); ++c) {
        if (!table.numeric(c))
            continue;
        const QString field = QString::fromLatin1(table.field(c));
        const QString title = columnTitle(model_, c);
        form_->curveX->addItem(title, field);
        form_->curveY->addItem(title, field);
    }
    // findData() gives -1 for a field not in the list, as on the first filling; the first numeric
    // column is chosen then.
    form_->curveX->setCurrentIndex(std::max(0, form_->curveX->findData(xField)));
    form_->curveY->setCurrentIndex(std::max(0, form_->curveY->findData(yField)));
}

// The blockers end with the inner block, so both columns change silently and one refresh()
// follows, without a curve computed for the new x against the old y.
void CurveTab::setColumns(const QString& xField, const QString& yField) {
    {
        const QSignalBlocker blockX(form_->curveX);
        const QSignalBlocker blockY(form_->curveY);
        form_->curveX->setCurrentIndex(std::max(0, form_->curveX->findData(xField)));
        form_->curveY->setCurrentIndex(std::max(0, form_->curveY->findData(yField)));
    }
    refresh();
}

// The box's signal brings the refresh, so setting the kind already chosen computes nothing.
void CurveTab::setKind(CurveKind kind) {
    form_->curveKind->setCurrentIndex(static_cast<int>(kind));
}

// The spin box holds the value to its own range and decimals, and refresh() reads it back from
// there; an unchanged value sends no signal.
void CurveTab::setThreshold(Real percent) {
    form_->curveThreshold->setValue(static_cast<double>(percent));
}

// Goes by the entry's field, not its index: the box lists only numeric columns, so its indexes
// fall behind the table's after the first column left out.
int CurveTab::xColumn() const {
    return RosterColumns().columnOf(form_->curveX->currentData().toString());
}

int CurveTab::yColumn() const {
    return RosterColumns().columnOf(form_->curveY->currentData().toString());
}

CurveKind CurveTab::kind() const {
    return static_cast<CurveKind>(form_->curveKind->currentIndex());
}

void CurveTab::refresh() {
    // Handing the marks to the table may sort it anew, which must not come back here.
    if (refreshing_)
        return;
    // Stays set until the formula is written, so a signal the model sends while it takes the marks
    // returns at the check above.
    refreshing_ = true;
    const int x = xColumn();
    const int y = yColumn();
    if (x >= 0 && y >= 0) {
        const Real threshold = form_->curveThreshold->value();
        curve_ = armyCurve(model_, filter_, document_.core(), x, y, kind(), threshold);
        model_.setCurveMarks(curve_.marks);
        // Before the first showing there is no chart; makeChart() hands it the curve held by then.
        if (chart_) {
            chart_->show(curve_.chart);
            showHighlight();
        }
    }
    form_->curveFormula->setText(formulaText());
    refreshing_ = false;
}

QString CurveTab::formulaText() const {
    const CurveFit& fit = curve_.chart.fit;
    if (!fit.made())
        return QCoreApplication::translate("ArmyWindow", "Кривой нет: %1.")
            .arg(noFitReason(fit).text());
    int beyond = 0;
    // Counts over the points drawn, while the number of designs in the text is the fit's own
    // count.
    for (const CurveChartPoint& p : curve_.chart.points)
        beyond += p.beyond ? 1 : 0;
    const QChar separator = document_.core().decimalSeparator();
    QString formula = curveText(fit, separator);
    // "R² = -" with why.
    if (const Message why = noRSquaredReason(fit.noRSquared); !why.isEmpty())
        formula += QStringLiteral(" (") + why.text() + u')';
    return QCoreApplication::translate("ArmyWindow",
                                       "%1   (проектов в подборе: %2, за порогом: %3)")
        .arg(formula)
        .arg(fit.used)
        .arg(beyond);
}

QString CurveTab::imageFooter() const {
    const QChar separator = document_.core().decimalSeparator();
    return formulaText() + u'\n' +
           QCoreApplication::translate("ArmyWindow", "Кривая: %1, порог: %2 %")
               .arg(form_->curveKind->currentText(),
                    realText(form_->curveThreshold->value(), separator));
}

QString CurveTab::tipOf(int point) const {
    // Guards the index for a point number outside the current curve, such as -1.
    if (point < 0 || point >= static_cast<int>(curve_.rows.size()))
        return {};
    const int row = curve_.rows[static_cast<std::size_t>(point)];
    const int x = xColumn();
    const int y = yColumn();
    // The values as the table shows them, the one under world.ini beside a changed one.
    return curve_.chart.points[static_cast<std::size_t>(point)].name + u'\n' + curve_.chart.xTitle +
           QStringLiteral(": ") + model_.cellText(row, x + 1) + u'\n' + curve_.chart.yTitle +
           QStringLiteral(": ") + model_.cellText(row, y + 1);
}

// Searches by path because point numbers change with each new curve: a design that was point 4 may
// be point 2 once others are filtered out.
int CurveTab::pointOf(const QString& path) const {
    if (path.isEmpty())
        return -1;
    for (std::size_t i = 0; i < curve_.rows.size(); ++i)
        if (model_.index(curve_.rows[i], 0).data(ArmyModel::PathRole).toString() == path)
            return static_cast<int>(i);
    return -1;
}

// Called after each show(), as the remembered path may now be another point, or none, in which
// case the chart gets -1.
void CurveTab::showHighlight() {
    if (chart_)
        chart_->highlight(pointOf(highlighted_));
}

int CurveTab::filterRow(int point) const {
    if (point < 0 || point >= static_cast<int>(curve_.rows.size()))
        return -1;
    const int row = curve_.rows[static_cast<std::size_t>(point)];
    // A row the filter hides maps to an invalid index, whose row() is -1, so callers need one
    // check for both cases.
    return filter_.mapFromSource(model_.index(row, 0)).row();
}

void CurveTab::makeChart() {
    // Runs once, whatever the outcome: after a failure the message is no longer hidden, which
    // stops another try at the next showing. isHidden() tells this even while the tab itself is
    // not yet visible.
    if (chart_ || !form_->curveMissing->isHidden())
        return;
    QString error;
    // A factory that was not set is treated as one that failed, with the error left empty.
    chart_ = factory_ ? factory_(*this, scale_, error) : nullptr;
    if (!chart_) {
        form_->curveMissing->setText(
            QCoreApplication::translate("ArmyWindow", "График не построить: %1").arg(error));
        form_->curveMissing->show();
        return;
    }
    // Tall enough for its axes' numbers and its legend however small the window is made.
    chart_->widget()->setMinimumHeight(scaled(220));
    form_->chartPlace->addWidget(chart_->widget(), 1);
    // Made after the window's other widgets, the chart takes its turn of Tab after the tab's
    // choosers and button, before the window's buttons.
    setTabOrder(form_->saveCurveImage, chart_->widget());
    chart_->onHover([this](int point) { return tipOf(point); });
    chart_->onClick([this](int point) {
        // A click that hits no point leaves the earlier highlight as it is.
        if (point < 0 || point >= static_cast<int>(curve_.rows.size()))
            return;
        // Marked on the chart, and kept through new values while the design is a point.
        highlighted_ = model_.index(curve_.rows[static_cast<std::size_t>(point)], 0)
                           .data(ArmyModel::PathRole)
                           .toString();
        showHighlight();
        const int row = filterRow(point);
        // The action may not have been set, and calling an empty std::function throws.
        if (row >= 0 && select_)
            select_(row);
    });
    chart_->onDoubleClick([this](int point) {
        const int row = filterRow(point);
        if (row >= 0 && open_)
            open_(row);
    });
    // The curve was computed before the chart existed, so it is handed over here instead of
    // waiting for the next refresh().
    chart_->show(curve_.chart);
    showHighlight();
}

void CurveTab::showEvent(QShowEvent* event) {
    makeChart();
    QWidget::showEvent(event);
}

QString CurveTab::saveImage(const QString& path) {
    // The line the charts window writes above its images: what the image shows and the day.
    const QString title = QFileInfo(model_.folder()).fileName() + QStringLiteral(" — ") +
                          QCoreApplication::translate("ArmyWindow", "Кривая стоимости") +
                          QStringLiteral(" — ") + QDate::currentDate().toString(Qt::ISODate);
    if (!chart_)
        return QCoreApplication::translate("ArmyWindow", "Не удалось записать изображение в %1.")
            .arg(QDir::toNativeSeparators(path));
    // An empty optional means the image was written; otherwise the reason is added to the message.
    if (const std::optional<Message> reason = chart_->saveImage(path, title, imageFooter()))
        return QCoreApplication::translate("ArmyWindow", "Не удалось записать изображение в %1: %2")
            .arg(QDir::toNativeSeparators(path), reason->text());
    return {};
}

// The order matters: the form's own texts first, then the column titles, and last refresh(), which
// builds the chart's texts and the formula anew; fillColumns() blocks the boxes' signals and would
// not bring that about.
void CurveTab::retranslate() {
    form_->retranslateUi(this);
    fillColumns();
    // The legend and the axes in the language of now.
    refresh();
}

} // namespace designer
