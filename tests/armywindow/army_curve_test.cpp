// The cost curve in the army window: each design's deviation in the table equals the
// driver's --cost-curve of the same designs (every kind of curve, the designs shown only, a
// coefficient edited in the designer window), the old position of a design while a
// coefficient differs from world.ini, the marks past the threshold in the table and on the
// chart, the chart's hand on a point (a click selects the row, a double click opens it), and
// the table as shown written as a workbook and read back by a real reader.
#include "armywindow/armywindow.h"
#include "chartswindow/costcurveview.h"
#include "chartswindow/module.h"
#include "document/designdocument.h"
#include "numbers/numbers.h"
#include "support/armywindow.h"
#include "support/designer.h"
#include "support/files.h"
#include "support/svgfile.h"
#include "support/variedexamples.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPathItem>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QProcess>
#include <QScatterSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QValueAxis>
#include <cmath>
#include <memory>
#include <sys/stat.h>

using namespace designer;
using designer::testing::Designer;

namespace {

using designer::testing::svgElements;
using designer::testing::SvgElements;
using designer::testing::writeFile;

// One CSV line split into its cells (no quoted separators in these files' names).
QStringList cells(const QString& line) {
    QStringList split = line.split(u';');
    for (QString& cell : split)
        if (cell.startsWith(u'"') && cell.endsWith(u'"'))
            cell = cell.mid(1, cell.size() - 2);
    return split;
}

// The driver's --cost-curve CSV of the files under the settings file: the row of each file
// by its name, the header's cells as keys.
QHash<QString, QHash<QString, QString>>
driverCurve(const QString& settingsPath, const QStringList& paths, const char* x, const char* y,
            const char* fit, const QString& threshold = QStringLiteral("25")) {
    // A world.ini that is not there is the built-in world; the driver wants a file.
    QTemporaryDir empty;
    QString settings = settingsPath;
    if (!QFileInfo::exists(settings)) {
        settings = empty.filePath(QStringLiteral("world.ini"));
        writeFile(settings, {});
    }
    QProcess driver;
    QStringList arguments{QStringLiteral("--settings"),
                          settings,
                          QStringLiteral("--separator"),
                          QStringLiteral(","),
                          QStringLiteral("--cost-curve"),
                          QString::fromLatin1(x),
                          QString::fromLatin1(y),
                          QStringLiteral("--fit"),
                          QString::fromLatin1(fit),
                          QStringLiteral("--threshold"),
                          threshold,
                          QStringLiteral("--format"),
                          QStringLiteral("csv")};
    arguments << paths;
    driver.start(QStringLiteral(UD_DRIVER), arguments);
    if (!driver.waitForFinished(60000) || driver.exitCode() != 0)
        qFatal("the driver failed: %s", driver.readAllStandardError().constData());
    const QStringList lines = QString::fromUtf8(driver.readAllStandardOutput())
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList header = cells(lines.value(0));
    QHash<QString, QHash<QString, QString>> rows;
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const QStringList row = cells(lines[l]);
        QHash<QString, QString> byName;
        for (qsizetype c = 0; c < header.size(); ++c)
            byName[header[c]] = row.value(c);
        rows[QFileInfo(row.value(0)).fileName()] = byName;
    }
    return rows;
}

// The examples and six designs varied from them, in a folder, under the army window.
struct Fixture : designer::testing::ArmyWindowFixture {
    // Under the built-in world, or the world.ini text given.
    explicit Fixture(const QByteArray& world = {}) : ArmyWindowFixture(world) {
        const QStringList texts = support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), 9);
        for (qsizetype i = 0; i < texts.size(); ++i)
            writeFile(folder.filePath(QStringLiteral("design-%1.ud").arg(i)), texts[i].toUtf8());
        openWindow();
        window->setCurveChartFactory([](QWidget& parent, qreal scale, QString&) {
            return chartsmodule::createCostCurve(parent, scale);
        });
        window->chooseFolder(folder.path());
    }
    CurveTab& curve() { return window->curve(); }
    QStringList paths() const {
        QStringList all;
        for (const QString& name : QDir(folder.path()).entryList({QStringLiteral("*.ud")}))
            all << folder.filePath(name);
        return all;
    }
    QString name(int row) { return model().liveValue(row, ArmyModel::fileColumn); }
    // Every design's deviation and mark in the table against the driver's CSV; the designs
    // the driver did not see show none.
    void compareWith(const QHash<QString, QHash<QString, QString>>& csv) {
        const QChar separator = form.decimalSeparator();
        int compared = 0;
        for (int row = 0; row < model().rowCount(); ++row) {
            const std::optional<Real> deviation = model().deviation(row);
            const QModelIndex cell = model().index(row, model().deviationColumn());
            if (!csv.contains(name(row))) {
                QVERIFY(!deviation);
                QCOMPARE(cell.data().toString(), QStringLiteral("-"));
                continue;
            }
            const QHash<QString, QString>& expected = csv[name(row)];
            QCOMPARE(deviation ? realText(*deviation, separator) : QStringLiteral("-"),
                     expected.value(QStringLiteral("deviation %")));
            QCOMPARE(model().beyond(row), expected.value(QStringLiteral("beyond")) == u"yes");
            ++compared;
        }
        QCOMPARE(compared, static_cast<int>(csv.size()));
        const CurveFit& fit = curve().curve().chart.fit;
        const QHash<QString, QString>& any = *csv.cbegin();
        QCOMPARE(fit.made() ? realText(fit.b, separator) : QStringLiteral("-"),
                 any.value(QStringLiteral("b")));
    }
};

