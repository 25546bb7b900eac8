// The army's contracts: the column "Требования" says what the contracts' check of the same
// designs under the same world says, under world.ini as read and after a coefficient edit in
// the designer window; its text, colour, tool tip and sorting, and the filter of the broken
// ones; the tab "Запас": the margins searched only while it is shown, a search overtaken by
// a newer world dropped, a failure told only until a new search runs, a click on a
// coefficient told, what is broken now named and its mends listed and applied, how far each
// side is proven, the states of coefficients that are not searched, its table copied and
// exported; and the window's event loop, which never waits for the searches while
// a goal search runs on the same pool and the tab is switched or a coefficient edited.
#include "armywindow/armywindow.h"
#include "contracts/contracts.h"
#include "document/designdocument.h"
#include "goalwindow/goalwindow.h"
#include "numbers/message.h"
#include "script/requirement.h"
#include "support/armywindow.h"
#include "support/designer.h"
#include "support/files.h"
#include "support/variedexamples.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

using namespace designer;
using designer::testing::Designer;

namespace {

using designer::testing::fileBytes;
using designer::testing::writeFile;

// An example design with these requirement lines, in place of its own, after its comment
// header.
QByteArray withRequirements(const QString& name, const QByteArray& lines) {
    const QByteArray text = fileBytes(QStringLiteral(UD_EXAMPLES_DIR "/") + name);
    return support::withRequirements(QString::fromUtf8(text), QString::fromUtf8(lines)).toUtf8();
}

// The assault unit's own requirements.
constexpr const char* assaultRequirements = "require enerTotal >= 0\nrequire massTotal <= 400\n";

// The examples with contracts: the assault unit's energy balance (202,6 MJ/s) turns
// negative when the reactor gives 5 MJ/s a tonne instead of 20, the scout has no reactor and
// keeps its contract, the heavy tank carries none. A test may give the assault unit and the
// heavy tank requirement lines of its own.
struct Fixture : designer::testing::ArmyWindowFixture {
    // The pool's workers: threads, 0 for one per hardware thread.
    explicit Fixture(const QByteArray& assault = assaultRequirements,
                     const QByteArray& heavyTank = {}, unsigned threads = 0)
        : ArmyWindowFixture({}, threads) {
        writeFile(folder.filePath(QStringLiteral("assault.ud")),
                  withRequirements(QStringLiteral("assault.ud"), assault));
        writeFile(folder.filePath(QStringLiteral("scout.ud")),
                  withRequirements(QStringLiteral("scout.ud"),
                                   "require bodyMaxVelocity >= 0,5\nrequire massTotal <= 200\n"));
        writeFile(folder.filePath(QStringLiteral("heavy-tank.ud")),
                  withRequirements(QStringLiteral("heavy-tank.ud"), heavyTank));
        openWindow();
        window->chooseFolder(folder.path());
    }
    MarginsModel& margins() { return window->margins().model(); }
    // Shows the window on the tab "Запас".
    void showMargins() {
        window->show();
        window->tabs()->setCurrentWidget(&window->margins());
    }
    void settleMargins() { QTRY_VERIFY_WITH_TIMEOUT(!margins().busy(), 60000); }
    // The row of the coefficient; -1 for none.
    int marginRow(const char* key) {
        for (int row = 0; row < margins().rowCount(); ++row)
            if (margins().index(row, 0).data(MarginsModel::KeyRole).toString() ==
                QLatin1StringView(key))
                return row;
        return -1;
    }
    QString margin(const char* key, int column) {
        return margins().index(marginRow(key), column).data().toString();
    }
    QString cell(const char* file, int role = Qt::DisplayRole) {
        const int row = model().rowOf(QString::fromLatin1(file));
        return model().index(row, model().contractsColumn()).data(role).toString();
    }
    // The contracts' check of the folder's designs under the world, one per design file in
    // the order of the names.
    std::vector<ContractCheck> check(const IniDocument& world) {
        auto contracts = std::make_shared<std::vector<Contract>>();
        for (int row = 0; row < model().rowCount(); ++row) {
            const QString path = model().index(row, 0).data(ArmyModel::PathRole).toString();
            const QString text = QString::fromUtf8(fileBytes(path));
            contracts->push_back(makeContract(path, text, designRequirements(text)));
        }
        return *checkContracts(pool, contracts, world, u',');
    }
    // The column equals the check, requirement for requirement.
    void compareWithCheck(const IniDocument& world) {
        const std::vector<ContractCheck> checks = check(world);
        QCOMPARE(checks.size(), std::size_t(3));
        for (int row = 0; row < model().rowCount(); ++row) {
            const ContractCheck& expected = checks[static_cast<std::size_t>(row)];
            const std::vector<RequirementCheck>& shown = model().requirementChecks(row);
            QCOMPARE(shown.size(), expected.requirements.size());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                QCOMPARE(shown[i].verdict, expected.requirements[i].verdict);
                QCOMPARE(shown[i].shown, expected.requirements[i].shown);
            }
            QCOMPARE(model().brokenRequirements(row), static_cast<int>(expected.broken()));
        }
    }
};

} // namespace

