// The army window: the table equals the scripted driver's CSV of the same designs value for
// value, live values under an edited coefficient equal a driver run under a settings file
// holding it, the derived columns follow their formulas, sorting and filtering, the folder
// watched (a file added, changed, removed, renamed; unchanged files not read again), every
// kind of file that is no design, opening a row, copying and the CSV export, and what is
// remembered between runs.
#include "armywindow/armywindow.h"
#include "document/designdocument.h"
#include "numbers/errors.h"
#include "numbers/numbers.h"
#include "script/characteristics.h"
#include "script/scriptdriver.h"
#include "support/armywindow.h"
#include "support/designer.h"
#include "support/files.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace designer;
using designer::testing::Designer;

namespace {

using designer::testing::fileBytes;
using designer::testing::writeFile;

// Joins by adjacent string literals, so UD_EXAMPLES_DIR must be defined by the build as a quoted
// literal without a slash at its end.
QString example(const QString& name) {
    return QStringLiteral(UD_EXAMPLES_DIR "/") + name;
}

// The order matters: driverCsv gives its rows in the order of the paths it gets, and the tests
// pair row i with examples[i]. Designs copied into the fixture's folder keep these names, so they
// also serve as keys for rowOf().
const QStringList examples{QStringLiteral("assault.ud"), QStringLiteral("heavy-tank.ud"),
                           QStringLiteral("scout.ud")};

// One CSV line of the driver split into its cells.
QStringList csvCells(const QString& line, QChar separator) {
    // A one-pass reader with a single state, inside quotes or not. With ';' as separator, a;"b;c"
    // gives the two cells a and b;c, because a separator inside quotes is added to the cell as
    // plain text.
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the extra step of
            // i passes over its second half. "x""y" thus gives x"y; without the step the second
            // quote would be taken for the closing one.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"')
                quoted = false;
            else
                cell += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell has no separator after it and is added here. A line of n unquoted separators
    // thus gives n + 1 cells, and an empty line gives one empty cell.
    cells << cell;
    return cells;
}

// The driver's CSV of the designs, each from start-up under the settings file: one map
// of field name to text per design.
std::vector<QHash<QString, QString>> driverCsv(const QString& settingsPath,
                                               const QStringList& paths) {
    // The comma is the decimal mark in the values, as in the window's texts that the tests read
    // with readReal(…, u','). The cells of a line are parted by ';', which is what the parsing
    // below splits at.
    ScriptDriver::Options options;
    options.settingsPath = settingsPath;
    options.separator = u',';
    options.format = ScriptDriver::Options::Format::Csv;
    ScriptDriver driver(options);
    std::ostringstream out;
    std::ostringstream err;
    for (const QString& path : paths) {
        // One driver serves all the paths, since the parsing below takes just the first line of
        // the whole output as the header. Restarting before each design keeps what one script has
        // set from reaching the next.
        driver.restart();
        std::istringstream script(fileBytes(path).toStdString());
        driver.run(script, out, err);
        // Ends the design's line whether or not the driver has done so; the empty lines this can
        // leave are dropped by SkipEmptyParts below.
        out << "\r\n";
    }
    const QStringList lines =
        QString::fromStdString(out.str()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // With no output at all, value(0) is an empty string and the loop below does not run, so the
    // result is an empty vector and not a crash. A caller that needs rows has to check the size.
    const QStringList header = csvCells(lines.value(0), u';');
    std::vector<QHash<QString, QString>> rows;
    for (qsizetype l = 1; l < lines.size(); ++l) {
        // A line shorter than the header gives empty texts for the fields it lacks, as
        // cells.value() does not fail beyond the end.
        const QStringList cells = csvCells(lines[l], u';');
        QHash<QString, QString> row;
        for (qsizetype c = 0; c < header.size(); ++c)
            row[header[c]] = cells.value(c);
        rows.push_back(row);
    }
    return rows;
}

// The army window over a folder of example designs.
struct Fixture : designer::testing::ArmyWindowFixture {
    // The designs are copied before the window opens, so that its first look at the folder finds
    // them. An empty list starts the window on an empty folder, for tests that write their own
    // designs.
    explicit Fixture(const QStringList& designs = examples) {
        for (const QString& name : designs)
            QFile::copy(example(name), folder.filePath(name));
        open();
    }
    // Apart from the constructor, so that a test can destroy the window and open it again over the
    // same folder and designer.
    void open() {
        openWindow();
        window->chooseFolder(folder.path());
    }
    // Columns are found by the caption the control has in the program, not by a number, so a
    // reordered table does not break the tests. A name without a column gives a negative index,
    // which tableEqualsTheDriversCsv relies on to skip fields.
    int column(const char* control) { return model().columnOf(controlName(control).text()); }
    QString live(const QString& file, const char* control) {
        return model().liveValue(model().rowOf(file), column(control));
    }
};

} // namespace

// Each slot builds a Fixture of its own, so no window or folder of designs passes from one test to
// the next, and the slots can be run singly. Most change a file or a coefficient and then call
// settle() before reading the model. Where the folder's watcher has to notice the change by
// itself, a wait for the expected rows or values comes first, because a model that has not yet
// seen the change is also not busy.
class ArmyWindowTest : public QObject {
    Q_OBJECT

private slots:
    void tableEqualsTheDriversCsv();
    void liveValuesFollowAnEditedCoefficient();
    void aDesignPushedBackTellsWhy();
    void derivedColumns();
    void sortingAndFiltering();
    void followsTheFolder();
    void followsAFolderDeletedAndMadeAgain();
    void badFiles_data();
    void badFiles();
    void openingARowAsksTheWiring();
    void copyAndCsv();
    void remembersFolderAndColumns();
    void aFailedEvaluationIsToldAndTheWindowStaysLive();
    void aChangeIsRelativeToTheOldMagnitudeAndTintedByItsDirection();
    void tabWalksEveryTab();
};

// Tab walks the window top to bottom in each tab: the folder and the filters, the tab bar,
// the shown tab's table or choosers, then the buttons, and round again; Ctrl+Tab changes
// the tab; Enter in the margins chooses the row's coefficient.
void ArmyWindowTest::tabWalksEveryTab() {
    // Key presses go to the application's focus widget, which exists only while a window is
    // active; hence the activation and the wait before the first walk.
    Fixture f;
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto* tabs = f.window->findChild<QTabWidget*>("armyTabs");
    // Presses Tab from the folder field on and records the name of each widget that gets the
    // focus, until the first name comes round again. The closing name is recorded too, so a full
    // round begins and ends with "folder".
    const auto walk = [&] {
        QStringList names;
        f.window->findChild<QWidget*>("folder")->setFocus();
        // The longest round expected, the curve tab's, is 5 + 5 + 4 = 14 names. The limit of 16
        // ends a walk that does not come back to its start, and the comparison then fails instead
        // of the test hanging.
        for (int i = 0; i < 16; ++i) {
            const QWidget* focus = QApplication::focusWidget();
            // A spin box's own line edit stands for the box.
            while (focus && focus->objectName().startsWith(u"qt_spinbox"))
                focus = focus->parentWidget();
            names << (focus ? focus->objectName() : QStringLiteral("(none)"));
            // On the first pass the list holds one name, which is both front and back; the size
            // test keeps that from ending the walk at once.
            if (names.size() > 1 && names.back() == names.front())
                break;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return names;
    };
    const QStringList top{"folder", "bodyFilter", "nameFilter", "brokenOnly",
                          "qt_tabwidget_tabbar"};
    // Ends with "folder", the start of the round, because walk() records the name it stops at.
    const QStringList bottom{"copy", "exportCsv", "exportXlsx", "folder"};
    QCOMPARE(walk(), top + QStringList{"army"} + bottom);
    // Sent to the table and not to the tab bar: the shortcut has to work from inside a tab's
    // content, where a table could take Tab for moving between cells.
    QTest::keyClick(f.window->table(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("curveTab"));
    const QStringList curve{"curveX", "curveY", "curveKind", "curveThreshold", "saveCurveImage"};
    QCOMPARE(walk(), top + curve + bottom);
    tabs->setCurrentWidget(f.window->findChild<QWidget*>("marginsTab"));
    QCOMPARE(walk(), top + QStringList{"margins"} + bottom);

    // Enter on a margin's row chooses its coefficient.
    writeFile(f.folder.filePath(QStringLiteral("contract.ud")),
              fileBytes(example(QStringLiteral("assault.ud"))) + "require enerTotal >= 0\n");
    // Asks for the scan outright, so the test does not depend on when the watcher notices the new
    // file.
    f.window->model().rescan();
    f.settle();
    // Collects each choice as section/key. The test wants exactly one entry after one press of
    // Enter, so a signal sent twice fails as well as one not sent.
    QStringList chosen;
    QObject::connect(
        &f.window->margins(), &MarginsView::coefficientChosen,
        [&](const QString& section, const QString& key) { chosen << section + u'/' + key; });
    auto* margins = f.window->findChild<QTableView*>("margins");
    // The row comes from the "require" line added to the copied design. Its arrival is awaited
    // separately from settle(), since setting the current index on an empty model would choose
    // nothing.
    QTRY_VERIFY_WITH_TIMEOUT(margins->model()->rowCount() > 0, 20000);
    margins->setFocus();
    margins->setCurrentIndex(margins->model()->index(0, 0));
    QTest::keyClick(margins, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
}

void ArmyWindowTest::tableEqualsTheDriversCsv() {
    Fixture f;
    f.settle();
    QStringList paths;
    for (const QString& name : examples)
        paths << f.folder.filePath(name);
    // The driver reads the same settings file as the fixture's designer, so both sides calculate
    // under the same coefficients.
    const std::vector<QHash<QString, QString>> csv = driverCsv(f.d.path(), paths);
    QCOMPARE(csv.size(), std::size_t(3));
    QCOMPARE(f.model().rowCount(), 3);
    for (std::size_t i = 0; i < csv.size(); ++i) {
        // The model's row order is not assumed: the driver's row i belongs to examples[i], and the
        // model's row is looked up by that file name.
        const int row = f.model().rowOf(examples[static_cast<qsizetype>(i)]);
        QCOMPARE(f.model().liveValue(row, ArmyModel::bodyColumn), csv[i].value("bodyName"));
        // Fields without a column are passed over below, so this count is needed: if the captions
        // stopped matching, the loop would compare nothing and still pass.
        int compared = 0;
        for (auto it = csv[i].begin(); it != csv[i].end(); ++it) {
            const int column =
                f.model().columnOf(controlName(it.key().toLatin1().constData()).text());
            if (column < 0)
                continue;
            QCOMPARE(f.model().liveValue(row, column), it.value());
            // Under world.ini as read nothing differs.
            QCOMPARE(f.model().cellText(row, column), it.value());
            ++compared;
        }
        // Every characteristic but the body type is a field of the driver's CSV.
        QCOMPARE(compared, ArmyModel::bodyColumn + f.model().firstDerivedColumn() - 3);
        // The changes column counts the cells that differ from the saved values, so it has to read
        // 0 while no coefficient has been edited.
        QCOMPARE(f.model().cellText(row, f.model().changesColumn()), QStringLiteral("0"));
        QCOMPARE(f.model().problem(row), QString());
    }
}

void ArmyWindowTest::liveValuesFollowAnEditedCoefficient() {
    Fixture f;
    f.settle();
    // Taken before the edit, so that the test can tell a real recalculation from old values left
    // standing.
    const int updates = f.model().updates();
    // A slider moved in the designer window leaves the army as it is.
    f.form.userSlide(f.form.tbReactor, 40);
    // Checked straight after the slide, without settling, because a recalculation started by
    // mistake would be over by then and go unseen.
    QVERIFY(!f.model().busy());

    f.edit(f.form.koeffReactorEnergy, QStringLiteral("30"));
    f.settle();
    QVERIFY(f.model().updates() > updates);
    QTemporaryDir other;
    const QString world = other.filePath(QStringLiteral("world.ini"));
    // The file holds just this one key. The comparison therefore needs the designer's own settings
    // file to give the other coefficients the values the driver uses when a file leaves them out.
    writeFile(world, "[main]\nkoeffReactorEnergy=30\n");
    QStringList paths;
    for (const QString& name : examples)
        paths << f.folder.filePath(name);
    // Two driver runs give the expected values, one for each half of a changed cell: "after" for
    // the live value and "before" for the saved one.
    const std::vector<QHash<QString, QString>> after = driverCsv(world, paths);
    const std::vector<QHash<QString, QString>> before = driverCsv(f.d.path(), paths);
    for (std::size_t i = 0; i < after.size(); ++i) {
        const int row = f.model().rowOf(examples[static_cast<qsizetype>(i)]);
        int changed = 0;
        for (const char* field : {"enerReactor", "enerTotal", "akkLiveTime", "massTotal"}) {
            const int column = f.column(field);
            QCOMPARE(f.model().liveValue(row, column), after[i].value(field));
            QCOMPARE(f.model().savedValue(row, column), before[i].value(field));
            // Whether a cell counts as changed is judged by the shown texts: a difference too
            // small to alter the text must leave ChangedRole false.
            const bool differs = after[i].value(field) != before[i].value(field);
            QCOMPARE(f.model().index(row, column).data(ArmyModel::ChangedRole).toBool(), differs);
            if (differs) {
                ++changed;
                // "saved → live (+x,y %)", coloured.
                const QString text = f.model().cellText(row, column);
                QVERIFY2(text.startsWith(before[i].value(field) + QStringLiteral(" → ") +
                                         after[i].value(field)),
                         qPrintable(text));
                // The ending needs a saved value other than zero, since a change from 0 has no
                // percentage and shows just the two values.
                QVERIFY2(text.endsWith(QStringLiteral(" %)")), qPrintable(text));
                QVERIFY(f.model().index(row, column).data(Qt::BackgroundRole).isValid());
            }
        }
        // The scout has no reactor: the coefficient changes nothing of it.
        QCOMPARE(changed > 0, examples[static_cast<qsizetype>(i)] != u"scout.ud");
        // At least, not exactly: the column counts changes in all the characteristics, while the
        // loop above looks at four of them.
        QVERIFY(f.model().cellText(row, f.model().changesColumn()).toInt() >= changed);
        QCOMPARE(f.model().index(row, f.model().changesColumn()).data(ArmyModel::SortRole).toInt(),
                 f.model().cellText(row, f.model().changesColumn()).toInt());
    }
    // The reactor's energy rose by half: 20 → 30.
    const int assault = f.model().rowOf(QStringLiteral("assault.ud"));
    const QString reactor = f.model().cellText(assault, f.column("enerReactor"));
    QVERIFY2(reactor.endsWith(QStringLiteral("(+50,0 %)")), qPrintable(reactor));

    // Undo puts world.ini's coefficient back: nothing differs any more.
    f.document.history().undo();
    // Undo sets off a recalculation just as an edit does, so the cells must settle before they are
    // read.
    f.settle();
    for (const QString& name : examples)
        QCOMPARE(f.model().cellText(f.model().rowOf(name), f.model().changesColumn()),
                 QStringLiteral("0"));
}

void ArmyWindowTest::aDesignPushedBackTellsWhy() {
    // A tracked 400 t unit with a 100 t reactor and gun fits its 403 t capacity; with the
    // track's cargo coefficient at 1 the capacity is 58 t and the budget check moves the
    // modules back.
    Fixture f(QStringList{});
    // The body is 400 t and the modules fit when the file is saved, so any problem reported later
    // can come only from the coefficient changed below.
    writeFile(f.folder.filePath(QStringLiteral("tank.ud")),
              "select 4\nslide tbBodyMass 400\nslide tbSpeedCargo 281\nslide tbReactor 100\n"
              "slide tbGun 100\ndump\n");
    // The file was written after the window opened and no scan is asked for, so the watcher has to
    // bring the row in. The row can be there before its values are, hence settle() after the wait.
    QTRY_COMPARE_WITH_TIMEOUT(f.model().rowCount(), 1, 2000);
    f.settle();
    QCOMPARE(f.model().problem(0), QString());
    // The design selects body 4 too, so the coefficient edited next belongs to the body type it is
    // built on.
    f.form.userSelectBody(4);
    f.edit(f.form.koeffBodyCargo, QStringLiteral("1"));
    f.settle();
    // The reason must name the module moved back, by the caption the user sees for it and not by
    // the control's name.
    const QString problem = f.model().problem(0);
    QVERIFY2(problem.contains(controlName("tbReactor").text()), qPrintable(problem));
    QVERIFY(f.model().index(0, f.model().problemsColumn()).data(Qt::BackgroundRole).isValid());
}

void ArmyWindowTest::derivedColumns() {
    // Power × barrels ÷ reload time, in 80-bit arithmetic from the texts shown; per second
    // of build time and per tonne of total mass. The assault unit has both weapons.
    Fixture f;
    f.settle();
    ArmyModel& m = f.model();
    for (const QString& name : examples) {
        const int row = m.rowOf(name);
        // Reads the numbers back from the table's own texts. The expected results thus start from
        // the same rounded inputs as the model's; values of fuller precision could give other last
        // digits.
        const auto value = [&](const char* control) {
            return readReal(m.liveValue(row, f.column(control)), u',');
        };
        // Power times barrels over reload time: power 30, 2 barrels and a reload of 4 give 15. A
        // weapon whose reload time is empty or zero has no output, which also keeps the division
        // from a zero divisor.
        const auto output = [&](const char* power, const char* barrels,
                                const char* reload) -> std::optional<Real> {
            const QString time = m.liveValue(row, f.column(reload));
            if (time.isEmpty() || readReal(time, u',') == 0)
                return std::nullopt;
            return value(power) * value(barrels) / value(reload);
        };
        // A missing output shows as "-", which keeps a unit without the weapon apart from one
        // whose output comes to 0.
        const auto text = [](std::optional<Real> x) {
            return x ? realText(*x, u',') : QStringLiteral("-");
        };
        // The derived columns follow the characteristics as one block, and the model's enumerators
        // are offsets from its first column.
        const int first = m.firstDerivedColumn();
        const std::optional<Real> gun = output("gunPower", "barrelGunCount", "gunReloadTime");
        const std::optional<Real> rocket =
            output("rocketPower", "barrelRocketCount", "rocketReloadTime");
        QCOMPARE(m.liveValue(row, first + ArmyModel::GunOutput), text(gun));
        QCOMPARE(m.liveValue(row, first + ArmyModel::RocketOutput), text(rocket));
        // The sum exists as soon as one weapon has an output, the other counting as 0. With
        // neither it stays empty and must show "-" and not 0.
        std::optional<Real> both;
        if (gun || rocket)
            both = gun.value_or(0) + rocket.value_or(0);
        QCOMPARE(m.liveValue(row, first + ArmyModel::WeaponOutput), text(both));
        QCOMPARE(m.liveValue(row, first + ArmyModel::SpeedPerBuildSecond),
                 text(value("bodyMaxVelocity") / value("buildTime")));
        QCOMPARE(m.liveValue(row, first + ArmyModel::CargoPerTonne),
                 text(value("bodyMaxCargo") / value("massTotal")));
        if (both)
            QCOMPARE(m.liveValue(row, first + ArmyModel::OutputPerTonne),
                     text(*both / value("massTotal")));
        QVERIFY(m.headerData(first + ArmyModel::GunOutput, Qt::Horizontal)
                    .toString()
                    .endsWith(QStringLiteral(", МДж/с")));
    }
}

void ArmyWindowTest::sortingAndFiltering() {
    Fixture f;
    // A unit of 90 t beside the examples: as texts "90" would sort after "359".
    writeFile(f.folder.filePath(QStringLiteral("light.ud")), "select 0\ndump\n");
    f.settle();
    ArmyFilter& proxy = f.window->filter();
    QCOMPARE(proxy.rowCount(), 4);
    // Three columns of numbers, each tried in both orders; comparing each pair of neighbours is
    // enough to prove the whole column sorted.
    for (const char* control : {"massTotal", "bodyMaxVelocity", "buildTime"}) {
        const int column = f.column(control);
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            proxy.sort(column, order);
            for (int r = 1; r < proxy.rowCount(); ++r) {
                // The shown text can be read as a number only because no coefficient has been
                // edited here; a changed cell would hold two values and an arrow.
                const Real a = readReal(proxy.index(r - 1, column).data().toString(), u',');
                const Real b = readReal(proxy.index(r, column).data().toString(), u',');
                // Equal neighbours are allowed in both orders. Sorted as texts, "359" would stand
                // before "90" in the ascending pass, and 359 <= 90 would fail here.
                QVERIFY2(order == Qt::AscendingOrder ? a <= b : a >= b, control);
            }
        }
    }
    // In capitals, while the file is heavy-tank.ud: the filter must match part of a name and
    // ignore case.
    f.window->setNameFilter(QStringLiteral("TANK"));
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("heavy-tank.ud"));
    f.window->setNameFilter(QString());
    const QString body =
        f.model().liveValue(f.model().rowOf(QStringLiteral("scout.ud")), ArmyModel::bodyColumn);
    f.window->setBodyFilter(body);
    // At least the scout itself must remain; without this check an empty result would pass the
    // loop below untested.
    QVERIFY(proxy.rowCount() >= 1);
    for (int r = 0; r < proxy.rowCount(); ++r)
        QCOMPARE(proxy.index(r, ArmyModel::bodyColumn).data().toString(), body);
    // An empty text lifts the filter, so all four designs return.
    f.window->setBodyFilter(QString());
    QCOMPARE(proxy.rowCount(), 4);
}

void ArmyWindowTest::followsTheFolder() {
    Fixture f;
    f.settle();
    ArmyModel& m = f.model();
    // The model's count of files read is the measure for the whole test: each step below states
    // how many reads it may add.
    const int reads = m.reads();
    QCOMPARE(reads, 3);

    // Added: only the new file is read.
    QFile::copy(example(QStringLiteral("scout.ud")), f.folder.filePath(QStringLiteral("b.ud")));
    // No scan is asked for in this test, so each change has to reach the model through the watcher
    // within the time given.
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 4, 2000);
    f.settle();
    QCOMPARE(m.reads(), reads + 1);
    QCOMPARE(m.liveValue(m.rowOf(QStringLiteral("b.ud")), f.column("massTotal")),
             m.liveValue(m.rowOf(QStringLiteral("scout.ud")), f.column("massTotal")));

    // Changed in place: the new values show.
    const QString before = m.liveValue(m.rowOf(QStringLiteral("b.ud")), f.column("massBody"));
    writeFile(f.folder.filePath(QStringLiteral("b.ud")), "select 4\nslide tbBodyMass 700\ndump\n");
    // Both conditions are needed: before the watcher notices the write the model is idle with the
    // old value, so waiting for it to be idle would end too soon.
    QTRY_VERIFY_WITH_TIMEOUT(
        !m.busy() && m.liveValue(m.rowOf(QStringLiteral("b.ud")), f.column("massBody")) != before,
        2000);
    QCOMPARE(m.liveValue(m.rowOf(QStringLiteral("b.ud")), f.column("massBody")),
             QStringLiteral("700"));
    QCOMPARE(m.reads(), reads + 2);

    // Renamed, then removed.
    QVERIFY(QFile::rename(f.folder.filePath(QStringLiteral("b.ud")),
                          f.folder.filePath(QStringLiteral("c.ud"))));
    // Waits for the new name to be there and the old one gone, since a rename could show for a
    // moment as two rows or as none.
    QTRY_VERIFY_WITH_TIMEOUT(
        m.rowOf(QStringLiteral("c.ud")) >= 0 && m.rowOf(QStringLiteral("b.ud")) < 0, 2000);
    f.settle();
    QCOMPARE(m.liveValue(m.rowOf(QStringLiteral("c.ud")), f.column("massBody")),
             QStringLiteral("700"));
    QVERIFY(QFile::remove(f.folder.filePath(QStringLiteral("c.ud"))));
    QTRY_COMPARE_WITH_TIMEOUT(m.rowCount(), 3, 2000);
    f.settle();
    // The examples were never read again.
    QCOMPARE(m.reads(), reads + 3);
}

// A folder deleted and made again is watched again: its designs show as they come.
void ArmyWindowTest::followsAFolderDeletedAndMadeAgain() {
    Fixture f(QStringList{});
    // A folder inside the fixture's own, so that it can be deleted and made again while the
    // temporary folder around it stays.
    const QString army = f.folder.filePath(QStringLiteral("army"));
    QVERIFY(QDir().mkdir(army));
    QFile::copy(example(QStringLiteral("scout.ud")), army + QStringLiteral("/scout.ud"));
    f.window->chooseFolder(army);
    f.settle();
    QCOMPARE(f.model().rowCount(), 1);

    QVERIFY(QDir(army).removeRecursively());
    // The rows must go when the folder does; this also makes sure that the loss was noticed before
    // the folder is made again under the same path.
    QTRY_COMPARE_WITH_TIMEOUT(f.model().rowCount(), 0, 1000);
    QVERIFY(QDir().mkdir(army));
    QFile::copy(example(QStringLiteral("assault.ud")), army + QStringLiteral("/assault.ud"));
    // The folder has the old path but is a new one to the file system, so a watch set on the
    // deleted folder would not report this file.
    QTRY_COMPARE_WITH_TIMEOUT(f.model().rowCount(), 1, 1000);
    f.settle();
    QVERIFY(!f.live(QStringLiteral("assault.ud"), "massTotal").isEmpty());
    // Watched as before: a file written in place shows.
    writeFile(army + QStringLiteral("/assault.ud"), "select 4\nslide tbBodyMass 700\ndump\n");
    QTRY_COMPARE_WITH_TIMEOUT(f.live(QStringLiteral("assault.ud"), "massBody"),
                              QStringLiteral("700"), 1000);
}

void ArmyWindowTest::badFiles_data() {
    // The kind chooses which bad.ud the test makes; the row's name is what a failure report shows.
    // A pipe without a writer can block whoever opens it, and /dev/zero has no end, so reading
    // these like plain files could hang.
    QTest::addColumn<QString>("kind");
    QTest::newRow("a line that is no command") << "line";
    QTest::newRow("binary bytes") << "binary";
    QTest::newRow("unreadable") << "unreadable";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a named pipe") << "fifo";
    QTest::newRow("a device") << "device";
    QTest::newRow("over 1 MiB") << "large";
    QTest::newRow("a symlink loop") << "loop";
}

void ArmyWindowTest::badFiles() {
    QFETCH(QString, kind);
    if (kind == u"unreadable" && geteuid() == 0)
        QSKIP("permission bits don't stop the superuser");
    // A good design stands beside the bad file in each case, to show that one failure does not
    // spoil the other rows.
    Fixture f({QStringLiteral("scout.ud")});
    f.settle();
    const QString path = f.folder.filePath(QStringLiteral("bad.ud"));
    // In the binary case the literal is split after \x7f, as the E that follows is a hex digit and
    // would join the escape; the length is given because the bytes include a zero. The large file
    // is one byte over 1 MiB, and the loop is a link whose target is its own name.
    if (kind == u"line")
        writeFile(path, "select 4\nslide nothing 3\ndump\n");
    else if (kind == u"binary")
        writeFile(path, QByteArray("\x7f"
                                   "ELF\x00\xff\xfe\x01",
                                   8));
    else if (kind == u"unreadable") {
        // Written first and stripped of its permissions after, because the test could not write to
        // it the other way round.
        writeFile(path, "dump\n");
        QFile::setPermissions(path, {});
    } else if (kind == u"folder")
        QVERIFY(QDir(f.folder.path()).mkdir(QStringLiteral("bad.ud")));
    else if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"device")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == u"large")
        writeFile(path, QByteArray(1024 * 1024 + 1, '#'));
    else if (kind == u"loop")
        QCOMPARE(symlink("bad.ud", QFile::encodeName(path).constData()), 0);
    // Two rows, the scout's and the bad file's: a file that cannot be used still gets a row to
    // show its problem in.
    QTRY_COMPARE_WITH_TIMEOUT(f.model().rowCount(), 2, 2000);
    f.settle();
    const int row = f.model().rowOf(QStringLiteral("bad.ud"));
    QVERIFY(row >= 0);
    const QString problem = f.model().problem(row);
    QVERIFY2(problem.contains(QStringLiteral("bad.ud")), qPrintable(problem));
    // An empty text, not a zero: nothing was calculated, and a number here would pass for a real
    // mass.
    QCOMPARE(f.model().liveValue(row, f.column("massTotal")), QString());
    // The design beside it is shown as ever.
    QCOMPARE(f.model().problem(f.model().rowOf(QStringLiteral("scout.ud"))), QString());
    QVERIFY(!f.model()
                 .liveValue(f.model().rowOf(QStringLiteral("scout.ud")), f.column("massTotal"))
                 .isEmpty());
}