QScatterSeries* seriesNamed(QChartView* view, const QString& name) {
    for (QAbstractSeries* series : view->chart()->series())
        if (series->name() == name)
            return qobject_cast<QScatterSeries*>(series);
    return nullptr;
}

} // namespace

class ArmyCurveTest : public QObject {
    Q_OBJECT

private slots:
    void theDeviationsAreTheDrivers_data();
    void theDeviationsAreTheDrivers();
    void theCurveFollowsACoefficientEdit();
    void aDashSaysWhy();
    void filteredDesignsLeaveTheFit();
    void theMarksFollowTheThreshold_data();
    void theMarksFollowTheThreshold();
    void theChartDrawsWhatItIsHanded();
    void theAxesFitTheValues_data();
    void theAxesFitTheValues();
    void theEmptyChartsNumbersTakeTheSeparator();
    void aHoveredPointsTipStays();
    void theChartSelectsAndOpensRows();
    void theWorkbookIsTheTableShown();
    void theWorkbooksCoefficientsAreTheTables();
};

void ArmyCurveTest::theDeviationsAreTheDrivers_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fit");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::newRow("origin") << static_cast<int>(CurveKind::Origin) << "origin"
                            << "buildTime"
                            << "weaponOutput";
    QTest::newRow("line") << static_cast<int>(CurveKind::Line) << "line"
                          << "buildTime"
                          << "weaponOutput";
    QTest::newRow("power") << static_cast<int>(CurveKind::Power) << "power"
                           << "massTotal"
                           << "bodyMaxVelocity";
}

void ArmyCurveTest::theDeviationsAreTheDrivers() {
    QFETCH(int, kind);
    QFETCH(QString, fit);
    QFETCH(QString, x);
    QFETCH(QString, y);
    Fixture f;
    f.settle();
    QCOMPARE(f.model().rowCount(), 9);
    f.curve().setColumns(x, y);
    f.curve().setKind(static_cast<CurveKind>(kind));
    const QByteArray xField = x.toLatin1();
    const QByteArray yField = y.toLatin1();
    const QByteArray fitName = fit.toLatin1();
    f.compareWith(driverCurve(f.d.path(), f.paths(), xField.constData(), yField.constData(),
                              fitName.constData()));
    QVERIFY(f.curve().curve().chart.fit.made());
    QVERIFY(!f.curve().formulaText().isEmpty());
}

// A deviation of "-" tells why in its tip, where the table does not show it already; an R²
// of "-" tells why under the chart. Three designs of one payload capacity, one without a
// radar.
void ArmyCurveTest::aDashSaysWhy() {
    Fixture f;
    f.settle();
    QTemporaryDir flat;
    for (const int radar : {0, 5, 10})
        writeFile(flat.filePath(QStringLiteral("radar-%1.ud").arg(radar)),
                  QStringLiteral("slide tbRadar %1\ndump\n").arg(radar).toUtf8());
    f.window->chooseFolder(flat.path());
    f.settle();
    QCOMPARE(f.model().rowCount(), 3);

    f.curve().setKind(CurveKind::Power);
    f.curve().setColumns(QStringLiteral("radarRange"), QStringLiteral("massTotal"));
    QVERIFY2(f.curve().curve().chart.fit.made(), qPrintable(f.curve().formulaText()));
    int told = 0;
    for (int row = 0; row < f.model().rowCount(); ++row) {
        const QModelIndex cell = f.model().index(row, f.model().deviationColumn());
        const QVariant tip = cell.data(Qt::ToolTipRole);
        if (f.name(row) != QStringLiteral("radar-0.ud")) {
            QVERIFY(f.model().deviation(row));
            QCOMPARE(tip.isValid(), f.model().beyond(row));
            continue;
        }
        QCOMPARE(cell.data().toString(), QStringLiteral("-"));
        QCOMPARE(tip.toString(),
                 QStringLiteral("степенная кривая не имеет значения при X 0 и ниже"));
        ++told;
    }
    QCOMPARE(told, 1);

    f.curve().setKind(CurveKind::Line);
    f.curve().setColumns(QStringLiteral("massTotal"), QStringLiteral("bodyMaxCargo"));
    QVERIFY2(f.curve().formulaText().contains(QStringLiteral("R² = - (все Y подбора одинаковы)")),
             qPrintable(f.curve().formulaText()));
}

