// The program's windows wired together: the compare window is built the first time F4
// opens it, follows the designer's document, and its toggle follows it when it closes; the
// army's toggle (F3) follows its window too; the army window and the goal dialog (loaded
// from its module, which lies beside this test) run their work on the one pool; Ctrl+R
// opens the requirements' panel beside the window, and the window's undo reaches it; a
// coefficient chosen in the army's margins selects its field in the designer window, choosing
// its body type first when it is another type's, and a mend applied there is typed into it
// as one step of the history.
#include "app/workbench.h"
#include "armywindow/armywindow.h"
#include "comparewindow/comparewindow.h"
#include "designerwindow/windowtest.h"
#include "requirementspanel/requirementspanel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace designer;
using namespace designer::test;

namespace {

// The threads of this process now, but those of the pool on which Qt's painting spreads its
// large fills: they come and go with what is painted, whatever the program's own work.
int threadCount() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
            continue;
        ++count;
    }
    return count;
}

// A workbench's options over the fixture's folder and answering boxes; the fixture's own
// window goes, so that the workbench's is the only designer window.
DesignerWindowOptions benchOptions(WindowFixture& f) {
    DesignerWindowOptions options;
    options.dialogs = &f.dialogs;
    options.fileDialogs = &f.designBoxes;
    options.settingsPath = f.dir.filePath(QStringLiteral("world.ini"));
    options.recentFile = f.dir.filePath(QStringLiteral("recent.ini"));
    options.autosaveFolder = f.dir.filePath(QStringLiteral("autosave"));
    f.window.reset();
    return options;
}

} // namespace