void ArmyWindowTest::openingARowAsksTheWiring() {
    Fixture f;
    // The window has to be on the screen before a cell's rectangle is asked for, since the clicks
    // go to positions in the laid out table.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.settle();
    QTableView* table = f.window->table();
    // Fixes the rows by name: assault.ud is row 0, heavy-tank.ud row 1 and scout.ud row 2, which
    // the expected paths below rest on.
    f.window->filter().sort(ArmyModel::fileColumn, Qt::AscendingOrder);
    const QRect cell = table->visualRect(f.window->filter().index(1, 0));
    // A double click as the window system gives it: a click, then the second press.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The whole list is compared, so the single click before the double one must not have opened
    // the design as well.
    QCOMPARE(f.opened, QStringList{f.folder.filePath(QStringLiteral("heavy-tank.ud"))});
    table->setCurrentIndex(f.window->filter().index(2, 0));
    QTest::keyClick(table, Qt::Key_Return);
    // The second entry, after the one from the double click. If Enter opened nothing, value(1) is
    // an empty string and the comparison fails without reading past the end.
    QCOMPARE(f.opened.value(1), f.folder.filePath(QStringLiteral("scout.ud")));
}

void ArmyWindowTest::copyAndCsv() {
    Fixture f({QStringLiteral("scout.ud")});
    // A name holding the CSV separator is quoted.
    QFile::copy(example(QStringLiteral("assault.ud")), f.folder.filePath(QStringLiteral("a;b.ud")));
    // The second design was copied after the window opened, so it is scanned for here before the
    // export is read.
    f.window->model().rescan();
    f.settle();
    QHeaderView* header = f.window->table()->horizontalHeader();
    // Only the columns shown, in the order shown.
    for (int c = 2; c < f.model().columnCount(); ++c)
        header->setSectionHidden(c, true);
    // Puts the body type before the file name on the screen alone; the model's column numbers
    // stay. The export has to follow the header's visual order to pass.
    header->moveSection(1, 0);
    const QString csv = f.window->csvText();
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4); // the header, two rows and the empty rest after the last CRLF
    QCOMPARE(lines[0], f.model().columnName(ArmyModel::bodyColumn) + u';' +
                           f.model().columnName(ArmyModel::fileColumn));
    QVERIFY2(lines[1].endsWith(QStringLiteral(";\"a;b.ud\"")), qPrintable(lines[1]));
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("army.csv"));
    // exportCsv returns the error as text, and an empty string means that the file was written.
    QCOMPARE(f.window->exportCsv(path), QString());
    QCOMPARE(QString::fromUtf8(fileBytes(path)), csv);
    // The folders on this path do not exist, so the write must fail and say so.
    QVERIFY(!f.window->exportCsv(out.filePath(QStringLiteral("no/such/army.csv"))).isEmpty());

    // Copying: tabs, the selected row only.
    f.window->table()->selectRow(1);
    f.window->copyAsTable();
    // One selected row makes three parts: the header, the row, and the empty rest after the last
    // line break.
    const QStringList copied = QApplication::clipboard()->text().split(u'\n');
    QCOMPARE(copied.size(), 3);
    QCOMPARE(copied[1], QStringLiteral("%1\tscout.ud")
                            .arg(f.model().liveValue(f.model().rowOf(QStringLiteral("scout.ud")),
                                                     ArmyModel::bodyColumn)));

    // A name that begins like a formula is written as text, which a spreadsheet will not run.
    QFile::copy(example(QStringLiteral("assault.ud")),
                f.folder.filePath(QStringLiteral("=1+2.ud")));
    // Scanned again, as the new file came after the first export.
    f.window->model().rescan();
    f.settle();
    const QString marked = f.window->csvText();
    // The apostrophe put before the name makes a spreadsheet take the cell as text. The next check
    // makes sure that the bare form does not appear as well.
    QVERIFY2(marked.contains(QStringLiteral(";'=1+2.ud\r\n")), qPrintable(marked));
    QVERIFY2(!marked.contains(QStringLiteral(";=1+2.ud")), qPrintable(marked));
}