void ArmyCurveTest::theCurveFollowsACoefficientEdit() {
    Fixture f;
    f.settle();
    // The reactor's energy a tonne moves every design's total mass.
    f.curve().setColumns(QStringLiteral("massTotal"), QStringLiteral("enerTotal"));
    for (const CurveChartPoint& p : f.curve().curve().chart.points)
        QVERIFY(!p.moved);
    const std::vector<CurveChartPoint> before = f.curve().curve().chart.points;

    f.edit(f.form.koeffReactorEnergy, QStringLiteral("30"));
    f.settle();
    QTemporaryDir other;
    const QString world = other.filePath(QStringLiteral("world.ini"));
    writeFile(world, "[main]\nkoeffReactorEnergy=30\n");
    f.compareWith(driverCurve(world, f.paths(), "massTotal", "enerTotal", "line"));
    // The old position is the one under world.ini as read, joined to the new one.
    const std::vector<CurveChartPoint>& after = f.curve().curve().chart.points;
    QCOMPARE(after.size(), before.size());
    int moved = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        QCOMPARE(after[i].name, before[i].name);
        if (!after[i].moved)
            continue;
        ++moved;
        QCOMPARE(after[i].oldX, before[i].x);
        QCOMPARE(after[i].oldY, before[i].y);
    }
    QVERIFY(moved > 0);

    // Back to world.ini's value: the points are where they were, none moved.
    f.document.history().undo();
    f.settle();
    f.compareWith(driverCurve(f.d.path(), f.paths(), "massTotal", "enerTotal", "line"));
    for (const CurveChartPoint& p : f.curve().curve().chart.points)
        QVERIFY(!p.moved);
}

void ArmyCurveTest::filteredDesignsLeaveTheFit() {
    Fixture f;
    f.settle();
    // The designs of one body type: the fit is the driver's over those files alone.
    const QString body = f.model().liveValue(0, ArmyModel::bodyColumn);
    f.window->setBodyFilter(body);
    QStringList shown;
    for (int row = 0; row < f.model().rowCount(); ++row)
        if (f.model().liveValue(row, ArmyModel::bodyColumn) == body)
            shown << f.folder.filePath(f.name(row));
    QVERIFY(shown.size() >= 2 && shown.size() < f.model().rowCount());
    // The status line tells how many of the folder's designs are shown.
    const auto* status = f.window->findChild<QLabel*>(QStringLiteral("status"));
    QVERIFY(status);
    QVERIFY2(status->text().startsWith(QStringLiteral("Проектов: %1, показано: %2,")
                                           .arg(f.model().rowCount())
                                           .arg(shown.size())),
             qPrintable(status->text()));
    f.compareWith(driverCurve(f.d.path(), shown, "buildTime", "weaponOutput", "line"));
    QCOMPARE(f.curve().curve().chart.points.size(), static_cast<std::size_t>(shown.size()));

    // A name that leaves one design: no curve, and no deviation anywhere.
    f.window->setBodyFilter(QString());
    f.window->setNameFilter(QStringLiteral("design-3"));
    QCOMPARE(f.window->filter().rowCount(), 1);
    QCOMPARE(f.curve().curve().chart.fit.failure, NoFit::TooFewPoints);
    for (int row = 0; row < f.model().rowCount(); ++row)
        QVERIFY(!f.model().deviation(row));
    QVERIFY(f.curve().formulaText().startsWith(QStringLiteral("Кривой нет")));

    QVERIFY2(status->text().contains(QStringLiteral("показано: 1,")), qPrintable(status->text()));
    // Every design again: the driver's curve over the whole folder, and no count of shown.
    f.window->setNameFilter(QString());
    QVERIFY2(!status->text().contains(QStringLiteral("показано")), qPrintable(status->text()));
    f.compareWith(driverCurve(f.d.path(), f.paths(), "buildTime", "weaponOutput", "line"));
}

void ArmyCurveTest::theMarksFollowTheThreshold_data() {
    QTest::addColumn<QString>("threshold");
    QTest::newRow("none past 1000 %") << "1000";
    QTest::newRow("the default") << "25";
    QTest::newRow("a tight one") << "2,5";
    QTest::newRow("every design off the curve") << "0";
}

