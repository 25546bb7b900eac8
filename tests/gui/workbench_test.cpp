// The program's windows wired together: the compare window is built the first time F4
// opens it, follows the designer's document, and its toggle follows it when it closes; the
// army's toggle (F3) follows its window too.
#include "armywindow/armywindow.h"
#include "comparewindow/comparewindow.h"
#include "gui/workbench.h"
#include "windowtest.h"

using namespace designer;
using namespace designer::test;

class WorkbenchTest : public QObject {
    Q_OBJECT

private slots:
    void f4OpensTheCompareWindowOnFirstUse() {
        WindowFixture f;
        DesignerWindowOptions options;
        options.dialogs = &f.dialogs;
        options.fileDialogs = &f.designBoxes;
        options.settingsPath = f.dir.filePath(QStringLiteral("world.ini"));
        options.dpi = 120;
        options.recentFile = f.dir.filePath(QStringLiteral("recent.ini"));
        options.autosaveFolder = f.dir.filePath(QStringLiteral("autosave"));
        f.window.reset();
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(!bench.compareWindow());

        QTest::keyClick(&window, Qt::Key_F4);
        CompareWindow* compare = bench.compareWindow();
        QVERIFY(compare);
        QVERIFY(compare->isVisible());
        QCOMPARE(compare->windowTitle(), QStringLiteral("Сравнение"));
        QVERIFY(window.compareAction()->isChecked());

        // B is the live design: a step in the designer window shows in the table.
        window.core().userSlide(window.core().tbReactor, 20);
        const auto anyDiffers = [compare] {
            const std::vector<ComparedCharacteristic> rows = compare->rows();
            return std::any_of(rows.begin(), rows.end(),
                               [](const ComparedCharacteristic& row) { return row.differs; });
        };
        QTRY_VERIFY(anyDiffers());

        compare->close();
        QVERIFY(!window.compareAction()->isChecked());
        window.compareAction()->trigger();
        QCOMPARE(bench.compareWindow(), compare);
        QVERIFY(compare->isVisible());
    }

    // Closing the army window (F3) or the compare window (F4) by its title bar unchecks its
    // entry of the Вид menu; the key opens the same window again.
    void aToggleFollowsItsWindowClosedByTheTitleBar_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("army, F3") << Qt::Key_F3;
        QTest::newRow("compare, F4") << Qt::Key_F4;
    }

    void aToggleFollowsItsWindowClosedByTheTitleBar() {
        QFETCH(Qt::Key, key);
        WindowFixture f;
        DesignerWindowOptions options;
        options.dialogs = &f.dialogs;
        options.fileDialogs = &f.designBoxes;
        options.settingsPath = f.dir.filePath(QStringLiteral("world.ini"));
        options.recentFile = f.dir.filePath(QStringLiteral("recent.ini"));
        options.autosaveFolder = f.dir.filePath(QStringLiteral("autosave"));
        f.window.reset();
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const bool army = key == Qt::Key_F3;
        QAction* toggle = army ? window.armyAction() : window.compareAction();
        const auto opened = [&]() -> QWidget* {
            return army ? static_cast<QWidget*>(bench.armyWindow())
                        : static_cast<QWidget*>(bench.compareWindow());
        };

        QTest::keyClick(&window, key);
        QWidget* secondary = opened();
        QVERIFY(secondary);
        QVERIFY(QTest::qWaitForWindowExposed(secondary));
        QVERIFY(toggle->isChecked());
        // The title bar's close: the window system asks the window to close.
        QVERIFY(secondary->windowHandle()->close());
        QTRY_VERIFY(!secondary->isVisible());
        QVERIFY(!toggle->isChecked());

        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, key);
        QCOMPARE(opened(), secondary);
        QVERIFY(secondary->isVisible());
        QVERIFY(toggle->isChecked());
    }
};

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