void ArmyWindowTest::remembersFolderAndColumns() {
    Fixture f;
    f.settle();
    QHeaderView* header = f.window->table()->horizontalHeader();
    header->setSectionHidden(f.column("enerBody"), true);
    // moveSection takes positions on the screen. The column's model number can stand for its
    // position here because nothing has been moved before.
    header->moveSection(f.column("massTotal"), 1);
    const int visual = header->visualIndex(f.column("massTotal"));
    // The designer window opens a design of another folder: the chosen one stays.
    f.window.reset();
    f.open();
    f.window->chooseFolder(f.folder.path());
    // The old window must be gone first: in a bare assignment the new one would be built, and
    // would read the settings, before the old one was destroyed.
    f.window.reset();
    // Built directly and not through open(), which would choose the folder itself; the folder
    // checked next can come only from the settings.
    f.window = std::make_unique<ArmyWindow>(f.document, f.pool, 1.0, nullptr,
                                            ArmyWindow::Options{f.settingsFile});
    QCOMPARE(f.window->folder(), QDir(f.folder.path()).absolutePath());
    // The earlier pointer died with its window and must be fetched anew, here and after each
    // reopening.
    header = f.window->table()->horizontalHeader();
    QVERIFY(header->isSectionHidden(f.column("enerBody")));
    QCOMPARE(header->visualIndex(f.column("massTotal")), visual);
    const int file = ArmyModel::fileColumn;
    // 40 pixels is too narrow for the file names, so a kept width and a fitted one cannot be
    // confused below.
    header->resizeSection(file, 40);

    // The same scale keeps the widths the user gave; another screen density fits them to
    // their texts again and keeps the rest.
    const auto reopen = [&](qreal scale) {
        // Destroys the window before making the next, as above, and settles so that the cells hold
        // the texts the widths are fitted to.
        f.window.reset();
        f.window = std::make_unique<ArmyWindow>(f.document, f.pool, scale, nullptr,
                                                ArmyWindow::Options{f.settingsFile});
        f.settle();
        header = f.window->table()->horizontalHeader();
    };
    reopen(1.0);
    QCOMPARE(header->sectionSize(file), 40);
    reopen(1.5);
    // Tried repeatedly, since the fitting may come a little after the texts.
    QTRY_VERIFY(header->sectionSize(file) > 40);
    const int fitted = header->sectionSize(file);
    // Fitting the column once more by the table's own means must change nothing, which proves the
    // width came from the texts and was not the 40 scaled up to 60.
    f.window->table()->resizeColumnToContents(file);
    QCOMPARE(header->sectionSize(file), fitted);
    // Hidden columns and their order do not depend on the density, so they must outlast the change
    // of scale that discards the widths.
    QVERIFY(header->isSectionHidden(f.column("enerBody")));
    QCOMPARE(header->visualIndex(f.column("massTotal")), visual);
}