void ArmyCurveTest::theMarksFollowTheThreshold() {
    QFETCH(QString, threshold);
    Fixture f;
    f.settle();
    f.curve().setThreshold(readReal(threshold, u','));
    const QString driverThreshold = QString(threshold).replace(u',', u'.');
    f.compareWith(
        driverCurve(f.d.path(), f.paths(), "buildTime", "weaponOutput", "line", driverThreshold));
    // Marked alike in the table (tinted, with a tool tip) and on the chart.
    for (const CurveChartPoint& p : f.curve().curve().chart.points) {
        const int row = f.model().rowOf(p.name);
        QCOMPARE(p.beyond, f.model().beyond(row));
        const QModelIndex cell = f.model().index(row, f.model().deviationColumn());
        QCOMPARE(cell.data(Qt::BackgroundRole).isValid(), p.beyond);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString().isEmpty(), !p.beyond);
    }
    // The column sorts by the number.
    QTableView* table = f.window->table();
    table->sortByColumn(f.model().deviationColumn(), Qt::AscendingOrder);
    double last = -INFINITY;
    for (int r = 0; r < f.window->filter().rowCount(); ++r) {
        const double at = f.window->filter()
                              .index(r, f.model().deviationColumn())
                              .data(ArmyModel::SortRole)
                              .toDouble();
        QVERIFY(at >= last);
        last = at;
    }
}

// The chart alone, from plain data: a series of each body type with points, the rings of
// the designs past the threshold, one join from each moved design's old position, the
// curve only where there is one, and the hand on a point told by its index in the data.
void ArmyCurveTest::theChartDrawsWhatItIsHanded() {
    QWidget parent;
    CostCurveView view(&parent, 1.0);
    CurveChartData data;
    data.bodies = {QStringLiteral("wheeled"), QStringLiteral("tracked"), QStringLiteral("hover")};
    data.curveLegend = QStringLiteral("curve");
    data.beyondLegend = QStringLiteral("beyond");
    const auto point = [](int body, Real x, Real y, bool beyond, bool moved) {
        CurveChartPoint p;
        p.name = QStringLiteral("d%1-%2").arg(static_cast<double>(x)).arg(static_cast<double>(y));
        p.body = body;
        p.x = x;
        p.y = y;
        p.beyond = beyond;
        p.moved = moved;
        p.oldX = x - 1;
        p.oldY = y - 1;
        return p;
    };
    data.points = {point(0, 1, 2, false, false), point(1, 2, 4, true, true),
                   point(1, 3, 9, true, false), point(0, 4, 8, false, true)};
    const std::vector<CurvePoint> xy{{1, 2}, {2, 4}, {3, 9}, {4, 8}};
    data.fit = fitCurve(xy, CurveKind::Line, 25);
    parent.resize(600, 400);
    view.resize(600, 400);
    // Shown, so that the legend's markers tell whether they are drawn.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    view.show(data);

    const auto named = [&](const QString& name) -> QXYSeries* {
        for (QAbstractSeries* series : view.chart()->series())
            if (series->name() == name)
                return static_cast<QXYSeries*>(series);
        return nullptr;
    };
    QVERIFY(named(QStringLiteral("wheeled")) && named(QStringLiteral("tracked")));
    QCoreApplication::processEvents();
    const auto inLegend = [&](const QString& name) {
        bool shown = false;
        for (QLegendMarker* marker : view.chart()->legend()->markers(named(name)))
            shown = shown || marker->isVisible();
        return shown;
    };
    QVERIFY(inLegend(QStringLiteral("wheeled")) && inLegend(QStringLiteral("beyond")));
    // No design of that body type: not in the legend.
    QVERIFY(!named(QStringLiteral("hover")) || !inLegend(QStringLiteral("hover")));
    QCOMPARE(named(QStringLiteral("wheeled"))->count(), 2);
    QCOMPARE(named(QStringLiteral("beyond"))->count(), 2);
    QVERIFY(qobject_cast<QLineSeries*>(named(QStringLiteral("curve"))));
    // Two moved designs: two lines, each a move and a line.
    QCOMPARE(view.joins()->path().elementCount(), 4);

    std::vector<int> told;
    view.onHover([&](int p) {
        told.push_back(p);
        return QString();
    });
    view.onClick([&](int p) { told.push_back(100 + p); });
    view.onDoubleClick([&](int p) { told.push_back(200 + p); });
    auto* tracked = static_cast<QScatterSeries*>(named(QStringLiteral("tracked")));
    emit tracked->hovered(QPointF(3, 9), true);
    emit tracked->hovered(QPointF(3, 9), false);
    emit tracked->clicked(QPointF(2, 4));
    emit static_cast<QScatterSeries*>(named(QStringLiteral("beyond")))
        ->doubleClicked(QPointF(3, 9));
    QCOMPARE(told, (std::vector<int>{2, -1, 101, 202}));

    // No curve, nothing beyond, nothing moved: no curve drawn, no ring in the legend, no join.
    for (CurveChartPoint& p : data.points)
        p.beyond = p.moved = false;
    data.fit = fitCurve(std::vector<CurvePoint>{{1, 1}}, CurveKind::Line, 25);
    view.show(data);
    QCoreApplication::processEvents();
    QCOMPARE(named(QStringLiteral("curve"))->count(), 0);
    QVERIFY(!inLegend(QStringLiteral("curve")) && !inLegend(QStringLiteral("beyond")));
    QCOMPARE(named(QStringLiteral("beyond"))->count(), 0);
    QCOMPARE(view.joins()->path().elementCount(), 0);
}

