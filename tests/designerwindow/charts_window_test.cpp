// The charts window: built on first use, F2 and its action open and close it beside the
// designer window, it
// follows the design, draws the chart data, shows hints and writes images; errors on its
// scratch copy never reach the error box.
#include "windowtest.h"

#include "support/svgfile.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QTimer>
#include <QToolTip>
#include <sys/stat.h>

using namespace designer;
using namespace designer::test;
using designer::testing::svgElements;
using designer::testing::SvgElements;

namespace {

QLineSeries* series(ChartsWindow* charts, ChartsWindow::Chart chart, const QString& name) {
    for (QAbstractSeries* s : charts->view(chart)->chart()->series())
        if (s->name() == name)
            return qobject_cast<QLineSeries*>(s);
    return nullptr;
}

} // namespace

class ChartsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f2OpensAndClosesIt() {
        WindowFixture f;
        QVERIFY(f.show());
        QAction* action = f.window->chartsAction();
        QCOMPARE(action->text(), QStringLiteral("Графики"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::Key_F2));
        QVERIFY(action->isCheckable());
        // Nothing of it exists before the user opens it.
        QVERIFY(!f.window->chartsWindow());

        QTest::keyClick(f.window.get(), Qt::Key_F2);
        QTRY_VERIFY(f.window->chartsWindow() && f.window->chartsWindow()->isVisible());
        QWidget* charts = f.window->chartsWindow();
        QVERIFY(action->isChecked());
        QVERIFY(charts->isWindow());
        QCOMPARE(charts->windowTitle(), QStringLiteral("Графики"));
        // Beside the designer window, not over it, where the screen has room for that;
        // always on the screen.
        const QRect screen = f.window->screen()->availableGeometry();
        if (screen.right() - f.window->frameGeometry().right() > charts->frameGeometry().width())
            QVERIFY(!charts->frameGeometry().intersects(f.window->frameGeometry()));
        QVERIFY(screen.contains(charts->geometry()));

        QTest::keyClick(f.window.get(), Qt::Key_F2);
        QTRY_VERIFY(!charts->isVisible());
        QVERIFY(!action->isChecked());