class ArmyContractsTest : public QObject {
    Q_OBJECT

private slots:
    void theColumnEqualsTheCheckUnderTwoWorlds();
    void sortingAndTheFilterOfTheBroken();
    void marginsAreSearchedWhileTheirTabIsShown();
    void aSearchOvertakenByAnEditIsDropped();
    void aClickOnACoefficientIsTold();
    void theFirstRequirementThatBreaksIsNamed();
    void aFailureGoesWhenANewSearchRuns();
    void theWindowNeverWaitsWhileAGoalSearchRuns();
    void whatIsBrokenNowIsNamedAndItsMendsComeFirst();
    void eachSideSaysHowFarItIsProvenAndAStateIsItsCoefficientsAlone();
    void theTabCopiesAndExportsItsOwnTable();
};

void ArmyContractsTest::theColumnEqualsTheCheckUnderTwoWorlds() {
    Fixture f;
    f.settle();
    const IniDocument asRead(f.d.readFile());
    f.compareWithCheck(asRead);
    QCOMPARE(f.cell("assault.ud"), QStringLiteral("✓ 2"));
    QCOMPARE(f.cell("scout.ud"), QStringLiteral("✓ 2"));
    QCOMPARE(f.cell("heavy-tank.ud"), QString());
    QVERIFY(!f.model()
                 .index(f.model().rowOf(QStringLiteral("assault.ud")), f.model().contractsColumn())
                 .data(Qt::ForegroundRole)
                 .isValid());
    QCOMPARE(f.cell("assault.ud", Qt::ToolTipRole), QString());

    // An edit in the designer window, not saved: the assault unit breaks its energy
    // requirement, 202,6 - 15 * (20 - 5) = -22,4.
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("5"));
    f.settle();
    IniDocument edited(f.d.readFile());
    edited.setValue(u"main", u"koeffReactorEnergy", u"5");
    f.compareWithCheck(edited);
    QCOMPARE(f.cell("assault.ud"), QStringLiteral("✗ 1 из 2"));
    QCOMPARE(f.cell("assault.ud", Qt::ToolTipRole), QStringLiteral("enerTotal >= 0: -22,4"));
    const QModelIndex assault =
        f.model().index(f.model().rowOf(QStringLiteral("assault.ud")), f.model().contractsColumn());
    const QColor colour = assault.data(Qt::ForegroundRole).value<QColor>();
    QVERIFY(colour.red() > 2 * colour.green());
    QVERIFY(assault.data(ArmyModel::ChangedRole).toBool());
    QCOMPARE(f.cell("scout.ud"), QStringLiteral("✓ 2"));
    QCOMPARE(f.cell("heavy-tank.ud"), QString());

    // Undone: the contract holds again.
    f.document.history().undo();
    f.settle();
    QCOMPARE(f.cell("assault.ud"), QStringLiteral("✓ 2"));
}