// Each axis holds every value on round bounds close to them: no more than half as much room
// again as the values take, a tick on each bound, and below zero only where a value is.
void ArmyCurveTest::theAxesFitTheValues_data() {
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("capacity 26…535 t") << 26.0 << 535.0;
    QTest::newRow("small fractions") << 0.31 << 0.87;
    QTest::newRow("all below zero") << -40.0 << -5.0;
    QTest::newRow("across zero") << -20.0 << 30.0;
    QTest::newRow("large") << 118000.0 << 359000.0;
    QTest::newRow("one value") << 1000.0 << 1000.0;
}

void ArmyCurveTest::theAxesFitTheValues() {
    QFETCH(double, low);
    QFETCH(double, high);
    QWidget parent;
    CostCurveView view(&parent, 1.0);
    CurveChartData data;
    data.bodies = {QStringLiteral("wheeled")};
    for (const double y : {low, (low + high) / 2, high}) {
        CurveChartPoint p;
        p.x = static_cast<Real>(y / 10);
        p.y = static_cast<Real>(y);
        data.points.push_back(p);
    }
    view.show(data);
    for (QAbstractAxis* axis : view.chart()->axes()) {
        const auto* values = qobject_cast<QValueAxis*>(axis);
        QVERIFY(values);
        const double from = axis->orientation() == Qt::Vertical ? low : low / 10;
        const double to = axis->orientation() == Qt::Vertical ? high : high / 10;
        const QString where = QStringLiteral("%1…%2 on %3…%4, %5 ticks")
                                  .arg(from)
                                  .arg(to)
                                  .arg(values->min())
                                  .arg(values->max())
                                  .arg(values->tickCount());
        QVERIFY2(values->min() <= from && values->max() >= to, qPrintable(where));
        QVERIFY2(from < 0 || values->min() >= 0, qPrintable(where));
        QVERIFY2(to > 0 || values->max() <= 0, qPrintable(where));
        const double span = std::max(to - from, std::fabs(from) * 0.2);
        QVERIFY2(values->max() - values->min() <= 1.5 * span, qPrintable(where));
        QVERIFY2(values->tickCount() >= 3 && values->tickCount() <= 9, qPrintable(where));
        // The bounds are whole steps of the ticks.
        const double step = (values->max() - values->min()) / (values->tickCount() - 1);
        const double first = values->min() / step;
        QVERIFY2(std::fabs(first - std::round(first)) < 1e-6, qPrintable(where));
    }
}

