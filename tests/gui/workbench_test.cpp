// The program's windows wired together: the compare window is built the first time F4
// opens it, follows the designer's document, and its toggle follows it when it closes.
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
};

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