        // From the charts window itself, and by its title bar's close button.
        action->trigger();
        QTRY_VERIFY(charts->isVisible());
        QApplication::setActiveWindow(charts);
        QTRY_VERIFY(charts->isActiveWindow());
        QTest::keyClick(charts, Qt::Key_F2);
        QTRY_VERIFY(!charts->isVisible());
        action->trigger();
        QVERIFY(charts->close());
        QVERIFY(!action->isChecked());
        QCOMPARE(f.dialogs.errors, QStringList());
    }

    // A slider step of the designer window is drawn: the data is the chart calculator's,
    // and the curves hold its points.
    void followsAChange() {
        WindowFixture f;
        QVERIFY(f.show());
        ChartsWindow* charts = f.openCharts();
        QTRY_VERIFY(charts->isVisible());
        QCOMPARE(charts->data().hull.current->position, 180);

        f.slider("tbBodyMass")->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QTRY_COMPARE(charts->data().hull.current->position, 179);
        ChartCalculator calculator;
        const ChartData expected = calculator.compute(f.window->core());
        const ChartData& shown = charts->data();
        QCOMPARE(shown.split.points.size(), expected.split.points.size());
        for (std::size_t i = 0; i < shown.split.points.size(); ++i)
            QCOMPARE(shown.split.points[i].speed.text, expected.split.points[i].speed.text);
        QCOMPARE(shown.split.current->speed.text, f.text("bodyMaxVelocity"));

        QLineSeries* speed = series(charts, ChartsWindow::Chart::Split, QStringLiteral("Скорость"));
        QVERIFY(speed);
        QCOMPARE(speed->count(), static_cast<int>(shown.split.points.size()));
        QCOMPARE(speed->at(0), QPointF(0, shown.split.points[0].speed.value));
        QLineSeries* payload =
            series(charts, ChartsWindow::Chart::Hull, QStringLiteral("Грузоподъёмность"));
        QCOMPARE(payload->count(), 81);

        // A drag's steps are drawn once a frame, not once a step.
        const int before = charts->refreshCount();
        for (int i = 0; i < 20; ++i)
            f.slider("tbBodyMass")->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QTRY_COMPARE(charts->data().hull.current->position, 159);
        QVERIFY(charts->refreshCount() - before <= 2);
    }

    // Closed, the charts cost the designer window nothing.
    void closedItComputesNothing() {
        WindowFixture f;
        QVERIFY(f.show());
        ChartsWindow* charts = f.openCharts();
        f.window->chartsAction()->trigger();
        QTRY_VERIFY(!charts->isVisible());
        const int before = charts->refreshCount();
        f.slider("tbBodyMass")->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QTest::qWait(50);
        QCOMPARE(charts->refreshCount(), before);
    }

    void scratchErrorsNeverReachTheErrorBox() {
        WindowFixture f;
        QVERIFY(f.show());
        TFormDesigner& core = f.window->core();
        core.userSelectBody(6);
        core.userSlide(core.tbGun, 80);
        core.userEdit(core.koeffGunRange, QString());
        const QStringList shown = f.dialogs.errors;
        QCOMPARE(shown.size(), 1);

        ChartsWindow* charts = f.openCharts();
        charts->refresh();
        QVERIFY(charts->data().split.failed > 0);
        QCOMPARE(f.dialogs.errors, shown);
        // The chart tells why some positions are missing.
        const QList<QLabel*> notes = charts->findChildren<QLabel*>();
        const bool told = std::any_of(notes.begin(), notes.end(), [](const QLabel* l) {
            return l->isVisible() && l->text().contains(QStringLiteral("is not a valid"));
        });
        QVERIFY(told);
    }

    void hoverShowsAPointsValues() {
        WindowFixture f;
        QVERIFY(f.show());
        ChartsWindow* charts = f.openCharts();
        QVERIFY(QTest::qWaitForWindowExposed(charts));
        QChartView* view = charts->view(ChartsWindow::Chart::Split);
        // A point past the speed cap, which moved the split back.
        const ChartPoint& point = charts->data().split.points[100];
        const QPointF at = view->chart()->mapToPosition(
            QPointF(point.position, 1),
            series(charts, ChartsWindow::Chart::Split, QStringLiteral("Скорость")));
        QTest::mouseMove(view->viewport(), view->mapFromScene(view->chart()->mapToScene(at)));
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY2(
            QToolTip::text().contains(QStringLiteral("Положение ползунка: %1").arg(point.position)),
            qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().contains(QStringLiteral("Скорость: 1 м/с")));
        QVERIFY(
            QToolTip::text().contains(QStringLiteral("Предел скорости вернул ползунок на 111")));
    }

    void savesImages() {
        WindowFixture f;
        QVERIFY(f.show());
        ChartsWindow* charts = f.openCharts();
        QVERIFY(QTest::qWaitForWindowExposed(charts));
        const QString png = f.dir.filePath(QStringLiteral("all.png"));
        QVERIFY(!charts->saveImage(png));
        QVERIFY(!QImage(png).isNull());
        const QString one = f.dir.filePath(QStringLiteral("energy.png"));
        QVERIFY(!charts->saveImage(one, ChartsWindow::Chart::Energy));
        QCOMPARE(QImage(one).width(),
                 charts->view(ChartsWindow::Chart::Energy)->width() * charts->devicePixelRatio());
        if (ChartsWindow::canWriteSvg()) {
            const QString svg = f.dir.filePath(QStringLiteral("split.svg"));
            QVERIFY(!charts->saveImage(svg, ChartsWindow::Chart::Split));
            QFile file(svg);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("<svg"));
        }
        QVERIFY(charts->saveImage(f.dir.filePath(QStringLiteral("missing/folder/x.png"))));
        // Written as every file is: what is not a regular file is refused with its kind and
        // left as it was, and a link is written through.
        const QString pipe = f.dir.filePath(QStringLiteral("pipe.png"));
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0);
        const std::optional<Message> refused = charts->saveImage(pipe);
        QVERIFY(refused);
        QCOMPARE(refused->english(), QStringLiteral("it is a named pipe, not a regular file"));
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
        const QString link = f.dir.filePath(QStringLiteral("link.png"));
        QVERIFY(QFile::link(png, link));
        QVERIFY(!charts->saveImage(link, ChartsWindow::Chart::Energy));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QImage(png).size(), QImage(one).size());
    }

    // A charts window that can't be built (its module missing) is told in the error box,
    // and its toggle stays unchecked.
    void aMissingModuleIsTold() {
        QTemporaryDir dir;
        RecordingDialogs dialogs;
        DesignerWindowOptions options;
        options.dialogs = &dialogs;
        options.settingsPath = dir.filePath(QStringLiteral("world.ini"));
        options.dpi = 120;
        options.chartsWindow = [](QWidget&, TFormDesigner&, qreal) { return nullptr; };
        DesignerWindow window(options);
        window.chartsAction()->trigger();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY(dialogs.errors[0].startsWith(QStringLiteral("Окно графиков не открылось")));
        QVERIFY(!window.chartsAction()->isChecked());
        QVERIFY(!window.chartsWindow());
    }

    // Above the charts a line names the design and the day: the window's caption while no
    // design file is open, in the window's language, then the design file's name.
    void savedImagesCarryATitleLine() {
        WindowFixture f;
        QVERIFY(f.show());
        ChartsWindow* charts = f.openCharts();
        QVERIFY(QTest::qWaitForWindowExposed(charts));
        const QString today = QDate::currentDate().toString(Qt::ISODate);

        // The PNG: the chart as the window shows it, under a strip with text in it.
        QChartView* view = charts->view(ChartsWindow::Chart::Hull);
        const QString png = f.dir.filePath(QStringLiteral("hull.png"));
        QVERIFY(!charts->saveImage(png, ChartsWindow::Chart::Hull));
        const QImage chart = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage saved = QImage(png).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.width(), chart.width());
        const int strip = saved.height() - chart.height();
        // At least a line of the window's font.
        QVERIFY2(strip >= charts->fontMetrics().height(), qPrintable(QString::number(strip)));
        QCOMPARE(saved.copy(0, strip, chart.width(), chart.height()), chart);
        int dark = 0;
        for (int y = 0; y < strip; ++y)
            for (int x = 0; x < saved.width(); ++x)
                dark += qGray(saved.pixel(x, y)) < 128;
        QVERIFY2(dark > 50, qPrintable(QString::number(dark)));

        if (!ChartsWindow::canWriteSvg())
            return;
        const auto svgText = [&](const QString& name) {
            const QString svg = f.dir.filePath(name);
            if (charts->saveImage(svg))
                return QString();
            QFile file(svg);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const auto hasTitle = [&](const QString& text, const QString& name) {
            // The date is taken again after the save, in case the day turned meanwhile.
            return text.contains(QStringLiteral(">%1 — %2<").arg(name, today)) ||
                   text.contains(QStringLiteral(">%1 — %2<")
                                     .arg(name, QDate::currentDate().toString(Qt::ISODate)));
        };
        const QString unnamed = svgText(QStringLiteral("unnamed.svg"));
        QVERIFY2(hasTitle(unnamed, QStringLiteral("Проектирование юнитов")),
                 qPrintable(unnamed.left(2000)));
        {
            const ScopedLanguage english(QStringLiteral("en"));
            QVERIFY(
                hasTitle(svgText(QStringLiteral("english.svg")), QStringLiteral("Unit designer")));
        }
        QVERIFY(f.window->saveDesignTo(f.dir.filePath(QStringLiteral("heavy-tank.ud"))));
        QVERIFY(hasTitle(svgText(QStringLiteral("named.svg")), QStringLiteral("heavy-tank.ud")));

        // A name with XML's own characters is kept as text: the document reads whole, its
        // description the line above the charts.
        const QString marked = QStringLiteral("R&D <1>.ud");
        QVERIFY(f.window->saveDesignTo(f.dir.filePath(marked)));
        const QString svg = f.dir.filePath(QStringLiteral("marked.svg"));
        QVERIFY(!charts->saveImage(svg));
        const SvgElements read = svgElements(svg, u"desc");
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.texts.size(), 1);
        const QString& description = read.texts.front();
        QVERIFY2(description.startsWith(marked + QStringLiteral(" — ")), qPrintable(description));
    }

    void closesWithTheDesignerWindow() {
        WindowFixture f;
        QVERIFY(f.show());
        ChartsWindow* charts = f.openCharts();
        QTRY_VERIFY(charts->isVisible());
        // The program's event loop ends with the designer window, the charts open or not.
        const bool quits = QApplication::quitOnLastWindowClosed();
        QApplication::setQuitOnLastWindowClosed(true);
        bool closed = false;
        bool timedOut = false;
        QTimer::singleShot(0, f.window.get(), [&] { closed = f.window->close(); });
        QTimer::singleShot(5000, qApp, [&] {
            timedOut = true;
            QApplication::quit();
        });
        QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(quits);
        QVERIFY(closed);
        QVERIFY(!timedOut);
        QVERIFY(!charts->isVisible());
        QVERIFY(!f.window->chartsAction()->isChecked());
    }
};

QTEST_MAIN(ChartsWindowTest)
#include "charts_window_test.moc"
