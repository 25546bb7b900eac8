// The menu bar's design files: open (a bad line, replay from start-up), the title, the
// questions before closing and before opening another design, save, copy as table and
// the CSV export.
#include "designerwindow/designfiles.h"
#include "script/characteristics.h"
#include "script/design.h"
#include "script/scriptdriver.h"
#include "support/worlds.h"
#include "windowtest.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <sstream>
#include <sys/stat.h>
#include <utility>

using namespace designer;
using namespace designer::test;

namespace {

// Answers the design files' questions and dialogs without a modal loop, and counts them.
const QString caption = QStringLiteral("Проектирование юнитов");

struct FileBoxes {
    RecordingFileDialogs files;
};

// A window whose design-file dialogs are recorded too, on its own settings folder unless
// another world.ini is given.
struct FilesFixture : FileBoxes, WindowFixture {
    explicit FilesFixture(std::optional<QString> world = std::nullopt)
        : WindowFixture(120, world, u',', nullptr, &files),
          settingsPath(world.value_or(dir.filePath(QStringLiteral("world.ini")))) {}
    QString write(const QString& name, const QString& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            qFatal("can't write %s", qPrintable(path));
        return path;
    }
    QString settings() const { return settingsPath; }
    // The title as the window system shows it.
    QString title() const {
        QString t = window->windowTitle();
        return t.replace(QStringLiteral("[*]"),
                         window->isWindowModified() ? QStringLiteral("*") : QString());
    }
    const QString settingsPath;
};

// A world.ini written before the window that starts up on it.
struct World {
    explicit World(const char* ini) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) < 0)
            qFatal("can't write %s", qPrintable(path));
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("world.ini"));
};

struct WorldFixture : World, FilesFixture {
    explicit WorldFixture(const char* ini) : World(ini), FilesFixture(World::path) {}
};

const QString tank = QStringLiteral("select 4\n"
                                    "slide tbBodyMass 400\n"
                                    "slide tbSpeedCargo 281\n"
                                    "slide tbReactor 20\n"
                                    "slide tbGun 20\n"
                                    "dump\n");

// The state that a fresh designer shows after running the text, as the driver dumps it;
// the errors it met are taken out into errors.
QJsonObject freshReplay(const QString& settings, const QString& text,
                        QStringList* errors = nullptr) {
    ScriptDriver::Options options;
    options.settingsPath = settings;
    options.separator = u',';
    ScriptDriver driver(options);
    std::istringstream in(text.toStdString());
    std::ostringstream out, err;
    driver.run(in, out, err);
    QJsonObject state = QJsonDocument::fromJson(driver.dump().toUtf8()).object();
    if (errors)
        for (const QJsonValue& e : state.value(QStringLiteral("errors")).toArray())
            *errors << e.toString();
    state.remove(QStringLiteral("errors"));
    return state;
}

// The window's state as the driver dumps it; its errors went to the window's boxes.
QJsonObject windowDump(TFormDesigner& core) {
    ScriptDriver driver(core);
    QJsonObject state = QJsonDocument::fromJson(driver.dump().toUtf8()).object();
    state.remove(QStringLiteral("errors"));
    return state;
}

// A CSV line split at the separator, with the quoted cells of the driver's CSV.
QStringList csvCells(const QString& line, QChar separator) {
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
            cells.last() += c;
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == separator) {
            cells << QString();
        } else {
            cells.last() += c;
        }
    }
    return cells;
}

} // namespace