void ArmyWindowTest::aFailedEvaluationIsToldAndTheWindowStaysLive() {
    Fixture f;
    f.settle();
    const int assault = f.model().rowOf(QStringLiteral("assault.ud"));
    const QString reactor = f.live(QStringLiteral("assault.ud"), "enerReactor");
    // The model keeps its own copy of the evaluator and can run it on the pool's threads, so the
    // flag is shared by pointer and atomic.
    auto failing = std::make_shared<std::atomic<bool>>(true);
    f.model().setEvaluator([failing](ScratchDesigner& scratch, const RosterDesign& design) {
        // Thrown for each design while the flag is set; after that the same evaluator passes the
        // work on to the real one, so it need not be replaced.
        if (*failing)
            throw DesignerError(QStringLiteral("Floating point overflow"));
        return evaluateDesign(scratch, design);
    });
    const auto* status = f.window->findChild<QLabel*>(QStringLiteral("status"));
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("30"));
    f.settle();
    QCOMPARE(status->text(),
             QStringLiteral("Армия: не удалось пересчитать: Floating point overflow"));
    // The model keeps the bare message, and the status label puts its own words before it.
    QCOMPARE(f.model().failure(), QStringLiteral("Floating point overflow"));
    // The values shown before stay.
    QCOMPARE(f.live(QStringLiteral("assault.ud"), "enerReactor"), reactor);

    // The next change is evaluated as ever and the message goes.
    *failing = false;
    // Another value than the failed 30, so that there is a change to evaluate.
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("40"));
    f.settle();
    // A successful run has to clear the failure, or the label would go on showing the old message
    // over new values.
    QCOMPARE(f.model().failure(), QString());
    QVERIFY2(status->text().startsWith(QStringLiteral("Проектов: 3")), qPrintable(status->text()));
    QVERIFY(f.model().cellText(assault, f.column("enerReactor")).endsWith(QStringLiteral("%)")));
}