void ArmyContractsTest::sortingAndTheFilterOfTheBroken() {
    Fixture f;
    f.settle();
    ArmyFilter& proxy = f.window->filter();
    const int column = f.model().contractsColumn();
    // Every contract holds: the heavy tank, with none, still sorts apart from them, although
    // its name falls between theirs.
    proxy.sort(column, Qt::AscendingOrder);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("heavy-tank.ud"));
    proxy.sort(column, Qt::DescendingOrder);
    QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("heavy-tank.ud"));

    f.edit(f.form.koeffReactorEnergy, QStringLiteral("5"));
    f.settle();
    // No contract, then by the requirements broken.
    proxy.sort(column, Qt::AscendingOrder);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("heavy-tank.ud"));
    QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("assault.ud"));
    proxy.sort(column, Qt::DescendingOrder);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("assault.ud"));

    auto* brokenOnly = f.window->findChild<QCheckBox*>(QStringLiteral("brokenOnly"));
    QVERIFY(brokenOnly);
    brokenOnly->setChecked(true);
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("assault.ud"));
    // The filter follows the coefficients: mended, the row goes.
    f.document.history().undo();
    f.settle();
    QCOMPARE(proxy.rowCount(), 0);
    brokenOnly->setChecked(false);
    QCOMPARE(proxy.rowCount(), 3);
}

void ArmyContractsTest::marginsAreSearchedWhileTheirTabIsShown() {
    Fixture f;
    f.settle();
    // Not shown: nothing is searched.
    QCOMPARE(f.margins().updates(), 0);
    QVERIFY(!f.margins().busy());
    f.showMargins();
    QVERIFY(f.margins().busy());
    f.settleMargins();
    QCOMPARE(f.margins().updates(), 1);
    QCOMPARE(f.margins().rowCount(), 54);
    QCOMPARE(f.margins().contracts(), 2);
    // The assault unit's balance 15 k - 97,4 stays positive down to k = 6,4933…: on the grid
    // of 20's four digits the last value that holds is 6,5, the first that breaks 6,49.
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::ValueColumn), QStringLiteral("20"));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::BelowColumn),
             QStringLiteral("6,5 / 6,49"));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::BelowBrokenColumn),
             QStringLiteral("assault.ud: enerTotal >= 0"));
    // More energy breaks nothing.
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::AboveColumn),
             QStringLiteral("нет границы в пределах ×10"));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::AboveBrokenColumn), QString());
    QVERIFY2(f.margin("koeffReactorEnergy", MarginsModel::SensitivityColumn).contains(u'%'),
             qPrintable(f.margin("koeffReactorEnergy", MarginsModel::SensitivityColumn)));
    // The scout's radar range is the coefficient times the radar's mass: a step of 1 % moves
    // it by 1 %.
    QCOMPARE(f.margin("koeffRadarRange", MarginsModel::SensitivityColumn),
             QStringLiteral("1 % — scout.ud: radarRange"));
    // The nearest to breaking first.
    for (int row = 1; row < f.margins().rowCount(); ++row)
        QVERIFY(f.margins().index(row - 1, 0).data(MarginsModel::MarginRole).toDouble() <=
                f.margins().index(row, 0).data(MarginsModel::MarginRole).toDouble());
    QVERIFY(f.margins().index(0, 0).data(MarginsModel::MarginRole).toDouble() < 1);

    // Back on the designs' tab an edit starts no search; shown again, the tab catches up.
    f.window->tabs()->setCurrentWidget(f.window->table());
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("10"));
    f.settle();
    QVERIFY(!f.margins().busy());
    QCOMPARE(f.margins().updates(), 1);
    f.window->tabs()->setCurrentWidget(&f.window->margins());
    f.settleMargins();
    QCOMPARE(f.margins().updates(), 2);
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::ValueColumn), QStringLiteral("10"));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::BelowColumn),
             QStringLiteral("6,5 / 6,49"));
}

void ArmyContractsTest::aSearchOvertakenByAnEditIsDropped() {
    Fixture f;
    f.settle();
    f.showMargins();
    QVERIFY(f.margins().busy());
    // Before the first search's end can be shown the world changes: its end, whenever it
    // comes, is dropped, and only the newer one shows.
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("10"));
    f.margins().recompute();
    f.settle();
    f.settleMargins();
    QCOMPARE(f.margins().updates(), 1);
    QCOMPARE(f.margins().dropped(), 1);
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::ValueColumn), QStringLiteral("10"));

    // A contract broken at the world as given: the coefficients are still searched over the
    // requirements that hold now, and the broken one is never a boundary.
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("5"));
    f.settle();
    f.settleMargins();
    QCOMPARE(f.margins().updates(), 2);
    QVERIFY(!f.margin("koeffReactorEnergy", MarginsModel::BelowColumn).isEmpty());
    QVERIFY(f.margin("maxSpeed", MarginsModel::AboveBrokenColumn) !=
            QStringLiteral("assault.ud: enerTotal >= 0"));
}