class DesignFilesTest : public QObject {
    Q_OBJECT

private slots:
    void badLineStopsBeforeAnythingRuns() {
        FilesFixture f;
        f.window->core().userSlide(*f.core().findSlider("tbReactor"), 7);
        const QJsonObject before = windowDump(f.core());
        const QString path =
            f.write(QStringLiteral("broken.ud"),
                    QStringLiteral("# a unit\nselect 2\nslide tbNothing 5\ndump\n"));
        QVERIFY(!f.window->openDesign(path));
        QCOMPARE(f.dialogs.errors.size(), 1);
        const QString error = f.dialogs.errors.front();
        QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("строка 3")), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("tbNothing")), qPrintable(error));
        // Nothing ran, not even the good line before it; no design is in use.
        QCOMPARE(windowDump(f.core()), before);
        QCOMPARE(f.window->designPath(), QString());
        QCOMPARE(f.title(), caption);

        QVERIFY(!f.window->openDesign(f.dir.filePath(QStringLiteral("missing.ud"))));
        QCOMPARE(f.dialogs.errors.size(), 2);
    }

    // The reason of a bad line is Russian in the Russian window and the driver's own
    // English in the English one, for every reason that a check of a design gives.
    void badLineReasonInTheWindowsLanguage_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("russian");
        QTest::newRow("command") << "fly 3"
                                 << "неизвестная команда 'fly'";
        QTest::newRow("close") << "close yes"
                               << "проект не может закрывать окно";
        QTest::newRow("no field") << "edit"
                                  << "команде edit нужно имя поля";
        QTest::newRow("field") << "type koeffNothing 5"
                               << "неизвестное поле 'koeffNothing'";
        QTest::newRow("output") << "edit gunReloadTime 5"
                                << "'gunReloadTime' — поле результата";
        QTest::newRow("dump") << "dump all"
                              << "у команды dump нет аргументов";
        QTest::newRow("count") << "erase maxSpeed two"
                               << "неверное число нажатий 'two'";
        QTest::newRow("presses") << "erase maxSpeed 100001"
                                 << "больше 100000 нажатий";
        QTest::newRow("slide") << "slide"
                               << "команде slide нужны имя ползунка и положение";
        QTest::newRow("slider") << "slide tbNothing 5"
                                << "неизвестный ползунок 'tbNothing'";
        // The user's words keep their quotes and their spaces.
        QTest::newRow("position") << "slide tbGun one two"
                                  << "неверное положение 'one two'";
        QTest::newRow("body type") << "select 9"
                                   << "неверный тип кузова '9'";
        QTest::newRow("close how") << "close maybe"
                                   << "команде close нужно yes или no";
        QTest::newRow("sweep") << "sweep tbGun"
                               << "команде sweep нужны имя ползунка, FROM, TO и STEP";
        QTest::newRow("number") << "sweep tbGun 0 %1 1"
                                << "неверное число '%1'";
        QTest::newRow("step 0") << "sweep tbGun 0 5 0"
                                << "шаг не может быть 0";
        QTest::newRow("away") << "sweep tbGun 0 5 -1"
                              << "шаг -1 уводит от 5";
        QTest::newRow("positions") << "sweep tbGun 0 200000 1"
                                   << "больше 100000 положений";
    }

    void badLineReasonInTheWindowsLanguage() {
        QFETCH(QString, line);
        QFETCH(QString, russian);
        FilesFixture f;
        const QString text = QStringLiteral("select 2\n") + line + u'\n';
        const QString path = f.write(QStringLiteral("bad.ud"), text);
        const QString where = QDir::toNativeSeparators(path);
        QVERIFY(!f.window->openDesign(path));
        QCOMPARE(
            f.dialogs.errors,
            QStringList{QStringLiteral("Проект %1 не открыт: строка 2: %2").arg(where, russian)});

        const std::optional<ScriptError> driver = checkDesign(text);
        QVERIFY(driver);
        const ScopedLanguage english(QStringLiteral("en"));
        f.dialogs.errors.clear();
        QVERIFY(!f.window->openDesign(path));
        QCOMPARE(f.dialogs.errors,
                 QStringList{QStringLiteral("The design %1 was not opened: line 2: %2")
                                 .arg(where, driver->reason.english())});
    }

    // A named pipe, a folder and a file over 1 MiB are refused at once with the reason in
    // the error box; the unit stays as it was.
    void filesThatAreNotDesignsAreRefusedAtOnce() {
        FilesFixture f;
        f.window->core().userSlide(*f.core().findSlider("tbReactor"), 7);
        const QJsonObject before = windowDump(f.core());
        const QString fifo = f.dir.filePath(QStringLiteral("pipe.ud"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString large =
            f.write(QStringLiteral("large.ud"), QString(1024 * 1024 + 1, QChar(u'#')));
        const std::pair<QString, QString> cases[] = {
            {f.dir.path(), QStringLiteral("это папка, а не файл проекта")},
            {fifo, QStringLiteral("это именованный канал, а не файл проекта")},
            {large, QStringLiteral("файл больше 1 МиБ, это не проект")},
        };
        for (const auto& [path, reason] : cases) {
            f.dialogs.errors.clear();
            QVERIFY(!f.window->openDesign(path));
            QCOMPARE(f.dialogs.errors,
                     QStringList{QStringLiteral("Не удалось открыть проект %1: %2")
                                     .arg(QDir::toNativeSeparators(path), reason)});
            QCOMPARE(windowDump(f.core()), before);
            QCOMPARE(f.window->designPath(), QString());
        }
    }

    void openReplaysFromStartUp() {
        FilesFixture f;
        QCOMPARE(f.title(), caption);
        // Whatever the window showed before, the design opens as in a fresh designer.
        f.window->core().userSelectBody(6);
        f.window->core().userSlide(*f.core().findSlider("tbRadar"), 3);
        const QString path = f.write(QStringLiteral("heavy-tank.ud"), tank);
        QVERIFY(f.window->openDesign(path));
        QCOMPARE(windowDump(f.core()), freshReplay(f.settings(), tank));
        expectMirrorsCore(f);
        QVERIFY(f.dialogs.errors.isEmpty());
        QCOMPARE(f.title(), QStringLiteral("heavy-tank.ud — ") + caption);
        QCOMPARE(f.window->windowFilePath(), QFileInfo(path).absoluteFilePath());

        // A change marks the title; going back to the opened unit clears the mark.
        f.slider("tbRadar")->triggerAction(QSlider::SliderSingleStepAdd);
        QCOMPARE(f.title(), QStringLiteral("heavy-tank.ud* — ") + caption);
        f.slider("tbRadar")->triggerAction(QSlider::SliderSingleStepSub);
        QCOMPARE(f.title(), QStringLiteral("heavy-tank.ud — ") + caption);
    }

    void runtimeErrorsShowAsTheUsersOwn() {
        FilesFixture f;
        const QString path =
            f.write(QStringLiteral("typo.ud"),
                    QStringLiteral("edit koeffReactorEnergy abc\nslide tbReactor 5\n"));
        QVERIFY(f.window->openDesign(path));
        QVERIFY(!f.dialogs.errors.isEmpty());
        QCOMPARE(windowDump(f.core()),
                 freshReplay(f.settings(),
                             QStringLiteral("edit koeffReactorEnergy abc\nslide tbReactor 5\n")));
    }

    void unsavedCoefficientsAskBeforeOpening() {
        FilesFixture f;
        const QString path = f.write(QStringLiteral("tank.ud"), tank);
        f.window->core().userEdit(*f.core().findTextField("koeffReactorEnergy"),
                                  QStringLiteral("30"));
        f.files.discardCoefficients = false;
        QVERIFY(!f.window->openDesign(path));
        QCOMPARE(f.files.coefficientQuestions, 1);
        QCOMPARE(f.text("koeffReactorEnergy"), QStringLiteral("30"));
        f.files.discardCoefficients = true;
        QVERIFY(f.window->openDesign(path));
        QCOMPARE(windowDump(f.core()), freshReplay(f.settings(), tank));
        // A hull or module change alone is the unit's, not the world's: no question.
        f.window->core().userSlide(*f.core().findSlider("tbBodyMass"), 300);
        f.files.answer = DesignFileDialogs::Answer::Discard;
        QVERIFY(f.window->openDesign(path));
        QCOMPARE(f.files.coefficientQuestions, 2);
    }

    // The same design under other worlds: the unit as the world.ini in use makes it, and no
    // question about coefficients, which are the world's own and not changed in the window.
    void designsOpenUnderTheWorldInUse_data() {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < worldCases.size(); ++i)
            QTest::newRow(worldCases[i].name) << int(i);
    }

    void designsOpenUnderTheWorldInUse() {
        QFETCH(int, row);
        const WorldCase& c = worldCases[static_cast<std::size_t>(row)];
        WorldFixture f(c.ini);
        QVERIFY(f.dialogs.errors.isEmpty());
        // Another unit first, so that the open has to replay from start-up.
        f.window->core().userSelectBody(2);
        f.window->core().userSlide(*f.core().findSlider("tbReactor"), 7);
        const QString design = QString::fromLatin1(worldDesign);
        QVERIFY(f.window->openDesign(f.write(QStringLiteral("unit.ud"), design)));
        QCOMPARE(f.files.coefficientQuestions, 0);
        QVERIFY(f.dialogs.errors.isEmpty());
        const QJsonObject dump = windowDump(f.core());
        for (const auto& [name, value] : c.expected)
            QVERIFY2(dumpValue(dump, name) == value,
                     qPrintable(QStringLiteral("%1 is %2, not %3")
                                    .arg(QLatin1StringView(name), dumpValue(dump, name), value)));
        QCOMPARE(dump, freshReplay(f.settings(), design));
        expectMirrorsCore(f);
    }

    // A body type's own value changed in the window is a coefficient change too: opening
    // asks first, and the design then opens under the world.ini's values.
    void bodyTypeValuesChangedInTheWindowAskBeforeOpening_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("body energy") << "koeffBodyEnergy"
                                     << "-0,25";
        QTest::newRow("body speed") << "koeffBodySpeed"
                                    << "0,6";
        QTest::newRow("body cargo") << "koeffBodyCargo"
                                    << "12";
        QTest::newRow("speed regress") << "koeffMaxSpeedRegress"
                                       << "0,02";
        QTest::newRow("maximum speed") << "maxSpeed"
                                       << "20";
    }

    void bodyTypeValuesChangedInTheWindowAskBeforeOpening() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // The world of the first case: track cargo 10, a capacity of 575 t for the design.
        const WorldCase& world = worldCases.front();
        WorldFixture f(world.ini);
        const QString design = QString::fromLatin1(worldDesign);
        const QString path = f.write(QStringLiteral("unit.ud"), design);
        f.window->core().userSelectBody(4);
        const QByteArray name = field.toLatin1();
        f.window->core().userEdit(*f.core().findTextField(name.constData()), text);
        QVERIFY(f.dialogs.errors.isEmpty());

        f.files.discardCoefficients = false;
        QVERIFY(!f.window->openDesign(path));
        QCOMPARE(f.files.coefficientQuestions, 1);
        QCOMPARE(f.text(name.constData()), text);
        QCOMPARE(f.window->designPath(), QString());

        f.files.discardCoefficients = true;
        QVERIFY(f.window->openDesign(path));
        QCOMPARE(f.files.coefficientQuestions, 2);
        const QJsonObject dump = windowDump(f.core());
        QCOMPARE(dumpValue(dump, "bodyMaxCargo"), QStringLiteral("575"));
        QCOMPARE(dump, freshReplay(f.settings(), design));
    }

    void questionsWithADesignInUse() {
        FilesFixture f;
        const QString path = f.write(QStringLiteral("tank.ud"), tank);
        const QString other =
            f.write(QStringLiteral("other.ud"), QStringLiteral("select 1\ndump\n"));
        QVERIFY(f.window->openDesign(path));
        QVERIFY(f.show());

        // Unchanged: closing goes straight to the close flow.
        f.dialogs.answer = false;
        QVERIFY(f.window->close());
        QVERIFY(f.files.asked.isEmpty());

        FilesFixture g;
        QVERIFY(g.window->openDesign(g.write(QStringLiteral("tank.ud"), tank)));
        QVERIFY(g.show());
        g.slider("tbRadar")->triggerAction(QSlider::SliderSingleStepAdd);
        const QJsonObject changed = windowDump(g.core());
        // Cancel keeps the window open and asks nothing more.
        g.files.answer = DesignFileDialogs::Answer::Cancel;
        QVERIFY(!g.window->close());
        QCOMPARE(g.files.asked, QStringList{QStringLiteral("tank.ud")});
        QCOMPARE(g.dialogs.questions, 0);
        // Opening another design asks the same; Cancel keeps the unit.
        QVERIFY(!g.window->openDesign(
            g.write(QStringLiteral("other.ud"), QStringLiteral("select 1\n"))));
        QCOMPARE(g.files.asked.size(), 2);
        QCOMPARE(windowDump(g.core()), changed);
        // Yes saves the design, then the close flow asks its own question.
        g.files.answer = DesignFileDialogs::Answer::Save;
        g.dialogs.answer = false;
        QVERIFY(g.window->close());
        QCOMPARE(g.files.asked.size(), 3);
        QCOMPARE(g.dialogs.questions, 1);
        QFile saved(g.dir.filePath(QStringLiteral("tank.ud")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()), designText(g.core()));

        // No: the changes go and the close flow goes on.
        FilesFixture h;
        QVERIFY(h.window->openDesign(h.write(QStringLiteral("tank.ud"), tank)));
        QVERIFY(h.show());
        h.slider("tbRadar")->triggerAction(QSlider::SliderSingleStepAdd);
        h.files.answer = DesignFileDialogs::Answer::Discard;
        QVERIFY(h.window->close());
        QCOMPARE(h.files.asked.size(), 1);
        QFile kept(h.dir.filePath(QStringLiteral("tank.ud")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(kept.readAll()), tank);
        Q_UNUSED(other);
    }

    void saveWritesTheDesign() {
        FilesFixture f;
        f.window->core().userSelectBody(2);
        f.window->core().userSlide(*f.core().findSlider("tbReactor"), 12);
        // Save without a file asks for one.
        f.files.path = f.dir.filePath(QStringLiteral("walker.ud"));
        QVERIFY(f.window->saveDesign());
        QCOMPARE(f.window->designPath(), f.files.path);
        QCOMPARE(f.title(), QStringLiteral("walker.ud — ") + caption);
        QFile file(f.files.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text, designText(f.core()));
        QCOMPARE(freshReplay(f.settings(), text), windowDump(f.core()));

        // A state that the design would not rebuild: the differences are told, and Cancel
        // writes nothing.
        f.edit("koeffReactorEnergy")->setText(QStringLiteral("30"));
        emit f.edit("koeffReactorEnergy")->textEdited(QStringLiteral("30"));
        f.files.saveInexact = false;
        QVERIFY(!f.window->saveDesign());
        QVERIFY(!f.files.differences.isEmpty());
        file.seek(0);
        QCOMPARE(QString::fromUtf8(file.readAll()), text);
        QCOMPARE(f.title(), QStringLiteral("walker.ud* — ") + caption);
        f.files.saveInexact = true;
        QVERIFY(f.window->saveDesign());
        QCOMPARE(f.title(), QStringLiteral("walker.ud — ") + caption);

        // A folder that can't be written to: the error box, and the design stays in use.
        QVERIFY(!f.window->saveDesignTo(f.dir.filePath(QStringLiteral("no/such/folder.ud"))));
        QCOMPARE(f.dialogs.errors.size(), 1);
        QCOMPARE(f.window->designPath(), f.files.path);
    }

    void copyAsTable() {
        FilesFixture f;
        QVERIFY(f.window->openDesign(f.write(QStringLiteral("tank.ud"), tank)));
        f.window->copyAsTable();
        const QString text = QGuiApplication::clipboard()->text();
        QCOMPARE(text, characteristicsText(f.core(), &Message::text));
        const QStringList rows = text.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), qsizetype(characteristics(f.core()).size()));
        for (const QString& row : rows)
            QCOMPARE(row.count(u'\t'), 2);
        QVERIFY(rows.front().contains(QStringLiteral("Траковый")));
    }

    void csvExportMatchesTheDump() {
        FilesFixture f;
        QVERIFY(f.window->openDesign(f.write(QStringLiteral("tank.ud"), tank)));
        f.files.path = f.dir.filePath(QStringLiteral("tank.csv"));
        QVERIFY(f.window->exportCsv());
        QFile file(f.files.path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString csv = QString::fromUtf8(file.readAll());
        // The driver's own CSV of the same design, byte for byte.
        {
            ScriptDriver::Options options;
            options.settingsPath = f.settings();
            options.separator = u',';
            options.format = ScriptDriver::Options::Format::Csv;
            ScriptDriver driver(options);
            std::istringstream in(tank.toStdString());
            std::ostringstream out, err;
            QCOMPARE(driver.run(in, out, err), 0);
            QCOMPARE(csv, QString::fromStdString(out.str()));
        }
        const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // With the decimal comma the columns are separated by ";".
        const QStringList header = csvCells(lines[0], u';');
        const QStringList row = csvCells(lines[1], u';');
        QCOMPARE(row.size(), header.size());
        const QJsonObject dump = windowDump(f.core());
        const QJsonObject fields = dump.value(QStringLiteral("fields")).toObject();
        const QJsonObject sliders = dump.value(QStringLiteral("sliders")).toObject();
        QVERIFY(!fields.isEmpty() && !sliders.isEmpty());
        int compared = 0;
        for (qsizetype i = 0; i < header.size(); ++i) {
            if (fields.contains(header[i])) {
                QCOMPARE(row[i], fields.value(header[i]).toString());
                ++compared;
            } else if (sliders.contains(header[i])) {
                QCOMPARE(
                    row[i].toInt(),
                    sliders.value(header[i]).toObject().value(QStringLiteral("position")).toInt());
                ++compared;
            }
        }
        QCOMPARE(compared, fields.size() + sliders.size());
    }

    // A drop of files opens the first design file among them, by its extension in any case;
    // other files, and files that are not on this computer, are refused when they enter.
    void droppingFilesOnTheWindow_data() {
        QTest::addColumn<QStringList>("names"); // "http:" names a file on another computer
        QTest::addColumn<QString>("opened");    // empty when nothing opens
        QTest::newRow("a design") << QStringList{"tank.ud"} << "tank.ud";
        QTest::newRow("extension in capitals") << QStringList{"TANK.UD"} << "TANK.UD";
        QTest::newRow("the design among others")
            << QStringList{"notes.txt", "tank.ud"} << "tank.ud";
        QTest::newRow("no design") << QStringList{"notes.txt"} << "";
        QTest::newRow("a name only ending in ud") << QStringList{"crud"} << "";
        QTest::newRow("a design elsewhere") << QStringList{"http:tank.ud"} << "";
    }

    void droppingFilesOnTheWindow() {
        QFETCH(QStringList, names);
        QFETCH(QString, opened);
        FilesFixture f;
        QVERIFY(f.show());
        QVERIFY(f.window->acceptDrops());
        f.window->core().userSlide(*f.core().findSlider("tbReactor"), 7);
        const QJsonObject before = windowDump(f.core());
        QList<QUrl> urls;
        for (const QString& name : names)
            urls << (name.startsWith(QStringLiteral("http:"))
                         ? QUrl(QStringLiteral("http://example.org/") + name.mid(5))
                         : QUrl::fromLocalFile(f.write(name, tank)));
        QMimeData data;
        data.setUrls(urls);

        QDragEnterEvent enter(QPoint(20, 40), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        enter.ignore();
        QApplication::sendEvent(f.window.get(), &enter);
        QCOMPARE(enter.isAccepted(), !opened.isEmpty());
        QDropEvent drop(QPointF(20, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.ignore();
        QApplication::sendEvent(f.window.get(), &drop);
        QCOMPARE(drop.isAccepted(), !opened.isEmpty());

        QVERIFY(f.dialogs.errors.isEmpty());
        if (opened.isEmpty()) {
            QCOMPARE(f.window->designPath(), QString());
            QCOMPARE(windowDump(f.core()), before);
        } else {
            QCOMPARE(f.window->designPath(), QFileInfo(f.dir.filePath(opened)).absoluteFilePath());
            QCOMPARE(windowDump(f.core()), freshReplay(f.settings(), tank));
        }
    }

    void menus() {
        FilesFixture f;
        QMenuBar* bar = f.window->menuBar();
        QCOMPARE(bar->actions().size(), qsizetype(3));
        QCOMPARE(bar->actions()[0]->text(), QStringLiteral("&Файл"));
        QCOMPARE(bar->actions()[1]->text(), QStringLiteral("&Правка"));
        QCOMPARE(bar->actions()[2]->text(), QStringLiteral("&Вид"));
        const auto action = [&](const char* name) {
            auto* a = f.window->findChild<QAction*>(QLatin1StringView(name));
            if (!a)
                qFatal("no action %s", name);
            return a;
        };
        QCOMPARE(action("openDesign")->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(action("saveDesign")->shortcut(), QKeySequence(QKeySequence::Save));
        QCOMPARE(action("saveDesignAs")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QCOMPARE(action("copyAsTable")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
        QCOMPARE(action("quit")->shortcut(), QKeySequence(QKeySequence::Quit));
        QCOMPARE(action("newDesign")->shortcut(), QKeySequence(QKeySequence::New));
        QCOMPARE(action("undo")->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(action("redo")->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
        QVERIFY(bar->actions()[2]->menu()->actions().contains(f.window->chartsAction()));
        QVERIFY(action("languageRussian")->isChecked());
        QVERIFY(!action("languageEnglish")->isChecked());

        // Ctrl+S without a design asks for a file.
        QVERIFY(f.show());
        f.files.path = f.dir.filePath(QStringLiteral("keys.ud"));
        QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(f.window->designPath(), f.files.path);
    }
};

QTEST_MAIN(DesignFilesTest)
#include "design_files_test.moc"