// An empty chart, a chart of fractions: the axes' numbers are drawn, with the window's
// decimal separator and no other.
void ArmyCurveTest::theEmptyChartsNumbersTakeTheSeparator() {
    for (const QChar separator : {u',', u'.'}) {
        for (const bool empty : {true, false}) {
            QWidget parent;
            CostCurveView view(&parent, 1.0);
            CurveChartData data;
            data.separator = separator;
            data.bodies = {QStringLiteral("wheeled")};
            if (!empty)
                for (const Real y : {Real(0.25), Real(0.5), Real(0.75)}) {
                    CurveChartPoint p;
                    p.x = y;
                    p.y = y;
                    data.points.push_back(p);
                }
            parent.resize(600, 400);
            view.resize(600, 400);
            parent.show();
            QVERIFY(QTest::qWaitForWindowExposed(&parent));
            view.show(data);
            QTest::qWait(100); // the chart laid out, its labels written
            // The axes' labels are text items of the chart's scene (of a type of Qt Charts'
            // own, which only the item's type tells).
            QStringList labels;
            for (QGraphicsItem* item : view.scene()->items())
                if (const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
                    if (text->isVisible() && !text->toPlainText().isEmpty())
                        labels << text->toPlainText();
            const QString where = QStringLiteral("%1, %2: %3")
                                      .arg(separator)
                                      .arg(empty ? "empty" : "fractions")
                                      .arg(labels.join(u' '));
            const QChar other = separator == u',' ? u'.' : u',';
            int fractions = 0;
            for (const QString& label : std::as_const(labels)) {
                fractions += label.contains(separator) ? 1 : 0;
                QVERIFY2(!label.contains(other), qPrintable(where));
            }
            QVERIFY2(fractions >= 4, qPrintable(where));
        }
    }
}

// The tip of the point under the pointer stays while it rests there: the view's own tip
// event (which the scene, with no tip of its own there, would answer by hiding it) shows
// it again; off the point, it goes.
void ArmyCurveTest::aHoveredPointsTipStays() {
    QWidget parent;
    CostCurveView view(&parent, 1.0);
    CurveChartData data;
    data.bodies = {QStringLiteral("wheeled")};
    for (const Real x : {Real(1), Real(2), Real(3)}) {
        CurveChartPoint p;
        p.name = QStringLiteral("d%1").arg(static_cast<double>(x));
        p.x = x;
        p.y = 2 * x;
        data.points.push_back(p);
    }
    parent.resize(600, 400);
    view.resize(600, 400);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    view.show(data);
    view.onHover([](int p) { return p >= 0 ? QStringLiteral("design %1").arg(p) : QString(); });
    auto* wheeled = static_cast<QScatterSeries*>(view.chart()->series().back());
    QCOMPARE(wheeled->name(), QStringLiteral("wheeled"));
    const QPoint at = view.mapFromScene(view.chart()->mapToPosition(QPointF(2, 4), wheeled));
    QCursor::setPos(view.viewport()->mapToGlobal(at));
    emit wheeled->hovered(QPointF(2, 4), true);
    const auto restingTip = [&] {
        QHelpEvent rest(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &rest);
    };
    for (int rest = 0; rest < 3; ++rest) {
        restingTip();
        QTest::qWait(400); // past the time a hidden tip takes to go
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("design 1"));
    }
    emit wheeled->hovered(QPointF(2, 4), false);
    restingTip();
    QTRY_VERIFY(!QToolTip::isVisible());
}