void ArmyContractsTest::aClickOnACoefficientIsTold() {
    Fixture f;
    f.settle();
    f.showMargins();
    f.settleMargins();
    QSignalSpy chosen(&f.window->margins(), &MarginsView::coefficientChosen);
    QTableView* table = f.window->margins().table();
    const QModelIndex reactor =
        f.margins().index(f.marginRow("koeffReactorEnergy"), MarginsModel::ValueColumn);
    table->scrollTo(reactor);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(reactor).center());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.front().at(0).toString(), QStringLiteral("main"));
    QCOMPARE(chosen.front().at(1).toString(), QStringLiteral("koeffReactorEnergy"));
}

// Below a reactor coefficient of 6,5 the assault unit's balance turns negative (-0,05 at
// 6,49) and the heavy tank's falls from 7 to 6,8: three requirements break at 6,49, and the
// first of them, in the order of the designs and then of their lines, is named.
void ArmyContractsTest::theFirstRequirementThatBreaksIsNamed() {
    Fixture f("require enerTotal >= 0\nrequire enerTotal >= 0,0\n", "require enerTotal >= 6,9\n");
    f.settle();
    f.showMargins();
    f.settleMargins();
    QCOMPARE(f.margins().contracts(), 3);
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::BelowColumn),
             QStringLiteral("6,5 / 6,49"));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::BelowBrokenColumn),
             QStringLiteral("assault.ud: enerTotal >= 0"));
}

// A failed search says so below the table; the next search, started by a coefficient
// edited, is told as running from its start, the old failure gone.
void ArmyContractsTest::aFailureGoesWhenANewSearchRuns() {
    Fixture f;
    f.settle();
    static constexpr MessageCode broken{"Test", "поиск сломан", "the search broke"};
    f.margins().setBeforeSearch([] { throw MessageError(broken); });
    f.showMargins();
    f.settleMargins();
    auto* status = f.window->margins().findChild<QLabel*>("marginsStatus");
    QCOMPARE(f.margins().failure(), QStringLiteral("поиск сломан"));
    QCOMPARE(status->text(), QStringLiteral("Запас: не удалось найти: поиск сломан"));

    // The next search waits until the test lets it go on.
    auto release = std::make_shared<std::atomic<bool>>(false);
    f.margins().setBeforeSearch([release] {
        for (int i = 0; i < 20000 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("10"));
    f.settle();
    QTRY_VERIFY(f.margins().busy());
    QCOMPARE(f.margins().failure(), QString());
    QCOMPARE(status->text(), QStringLiteral("Запас считается…"));
    *release = true;
    f.settleMargins();
    QVERIFY2(status->text().startsWith(u"Проектов с требованиями: 2"), qPrintable(status->text()));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::ValueColumn), QStringLiteral("10"));
}