// A value's change is (new − old) / |old|: a negative value that grows more negative falls.
// A rise is tinted green, a fall red, an unchanged cell not at all.
void ArmyWindowTest::aChangeIsRelativeToTheOldMagnitudeAndTintedByItsDirection() {
    enum Direction { Rise, Fall, Same };
    struct Case {
        QString before, after, shown;
        Direction direction;
    };
    // In the first case (−27 − −18) / |−18| = −9 / 18 = −50 %, a fall; divided by the signed old
    // value it would come out as +50 %. From 0 there is no percentage, but the tint still tells
    // the direction, and equal values show once. A case's place in the list is its number in the
    // file names and scripts below.
    const std::vector<Case> cases{
        {"-18", "-27", "-18 → -27 (−50,0 %)", Fall},
        {"-8", "-6", "-8 → -6 (+25,0 %)", Rise},
        {"-10", "10", "-10 → 10 (+200,0 %)", Rise},
        {"10", "-10", "10 → -10 (−200,0 %)", Fall},
        {"20", "30", "20 → 30 (+50,0 %)", Rise},
        {"30", "20", "30 → 20 (−33,3 %)", Fall},
        {"-5", "0", "-5 → 0 (+100,0 %)", Rise},
        {"5", "0", "5 → 0 (−100,0 %)", Fall},
        {"0", "5", "0 → 5", Rise},
        {"0", "-5", "0 → -5", Fall},
        {"-7", "-7", "-7", Same},
    };
    Fixture f(QStringList{});
    // Each design shows the case's texts of massTotal: its old one under world.ini, its new
    // one under the window's reactor coefficient of 30.
    f.model().setEvaluator([cases](ScratchDesigner& scratch, const RosterDesign& design) {
        // The evaluator is called for the saved values and for the live ones alike; the
        // coefficient's text in the scratch form tells which. The settings file must therefore not
        // hold 30 itself.
        const bool live = scratch.form().koeffReactorEnergy.text() == u"30";
        DesignOutcome outcome = evaluateDesign(scratch, design);
        // The design's first line carries the case's number: "# 3" without its first two
        // characters is "3", so case 3. The list's at() throws on a number beyond its end.
        const Case& c = cases.at(design.text.section(u'\n', 0, 0).mid(2).toUInt());
        // The names and the outcome's characteristics run in the same order, so an index found in
        // one serves for the other. Names are compared as string_view, by content and not by
        // pointer.
        const std::vector<const char*> fields = characteristicFields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == std::string_view("massTotal"))
                outcome.characteristics.at(i).value = live ? c.after : c.before;
        return outcome;
    });
    // The number is padded to two digits in the name, as in case-03.ud, and the lookup below must
    // build it in the same way. In the script it stands on a line that begins with '#', followed
    // by a dump like that of the other designs.
    for (std::size_t i = 0; i < cases.size(); ++i)
        writeFile(f.folder.filePath(QStringLiteral("case-%1.ud").arg(i, 2, 10, QChar(u'0'))),
                  QStringLiteral("# %1\ndump\n").arg(i).toUtf8());
    f.model().rescan();
    // Gives the live side its 30. The real evaluation still runs for each design, and just the
    // text of massTotal is replaced.
    f.edit(f.form.koeffReactorEnergy, QStringLiteral("30"));
    f.settle();
    QCOMPARE(f.model().rowCount(), static_cast<int>(cases.size()));
    const int column = f.column("massTotal");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QModelIndex cell = f.model().index(
            f.model().rowOf(QStringLiteral("case-%1.ud").arg(i, 2, 10, QChar(u'0'))), column);
        // Names the failing case in the reports, since all the cases run in one test function.
        const QByteArray label = (c.before + QStringLiteral(" → ") + c.after).toUtf8();
        QVERIFY2(cell.isValid(), label);
        QCOMPARE(cell.data().toString(), c.shown);
        const QVariant tint = cell.data(Qt::BackgroundRole);
        QCOMPARE(cell.data(ArmyModel::ChangedRole).toBool(), c.direction != Same);
        // An unchanged cell must have no background at all, so there is no colour to compare and
        // the loop goes on.
        if (c.direction == Same) {
            QVERIFY2(!tint.isValid(), label);
            continue;
        }
        const QColor colour = tint.value<QColor>();
        QVERIFY2(tint.isValid(), label);
        // Compares just the green and red parts, so the shades can be altered freely as long as
        // the direction can still be seen.
        if (c.direction == Rise)
            QVERIFY2(colour.green() > colour.red(), label);
        else
            QVERIFY2(colour.red() > colour.green(), label);
    }
}

// Makes the application object that widgets need and runs the slots in the order they are
// declared. The .moc file is included below because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(ArmyWindowTest)
#include "army_window_test.moc"