class WorkbenchTest : public QObject {
    Q_OBJECT

private slots:
    void f4OpensTheCompareWindowOnFirstUse() {
        WindowFixture f;
        DesignerWindowOptions options = benchOptions(f);
        options.dpi = 120;
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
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

    // Ctrl+R builds the panel once, floating beside the designer window on the screen; a
    // requirement added there is a step that the window's Ctrl+Z takes back, pressed in the panel.
    void ctrlROpensTheRequirementsPanel() {
        WindowFixture f;
        Workbench bench(benchOptions(f));
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
        QVERIFY(!bench.requirementsPanel());

        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        RequirementsPanel* panel = bench.requirementsPanel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QVERIFY(panel->isFloating());
        QCOMPARE(panel->windowTitle(), QStringLiteral("Требования"));
        // Placed as the charts window is, within the screen.
        QVERIFY(window.screen()->availableGeometry().contains(panel->geometry()));

        panel->setAskRequirement([](QWidget*, const std::optional<Requirement>&) {
            return std::optional(parseRequirement(QStringLiteral("enerTotal >= 0")));
        });
        panel->findChild<QPushButton*>("add")->click();
        QCOMPARE(window.document().requirements().size(), std::size_t{1});
        QApplication::setActiveWindow(panel);
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QTest::keyClick(panel->findChild<QTableWidget*>("requirements"), Qt::Key_Z,
                        Qt::ControlModifier);
        QVERIFY(window.document().requirements().empty());
        QCOMPARE(panel->findChild<QTableWidget*>("requirements")->rowCount(), 0);

        window.requirementsAction()->trigger();
        QCOMPARE(bench.requirementsPanel(), panel);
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
        const DesignerWindowOptions options = benchOptions(f);
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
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

    // One pool in the process: with the army window open (its designs run on the pool) a
    // search of the goal dialog with a requirement adds the dialog's own thread, which
    // hands the chunks to the same pool, and no worker of a pool of its own.
    void theArmyAndTheGoalDialogShareOnePool() {
        WindowFixture f;
        const DesignerWindowOptions options = benchOptions(f);
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
        QTest::keyClick(&window, Qt::Key_F3);
        QVERIFY(bench.armyWindow());
        QVERIFY(QTest::qWaitForWindowExposed(bench.armyWindow()));
        QVERIFY2(bench.showGoal(), qPrintable(f.dialogs.errors.join(u'\n')));
        QWidget* goal = bench.goalWindow();
        QVERIFY(QTest::qWaitForWindowExposed(goal));

        // Every slider may move: a space far too large to end before the test cancels it.
        auto* controls = goal->findChild<QTableWidget*>(QStringLiteral("controls"));
        for (int row = 0; row < controls->rowCount(); ++row)
            controls->item(row, 0)->setCheckState(Qt::Checked);
        goal->findChild<QPushButton*>(QStringLiteral("addRequirement"))->click();
        const int before = threadCount();
        goal->findChild<QPushButton*>(QStringLiteral("find"))->click();
        auto* progress = goal->findChild<QProgressBar*>(QStringLiteral("progress"));
        int most = before;
        // The chunks are planned on the pool: the search is on its workers once they count.
        QVERIFY(QTest::qWaitFor(
            [&] {
                most = std::max(most, threadCount());
                return progress->maximum() > 1;
            },
            60000));
        most = std::max(most, threadCount());
        goal->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        auto* find = goal->findChild<QPushButton*>(QStringLiteral("find"));
        QVERIFY(QTest::qWaitFor([&] { return find->isEnabled(); }, 60000));
        QVERIFY2(most <= before + 1, qPrintable(QStringLiteral("%1 threads before the search, "
                                                               "%2 during it (pool of %3)")
                                                    .arg(before)
                                                    .arg(most)
                                                    .arg(bench.pool().threadCount())));
    }

    // A design opened from the army (a double click on its row or on its point of the cost
    // curve) comes up in the designer window, which comes to the front with it.
    void aDesignOpenedFromTheArmyRaisesTheDesignerWindow() {
        WindowFixture f;
        const DesignerWindowOptions options = benchOptions(f);
        QTemporaryDir designs;
        const QString design = QDir(designs.path()).filePath(QStringLiteral("юнит.ud"));
        {
            QFile file(design);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("select 4\nslide tbReactor 20\n");
        }
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
        QTest::keyClick(&window, Qt::Key_F3);
        ArmyWindow* army = bench.armyWindow();
        QVERIFY(army);
        army->chooseFolder(designs.path());
        QTRY_VERIFY_WITH_TIMEOUT(army->model().rowCount() == 1 && !army->model().busy(), 20000);
        QApplication::setActiveWindow(army);
        QVERIFY(QTest::qWaitForWindowActive(army));
        emit army->table()->doubleClicked(army->filter().index(0, 0));
        QCOMPARE(window.designPath(), QFileInfo(design).absoluteFilePath());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
    }

    // A coefficient chosen in the army's margins selects its field in the designer window.
    void aCoefficientChosenInTheMarginsSelectsItsField() {
        WindowFixture f;
        const DesignerWindowOptions options = benchOptions(f);
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
        QTest::keyClick(&window, Qt::Key_F3);
        ArmyWindow* army = bench.armyWindow();
        QVERIFY(army);
        QUndoStack& history = window.document().history();
        const int steps = history.count();
        emit army->margins().coefficientChosen(QStringLiteral("main"),
                                               QStringLiteral("koeffReactorEnergy"));
        auto* field = qobject_cast<QLineEdit*>(window.control("koeffReactorEnergy"));
        QVERIFY(field);
        QVERIFY(!field->text().isEmpty());
        QCOMPARE(field->selectedText(), field->text());
        QTRY_VERIFY(field->hasFocus());
        QCOMPARE(history.count(), steps);

        // The tracked type's cargo coefficient lives in the field only while that type is
        // chosen: the click chooses it, as the user would, and Ctrl+Z takes the choice back.
        auto* selector = qobject_cast<QComboBox*>(window.control("cbBody"));
        auto* cargo = qobject_cast<QLineEdit*>(window.control("koeffBodyCargo"));
        QVERIFY(selector && cargo);
        QCOMPARE(selector->currentIndex(), 0);
        emit army->margins().coefficientChosen(QStringLiteral("track"),
                                               QStringLiteral("koeffBodyCargo"));
        QCOMPARE(window.core().cbBody.itemIndex(), 4);
        QCOMPARE(selector->currentIndex(), 4);
        QCOMPARE(cargo->text(), QStringLiteral("7"));
        QCOMPARE(cargo->selectedText(), cargo->text());
        QTRY_VERIFY(cargo->hasFocus());
        QCOMPARE(history.count(), steps + 1);
        // Another of the same type's coefficients chooses nothing again.
        emit army->margins().coefficientChosen(QStringLiteral("track"), QStringLiteral("maxSpeed"));
        QCOMPARE(history.count(), steps + 1);
        history.undo();
        QCOMPARE(window.core().cbBody.itemIndex(), 0);
        QCOMPARE(selector->currentIndex(), 0);
        QCOMPARE(cargo->text(), QStringLiteral("5"));
    }

    // A mend applied in the army's margins is typed into its field as one step of the
    // history, never merged with the typing before it, which Ctrl+Z takes back; another body
    // type's coefficient chooses its type in the same step. Pressed on a real mend, the army
    // and its margins follow: nothing is broken any more.
    void aMendAppliedInTheMarginsIsOneStepOfItsField() {
        WindowFixture f;
        Workbench bench(benchOptions(f));
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
        QTest::keyClick(&window, Qt::Key_F3);
        ArmyWindow* army = bench.armyWindow();
        QVERIFY(army);
        QUndoStack& history = window.document().history();
        auto* reactor = qobject_cast<QLineEdit*>(window.control("koeffReactorEnergy"));
        QVERIFY(reactor);
        QCOMPARE(reactor->text(), QStringLiteral("20"));
        const int steps = history.count();
        reactor->setFocus();
        reactor->end(false);
        QTest::keyClick(reactor, Qt::Key_1);
        QCOMPARE(reactor->text(), QStringLiteral("201"));
        QCOMPARE(history.count(), steps + 1);
        emit army->margins().coefficientApplied(
            QStringLiteral("main"), QStringLiteral("koeffReactorEnergy"), QStringLiteral("21,3"));
        QCOMPARE(reactor->text(), QStringLiteral("21,3"));
        QCOMPARE(window.core().koeffReactorEnergy.text(), QStringLiteral("21,3"));
        QCOMPARE(reactor->selectedText(), reactor->text());
        QCOMPARE(history.count(), steps + 2);
        // Typing after it is a step of its own too.
        reactor->end(false);
        QTest::keyClick(reactor, Qt::Key_5);
        QCOMPARE(history.count(), steps + 3);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(reactor->text(), QStringLiteral("21,3"));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(reactor->text(), QStringLiteral("201"));

        // The tracked type's cargo coefficient: its type chosen and the value typed, one step.
        auto* selector = qobject_cast<QComboBox*>(window.control("cbBody"));
        auto* cargo = qobject_cast<QLineEdit*>(window.control("koeffBodyCargo"));
        QVERIFY(selector && cargo);
        QCOMPARE(selector->currentIndex(), 0);
        const int before = history.index();
        emit army->margins().coefficientApplied(
            QStringLiteral("track"), QStringLiteral("koeffBodyCargo"), QStringLiteral("8"));
        QCOMPARE(selector->currentIndex(), 4);
        QCOMPARE(cargo->text(), QStringLiteral("8"));
        QCOMPARE(history.index(), before + 1);
        QCOMPARE(window.core().coefficientsDocument().value(u"track", u"koeffBodyCargo"),
                 std::optional<QString>(QStringLiteral("8")));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(selector->currentIndex(), 0);
        QCOMPARE(window.core().coefficientsDocument().value(u"track", u"koeffBodyCargo"),
                 std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(reactor->text(), QStringLiteral("201"));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(reactor->text(), QStringLiteral("20"));

        // A design that breaks its requirement in the army's folder: its first mend pressed.
        QFile design(f.dir.filePath(QStringLiteral("weak.ud")));
        QVERIFY(design.open(QIODevice::WriteOnly));
        design.write("require enerTotal >= 1000\nselect 4\nslide tbBodyMass 300\n"
                     "slide tbReactor 15\ndump\n");
        design.close();
        army->chooseFolder(f.dir.path());
        army->tabs()->setCurrentWidget(&army->margins());
        QTableWidget* mends = army->margins().mendsTable();
        QTRY_VERIFY_WITH_TIMEOUT(
            !mends->isHidden() && mends->isEnabled() && !army->margins().model().busy(), 60000);
        const MarginsModel::MendChoice first = army->margins().model().mends().front();
        auto* field = qobject_cast<QLineEdit*>(window.control(first.coefficient.key.toStdString()));
        QVERIFY(field);
        const int last = history.index();
        auto* apply = qobject_cast<QPushButton*>(mends->cellWidget(0, mends->columnCount() - 1));
        QVERIFY(apply);
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(field->text(), first.mend.value);
        QCOMPARE(history.index(), last + 1);
        QTRY_VERIFY_WITH_TIMEOUT(!army->margins().model().busy() && mends->isHidden(), 60000);
        QCOMPARE(army->margins().model().brokenDesigns(), 0);
    }
};

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