// While a goal search fills the pool's workers, the margins tab is switched away and back
// (its search stopped and started again) and coefficients are edited (the army, the margins
// and the goal dialog's answer follow): the window's event loop, timed by a probe, never
// waits more than 50 ms. A search stopped on the window's thread is never waited for there.
// Two workers, as on a small machine: a wave of the goal search then holds the queue for
// seconds, and a batch that stayed in the queue behind it until a worker got to it would be
// waited for that long.
void ArmyContractsTest::theWindowNeverWaitsWhileAGoalSearchRuns() {
    Fixture f(assaultRequirements, {}, 2);
    f.settle();
    f.showMargins();
    GoalWindow goal(f.document, f.pool, 1.0);
    goal.setShowError([](const QString&) {});
    auto* bodies = goal.findChild<QListWidget*>("bodies");
    for (int body = 0; body < bodies->count(); ++body)
        bodies->item(body)->setCheckState(Qt::Checked);
    auto* controls = goal.findChild<QTableWidget*>("controls");
    for (const char* name : {"tbBodyMass", "tbSpeedCargo", "tbReactor", "tbAkk"})
        controls->item(goalControlIndex(QString::fromLatin1(name)), 0)->setCheckState(Qt::Checked);
    goal.findChild<QComboBox*>("sense1")->setCurrentIndex(1);
    auto* field = goal.findChild<QComboBox*>("field1");
    field->setCurrentIndex(field->findData(QStringLiteral("bodyMaxVelocity")));
    // The front of speed against mass over every hull and split of every body type: a search
    // of many seconds.
    goal.findChild<QCheckBox*>("pareto")->setChecked(true);
    goal.findChild<QComboBox*>("sense2")->setCurrentIndex(0);
    auto* second = goal.findChild<QComboBox*>("field2");
    second->setCurrentIndex(second->findData(QStringLiteral("massTotal")));

    // The steps run from the window's own event loop (QTest::qWait sleeps between its
    // turns, which the probe would count), a step every 50 ms.
    std::vector<std::function<void()>> steps;
    for (int round = 0; round < 4; ++round) {
        steps.push_back([&] { f.window->tabs()->setCurrentWidget(f.window->table()); });
        steps.push_back([&] { f.window->tabs()->setCurrentWidget(&f.window->margins()); });
        steps.push_back(
            [&f, round] { f.edit(f.form.koeffReactorEnergy, QString::number(18 + round)); });
        steps.push_back([] {});
        steps.push_back([] {});
    }
    QVERIFY(goal.find());
    QTest::qWait(100);
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer stepper;
    stepper.setTimerType(Qt::PreciseTimer);
    stepper.setInterval(50);
    std::size_t next = 0;
    QObject::connect(&stepper, &QTimer::timeout, [&] {
        if (next == steps.size()) {
            loop.quit();
            return;
        }
        steps[next++]();
    });
    clock.start();
    probe.start();
    stepper.start();
    loop.exec();
    const bool searched = goal.running();
    probe.stop();
    goal.cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!goal.running(), 30000);
    qInfo("the event loop's longest wait with a goal search running: %.1f ms",
          static_cast<double>(longest) / 1e6);
    QVERIFY2(searched, "the goal search ended before the probe");
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // Under a sanitizer the window's own work is many times slower: the run checks the
    // threads, not the time.
    QSKIP("the wait is measured in the release build");
#else
    QVERIFY2(longest < 50'000'000, qPrintable(QString::number(longest / 1e6) + " ms"));
#endif
}