void ArmyCurveTest::theChartSelectsAndOpensRows() {
    Fixture f;
    f.settle();
    QVERIFY(!f.curve().chart());
    f.window->show();
    f.window->tabs()->setCurrentWidget(&f.curve());
    QVERIFY(f.curve().chart());
    auto* view = qobject_cast<QChartView*>(f.curve().chart()->widget());
    QVERIFY(view);
    // A series of each body type shown, and the curve.
    const CurveChartData& data = f.curve().curve().chart;
    QVERIFY(seriesNamed(view, data.curveLegend) == nullptr); // a line, not points
    bool curveDrawn = false;
    for (QAbstractSeries* series : view->chart()->series())
        curveDrawn = curveDrawn || series->name() == data.curveLegend;
    QVERIFY(curveDrawn);

    // A copy: a new curve (the threshold moved below) replaces the data.
    const CurveChartPoint point = data.points.front();
    // Hovering tells the design and both values as the table shows them.
    const int row = f.model().rowOf(point.name);
    QCOMPARE(f.curve().tipOf(0), point.name + QStringLiteral("\n") + data.xTitle +
                                     QStringLiteral(": ") +
                                     f.model().cellText(row, 1 + f.curve().xColumn()) +
                                     QStringLiteral("\n") + data.yTitle + QStringLiteral(": ") +
                                     f.model().cellText(row, 1 + f.curve().yColumn()));
    QScatterSeries* series = seriesNamed(view, data.bodies[point.body]);
    QVERIFY(series);
    const QPointF at(static_cast<double>(point.x), static_cast<double>(point.y));
    auto* curveView = dynamic_cast<CostCurveView*>(f.curve().chart());
    QVERIFY(curveView);
    QCOMPARE(curveView->highlighted()->count(), 0);
    emit series->clicked(at);
    const QModelIndexList selected = f.window->table()->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front().data().toString(), point.name);
    // The clicked point is marked on the chart, and stays marked through new data.
    const QString clickedPath = f.folder.filePath(point.name);
    QCOMPARE(f.curve().highlighted(), clickedPath);
    QCOMPARE(curveView->highlighted()->points(), QList<QPointF>{at});
    f.curve().setThreshold(10);
    QCOMPARE(curveView->highlighted()->points(), QList<QPointF>{at});
    // A design the filter hides is no point: nothing is marked until it is shown again.
    f.window->setNameFilter(QStringLiteral("no such design"));
    QCOMPARE(curveView->highlighted()->count(), 0);
    f.window->setNameFilter(QString());
    QCOMPARE(curveView->highlighted()->points(), QList<QPointF>{at});
    f.curve().setThreshold(25);
    emit series->doubleClicked(at);
    QCOMPARE(f.opened, QStringList{f.folder.filePath(point.name)});

    // The image with its title line above the chart.
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QString png = f.settings.filePath(QStringLiteral("curve.png"));
    QCOMPARE(f.curve().saveImage(png), QString());
    const QImage image(png);
    QCOMPARE(image.width(), view->width());
    QVERIFY(image.height() > view->height());
    // The lines under the chart below it: taller than the chart with its title alone.
    const QString bare = f.settings.filePath(QStringLiteral("bare.png"));
    QCOMPARE(f.curve().chart()->saveImage(bare, QStringLiteral("title"), QString()), std::nullopt);
    QVERIFY2(
        image.height() >= QImage(bare).height() + 2 * view->fontMetrics().height(),
        qPrintable(QStringLiteral("%1 against %2").arg(image.height()).arg(QImage(bare).height())));

    // Written as every file is: a named pipe in the image's place is refused and stays.
    const QString pipe = f.settings.filePath(QStringLiteral("pipe.png"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0);
    const QString refused = f.curve().saveImage(pipe);
    QVERIFY2(refused.contains(QStringLiteral("именованный канал")), qPrintable(refused));
    QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

    // The SVG's title and description are the user's words kept as text: a folder's name
    // with "&" and "<" makes a document an XML reader takes whole.
    if (!f.curve().chart()->canWriteSvg())
        return;
    const QString svg = f.settings.filePath(QStringLiteral("curve.svg"));
    const QString title = QStringLiteral("R&D <1> — Кривая стоимости");
    QCOMPARE(f.curve().chart()->saveImage(svg, title, QString()), std::nullopt);
    const SvgElements description = svgElements(svg, u"desc");
    QVERIFY2(description.error.isEmpty(), qPrintable(description.error));
    QCOMPARE(description.texts, QStringList{title});

    // The image as the tab saves it carries the formula with its R² and the threshold, as
    // text.
    const QString tabSvg = f.settings.filePath(QStringLiteral("tab.svg"));
    QCOMPARE(f.curve().saveImage(tabSvg), QString());
    const SvgElements texts = svgElements(tabSvg, u"text");
    QVERIFY2(texts.error.isEmpty(), qPrintable(texts.error));
    const QString drawn = texts.texts.join(u' ');
    QVERIFY2(drawn.contains(QStringLiteral("R²")), qPrintable(drawn));
    QVERIFY2(drawn.contains(QStringLiteral("Кривая: прямая, порог: 25 %")), qPrintable(drawn));
    QVERIFY2(drawn.contains(QStringLiteral("проектов в подборе")), qPrintable(drawn));
}