// The assault unit's balance (twice) and the heavy tank's break when the reactor gives 5
// MJ/s a tonne: the three are named above the table with the values their fields show, the
// margins are still those of the scout's requirements, which hold, and the mends come first,
// the smallest change first, each mending the two designs. «Применить» and Enter on a row
// tell its value; a search under way leaves the mends of the world before unusable; applied,
// the mend leaves nothing broken.
void ArmyContractsTest::whatIsBrokenNowIsNamedAndItsMendsComeFirst() {
    Fixture f("require enerTotal >= 0\nrequire enerTotal >= 0,0\n", "require enerTotal >= 6,9\n");
    f.settle();
    f.showMargins();
    f.settleMargins();
    MarginsView& view = f.window->margins();
    QTableWidget* mends = view.mendsTable();
    QVERIFY(view.brokenLabel()->isHidden());
    QVERIFY(mends->isHidden());
    QVERIFY(f.margins().mends().empty());

    f.edit(f.form.koeffReactorEnergy, QStringLiteral("5"));
    f.settle();
    f.settleMargins();
    QVERIFY(!view.brokenLabel()->isHidden());
    const QString broken = view.brokenLabel()->text();
    QVERIFY2(broken.contains(u"\n  assault.ud: enerTotal >= 0 (сейчас -22,4)\n"
                             u"  assault.ud: enerTotal >= 0,0 (сейчас -22,4)\n"
                             u"  heavy-tank.ud: enerTotal >= 6,9 (сейчас -23)"),
             qPrintable(broken));
    QCOMPARE(f.margins().brokenDesigns(), 2);
    QCOMPARE(f.margin("koeffBodySpeed", MarginsModel::BelowBrokenColumn),
             QStringLiteral("scout.ud: massTotal <= 200"));

    // The assault unit's balance 15 k - 97,4 holds again from 6,4933…, the heavy tank's 6,9
    // a little above: 6,495 on the grid of 5's four digits.
    QVERIFY(!mends->isHidden());
    QVERIFY(mends->isEnabled());
    const std::vector<MarginsModel::MendChoice>& told = f.margins().mends();
    QVERIFY(told.size() >= 2);
    QCOMPARE(mends->rowCount(), static_cast<int>(told.size()));
    for (std::size_t i = 1; i < told.size(); ++i)
        QVERIFY(std::fabs(told[i - 1].mend.change) <= std::fabs(told[i].mend.change));
    const auto row = [mends](int r) {
        QStringList cells;
        for (int c = 0; c + 1 < mends->columnCount(); ++c)
            cells << mends->item(r, c)->text();
        return cells;
    };
    QCOMPARE(row(0), (QStringList{"main", "koeffReactorEnergy", "5 → 6,495", "+29,9 %",
                                  "чинит 2 проекта, ничего не ломает"}));
    QCOMPARE(f.margins().mendChange(told[0]),
             QStringLiteral("koeffReactorEnergy 5 → 6,495 (+29,9 %)"));
    // A body type's coefficient names its section.
    QCOMPARE(f.margins().mendChange(told[1]).section(u' ', 0, 1),
             told[1].coefficient.section + u' ' + told[1].coefficient.key);

    QSignalSpy applied(&view, &MarginsView::coefficientApplied);
    auto* button = qobject_cast<QPushButton*>(mends->cellWidget(0, mends->columnCount() - 1));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Применить"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(applied.size(), 1);
    QCOMPARE(applied.back(), (QVariantList{"main", "koeffReactorEnergy", "6,495"}));
    mends->setFocus();
    mends->setCurrentCell(1, 0);
    QTest::keyClick(mends, Qt::Key_Return);
    QCOMPARE(applied.size(), 2);
    QCOMPARE(applied.back(), (QVariantList{told[1].coefficient.section, told[1].coefficient.key,
                                           told[1].mend.value}));

    // Under way, a search of another world: the mends shown are of the world before.
    auto release = std::make_shared<std::atomic<bool>>(false);
    f.margins().setBeforeSearch([release] {
        for (int i = 0; i < 20000 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("5,5"));
    f.settle();
    QTRY_VERIFY(f.margins().busy());
    QVERIFY(!mends->isEnabled());
    view.applyMend(0);
    QCOMPARE(applied.size(), 2);
    *release = true;
    f.settleMargins();
    QVERIFY(mends->isEnabled());
    QCOMPARE(row(0).at(2), QStringLiteral("5,5 → 6,495"));

    // The mend as told mends everything: nothing is broken, nothing to mend.
    f.margins().setBeforeSearch({});
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("6,495"));
    f.settle();
    f.settleMargins();
    QVERIFY(view.brokenLabel()->isHidden());
    QVERIFY(mends->isHidden());
    QCOMPARE(f.margins().brokenDesigns(), 0);
}

// A side is proven to the boundary when that lies within the reach, else to the reach (±20 %
// of the value, the slider coefficients' own reach for theirs). A coefficient at 0, one that
// is no number and one beyond the reals say so in their own row; the others are searched.
void ArmyContractsTest::eachSideSaysHowFarItIsProvenAndAStateIsItsCoefficientsAlone() {
    // The assault unit's 202,6 MJ/s stay at 190 or more down to a reactor coefficient of
    // 19,16, 4,2 % below its value.
    Fixture f("require enerTotal >= 190\n");
    f.edit(f.form.koeffRadarRange, QStringLiteral("0"));
    f.edit(f.form.koeffGunPower, QStringLiteral("1e-4950"));
    f.edit(f.form.koeffGunRange, QStringLiteral("1,1e4932"));
    f.settle();
    f.showMargins();
    f.settleMargins();
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::BelowColumn),
             QStringLiteral("19,16 / 19,15"));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::BelowProvenColumn),
             QStringLiteral("проверено до границы"));
    QCOMPARE(f.margin("koeffReactorEnergy", MarginsModel::AboveProvenColumn),
             QStringLiteral("проверено до ±20 %"));
    QVERIFY(!f.margins()
                 .index(f.marginRow("koeffReactorEnergy"), MarginsModel::BelowProvenColumn)
                 .data(Qt::ToolTipRole)
                 .toString()
                 .isEmpty());
    const QString sliderReach =
        QString::number(static_cast<double>(MarginOptions{}.sliderReach * 100), 'g', 3)
            .replace(u'.', u',');
    QCOMPARE(f.margin("koeffMaxSpeedRegress", MarginsModel::AboveProvenColumn),
             QStringLiteral("проверено до ±%1 %").arg(sliderReach));

    const struct {
        const char* key;
        const char* told;
    } states[] = {
        {"koeffRadarRange", "0: шагать некуда"},
        {"koeffGunPower", "вне диапазона чисел"},
        {"koeffGunRange", "вне диапазона чисел"},
        {"koeffMiningRate", "не число"},
    };
    for (const auto& state : states) {
        // A text that is no number leaves no design readable: shown alone, last.
        if (QLatin1StringView(state.key) == QLatin1StringView("koeffMiningRate")) {
            f.edit(f.form.koeffMiningRate, QStringLiteral("abc"));
            f.settle();
            f.settleMargins();
        }
        for (const int column : {MarginsModel::BelowColumn, MarginsModel::AboveColumn})
            QCOMPARE(f.margin(state.key, column), QString::fromUtf8(state.told));
        for (const int column : {MarginsModel::BelowBrokenColumn, MarginsModel::BelowProvenColumn,
                                 MarginsModel::AboveBrokenColumn, MarginsModel::AboveProvenColumn})
            QCOMPARE(f.margin(state.key, column), QString());
    }
}

// On the tab Запас the window's copy and its CSV are of the margins' table as shown, every
// column; on the designs' tab, of the designs.
void ArmyContractsTest::theTabCopiesAndExportsItsOwnTable() {
    Fixture f;
    f.settle();
    f.showMargins();
    f.settleMargins();
    QStringList header;
    for (int c = 0; c < f.margins().columnCount(); ++c)
        header << f.margins().headerData(c, Qt::Horizontal).toString();
    QStringList reactor;
    for (int c = 0; c < f.margins().columnCount(); ++c)
        reactor << f.margin("koeffReactorEnergy", c);
    QCOMPARE(reactor.mid(0, 6), (QStringList{"main", "koeffReactorEnergy", "20", "6,5 / 6,49",
                                             "assault.ud: enerTotal >= 0", "проверено до ±20 %"}));

    f.window->findChild<QPushButton*>("copy")->click();
    QStringList lines = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 55);
    QCOMPARE(lines.front(), header.join(u'\t'));
    QVERIFY(lines.contains(reactor.join(u'\t')));
    // The selected rows only.
    f.window->margins().table()->selectRow(f.marginRow("koeffReactorEnergy"));
    f.window->copyAsTable();
    QCOMPARE(QApplication::clipboard()->text(),
             header.join(u'\t') + u'\n' + reactor.join(u'\t') + u'\n');

    const QString path = f.settings.filePath(QStringLiteral("margins.csv"));
    QCOMPARE(f.window->exportCsv(path), QString());
    lines = QString::fromUtf8(fileBytes(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 55);
    QCOMPARE(lines.front(), header.join(u';'));
    QVERIFY(lines.contains(reactor.join(u';')));

    // The designs' tab: its own table.
    f.window->tabs()->setCurrentWidget(f.window->table());
    f.window->copyAsTable();
    QCOMPARE(QApplication::clipboard()->text(), f.window->tableText());
    QCOMPARE(f.window->exportCsv(path), QString());
    QCOMPARE(QString::fromUtf8(fileBytes(path)), f.window->csvText());
}

QTEST_MAIN(ArmyContractsTest)
#include "army_contracts_test.moc"