void ArmyCurveTest::theWorkbookIsTheTableShown() {
    Fixture f;
    f.settle();
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("30"));
    f.settle();
    f.window->setNameFilter(QStringLiteral("design-"));
    const QString body = f.model().liveValue(0, ArmyModel::bodyColumn);
    f.window->setBodyFilter(body);
    f.window->table()->sortByColumn(1 + RosterColumns().columnOf("massTotal"), Qt::DescendingOrder);
    const QString path = f.settings.filePath(QStringLiteral("army.xlsx"));
    QCOMPARE(f.window->exportXlsx(path), QString());

    QProcess reader;
    reader.start(QStringLiteral(UD_PYTHON3), {QStringLiteral(UD_READ_WORKBOOK), path});
    QVERIFY(reader.waitForFinished(120000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonObject book = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    QCOMPARE(sheets.size(), 2);
    const QJsonObject army = sheets[0].toObject();
    QCOMPARE(army.value(QStringLiteral("name")).toString(), QStringLiteral("Армия"));
    const QJsonArray rows = army.value(QStringLiteral("cells")).toArray();
    const ArmyFilter& shown = f.window->filter();
    QCOMPARE(rows.size(), shown.rowCount() + 1);
    // Every column the table shows, in its order, under its header.
    const QHeaderView* header = f.window->table()->horizontalHeader();
    QStringList visible;
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            visible
                << f.model().headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
    QStringList written;
    for (const QJsonValue& cell : rows[0].toArray())
        written << cell.toArray()[1].toString();
    QCOMPARE(written, visible);
    const RosterColumns table;
    const auto number = [](const QJsonArray& cell) {
        return cell[0].toString() == u"number"
                   ? std::optional(std::strtod(cell[1].toString().toLatin1().constData(), nullptr))
                   : std::nullopt;
    };
    int changed = 0, contracts = 0, deviations = 0;
    for (int r = 0; r < shown.rowCount(); ++r) {
        const int row = shown.mapToSource(shown.index(r, 0)).row();
        const QJsonArray sheetRow = rows[r + 1].toArray();
        QCOMPARE(sheetRow[0].toArray()[1].toString(), f.name(row));
        QCOMPARE(sheetRow[1].toArray()[1].toString(), f.model().cellText(row, 1));
        // The window's own columns: the count of changed values and the deviation from the
        // cost curve as numbers, the requirements as the text the table shows.
        const std::optional<double> changes = number(sheetRow[f.model().changesColumn()].toArray());
        QCOMPARE(changes,
                 std::optional(f.model().cellText(row, f.model().changesColumn()).toDouble()));
        changed += *changes > 0;
        const QString contract = f.model().cellText(row, f.model().contractsColumn());
        QCOMPARE(sheetRow[f.model().contractsColumn()].toArray()[1].toString(), contract);
        contracts += !contract.isEmpty();
        const std::optional<Real> deviation = f.model().deviation(row);
        // The workbook keeps 16 significant digits of the full-precision percent.
        const std::optional<double> percent =
            number(sheetRow[f.model().deviationColumn()].toArray());
        QCOMPARE(percent.has_value(), deviation.has_value());
        if (deviation)
            QVERIFY2(std::fabs(*percent - static_cast<double>(*deviation)) <=
                         1e-14 * std::fabs(static_cast<double>(*deviation)),
                     qPrintable(QString::number(*percent, 'g', 17)));
        deviations += deviation.has_value();
        const std::vector<std::optional<Real>> values = f.model().liveNumbers(row);
        for (int c = 1; c < table.count(); ++c) {
            const QJsonArray cell = sheetRow[c + 1].toArray();
            const std::optional<Real>& value = values[static_cast<std::size_t>(c)];
            if (!value) {
                QCOMPARE(cell[0].toString(), QStringLiteral("empty"));
                continue;
            }
            QCOMPARE(cell[0].toString(), c >= table.firstDerived() ? QStringLiteral("formula")
                                                                   : QStringLiteral("number"));
            const double read = std::strtod(cell[1].toString().toLatin1().constData(), nullptr);
            QCOMPARE(read, static_cast<double>(*value));
        }
    }
    QVERIFY(changed > 0 && contracts > 0 && deviations > 0);
    // The coefficients the table was computed under: the window's, the edit included.
    const QJsonArray coefficients = sheets[1].toObject().value(QStringLiteral("cells")).toArray();
    QCOMPARE(coefficients.size(), 54 + 1);
    bool found = false;
    for (const QJsonValue& line : coefficients) {
        const QJsonArray cellsOf = line.toArray();
        if (cellsOf[1].toArray()[1].toString() != u"koeffReactorEnergy")
            continue;
        found = true;
        QCOMPARE(cellsOf[2].toArray()[1].toString(), QStringLiteral("30"));
    }
    QVERIFY(found);
}

// Start-up stopped at a value it could not read: the fields after it hold what they held
// before, and so does the start-up under the window's coefficients that the table is
// computed under once one is typed in; the sheet of coefficients lists those.
void ArmyCurveTest::theWorkbooksCoefficientsAreTheTables() {
    Fixture f("[main]\nkoeffRadarRange=abc\nkoeffBuildRate=0,7\n");
    f.settle();
    f.edit(f.form.koeffBuildRate, QStringLiteral("0,6"));
    f.settle();
    const QString path = f.settings.filePath(QStringLiteral("army.xlsx"));
    QCOMPARE(f.window->exportXlsx(path), QString());
    QProcess reader;
    reader.start(QStringLiteral(UD_PYTHON3), {QStringLiteral(UD_READ_WORKBOOK), path});
    QVERIFY(reader.waitForFinished(120000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput())
                                  .object()
                                  .value(QStringLiteral("sheets"))
                                  .toArray();
    QCOMPARE(sheets.size(), 2);
    // No build times: the build rate the table was computed under is 0.
    const int buildTime = RosterColumns().columnOf("buildTime");
    for (int row = 0; row < f.model().rowCount(); ++row)
        QVERIFY(!f.model().liveNumbers(row)[static_cast<std::size_t>(buildTime)]);
    QHash<QString, QString> held;
    for (const QJsonValue& line : sheets[1].toObject().value(QStringLiteral("cells")).toArray()) {
        const QJsonArray cellsOf = line.toArray();
        held[cellsOf[1].toArray()[1].toString()] = cellsOf[2].toArray()[1].toString();
    }
    QCOMPARE(held.value(QStringLiteral("koeffRadarRange")), QStringLiteral("abc"));
    QCOMPARE(held.value(QStringLiteral("koeffBuildRate")), QStringLiteral("0"));
}

QTEST_MAIN(ArmyCurveTest)
#include "army_curve_test.moc"
