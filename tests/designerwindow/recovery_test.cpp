// The unsaved work against a crash: a killed window's work is offered once at the next
// start and comes back exactly (the unit, the coefficients the window held and its design
// file), a recovered window that is killed at once still leaves it, saved work is never
// offered while unsaved coefficients always are, a changed world.ini is told, a clean
// close leaves nothing, work that can't be read is told and left, and nothing is written
// beside world.ini.
#include "recoverychanges.h"
#include "windowtest.h"

#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace designer;
using namespace designer::test;

namespace {

QStringList work(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.state"), QStringLiteral("*.ud")}, QDir::Files,
                                  QDir::Name);
}

// Starts a window in a child process that runs steps (recovery_child.cpp), and kills it
// as soon as it has run them.
bool killAfter(const QString& folder, const QStringList& steps) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(RECOVERY_CHILD), QStringList{folder} + steps);
    if (!child.waitForReadyRead(20000) || child.readLine().trimmed() != "ready")
        return false;
    child.kill();
    return child.waitForFinished(5000) && child.exitStatus() == QProcess::CrashExit;
}

// The test's changes in a child window, killed once its autosave has written them.
bool killAfterAutosave(const QString& folder) {
    return killAfter(folder, {QStringLiteral("changes"), QStringLiteral("wait")});
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("can't write %s", qPrintable(path));
}

// The heavy tracked unit with its contract.
constexpr char contractLines[] = "require enerTotal >= 0\n"
                                 "require buildTime <= 1000\n"
                                 "select 4\n"
                                 "slide tbBodyMass 400\n"
                                 "slide tbSpeedCargo 281\n"
                                 "slide tbReactor 20\n"
                                 "slide tbGun 20\n";

// A window under settings (its own empty folder's world.ini when none) with the design at
// path opened: what it shows, and what it writes when it saves that design.
struct Opened {
    TFormDesigner::Snapshot state;
    QByteArray saved;
};
Opened openedUnder(const std::optional<QString>& settings, const QString& path) {
    WindowFixture w(120, settings);
    if (!w.window->openDesign(path))
        qFatal("the design %s did not open", qPrintable(path));
    const QString copy = w.dir.filePath(QStringLiteral("copy.ud"));
    if (!w.window->saveDesignTo(copy))
        qFatal("the design %s was not saved", qPrintable(path));
    return {w.core().snapshot(), readAll(copy)};
}

// The requirements of a design file's lines.
std::vector<Requirement> contractOf(const QStringList& lines) {
    std::vector<Requirement> contract;
    for (const QString& line : lines)
        contract.push_back(parseRequirement(line));
    return contract;
}

// What a window shows after the test's changes (or the hull's alone) under the built-in
// coefficients.
TFormDesigner::Snapshot changed(void (*changes)(WindowFixture&)) {
    WindowFixture expected;
    if (!expected.show())
        qFatal("the window did not show");
    changes(expected);
    return expected.core().snapshot();
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void aKilledWindowsWorkIsOfferedOnceAndRestored() {
        QTemporaryDir folder;
        QVERIFY(killAfterAutosave(folder.path()));
        QCOMPARE(work(folder.path()).size(), 2);

        // What the killed window showed.
        WindowFixture expected;
        QVERIFY(expected.show());
        makeChanges(expected);
        QVERIFY(expected.core().modified);

        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        QVERIFY(f.show());
        QVERIFY(f.window->offerRecovery());
        QCOMPARE(f.designBoxes.recoverAsked, QStringList{QString()});
        // Under the same world.ini: the plain question.
        QCOMPARE(f.designBoxes.worldChangedAsked, QList<bool>{false});
        // The unit and a coefficient were unsaved.
        QVERIFY((f.designBoxes.unsavedAsked == QList<UnsavedWork>{{true, true}}));
        QVERIFY(f.core().snapshot() == expected.core().snapshot());
        QCOMPARE(f.text("koeffGunPower"), expected.text("koeffGunPower"));
        QCOMPARE(f.slider("tbBodyMass")->value(), expected.slider("tbBodyMass")->value());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Проектирование юнитов*"));
        // One step: undo goes back to start-up.
        QCOMPARE(f.window->document().history().count(), 1);
        // Offered once: the killed window's files gone, this window's own in their place.
        const QString own = QFileInfo(f.window->document().autosave()->base()).fileName();
        for (const QString& name : work(folder.path()))
            QVERIFY2(name.startsWith(own), qPrintable(name));
        QVERIFY(!f.window->offerRecovery());
        QCOMPARE(f.designBoxes.recoverAsked.size(), 1);
        // Nothing beside world.ini.
        QVERIFY(work(f.dir.path()).isEmpty());
    }

    void declinedWorkGoesAndTheWindowStaysAsItStarted() {
        QTemporaryDir folder;
        QVERIFY(killAfterAutosave(folder.path()));
        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        QVERIFY(f.show());
        const TFormDesigner::Snapshot start = f.core().snapshot();
        f.designBoxes.recover = DesignFileDialogs::Recovery::Decline;
        QVERIFY(!f.window->offerRecovery());
        QCOMPARE(f.designBoxes.recoverAsked.size(), 1);
        QVERIFY(f.core().snapshot() == start);
        QVERIFY(work(folder.path()).isEmpty());
    }

    // Restore, then keep: the recovered window's own work is on disk before the killed
    // window's goes, so a second crash right after the recovery loses nothing.
    void aSecondCrashRightAfterTheRecoveryLosesNothing() {
        QTemporaryDir folder;
        QVERIFY(killAfterAutosave(folder.path()));
        QVERIFY(killAfter(folder.path(), {QStringLiteral("recover")}));
        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        QVERIFY(f.show());
        QVERIFY(f.window->offerRecovery());
        QVERIFY(f.core().snapshot() == changed(makeChanges));
    }

    // Under the recovered work lies the design as its file holds it: one undo goes back to
    // it, the clean state while the file is as the killed window left it, and a save there
    // writes the file's own unit with its requirements, never the unit start-up leaves; a
    // file changed since is no clean state, and under work whose file is gone or that had
    // none lies start-up. The requirements come back with the work (the state written
    // holds them) and the next save writes them, under the window's coefficients or the
    // file's; a world.ini whose only change is a body type's maximum speed is told, and
    // its coefficient taken.
    void oneUndoAfterTheRecoveryGoesBackToTheFile() {
        using Recovery = DesignFileDialogs::Recovery;
        enum class File { Unchanged, Changed, Gone, None };
        struct Case {
            const char* name;
            Recovery answer;
            bool trackSpeed; // world.ini changes [track] maxSpeed alone
            File file;
        };
        const Case cases[] = {
            {"the window's coefficients", Recovery::Restore, false, File::Unchanged},
            {"the file's coefficients", Recovery::TakeFileCoefficients, true, File::Unchanged},
            {"the window's coefficients, another world", Recovery::Restore, true, File::Unchanged},
            {"a file changed since", Recovery::Restore, false, File::Changed},
            {"a file gone since", Recovery::Restore, false, File::Gone},
            {"no file", Recovery::TakeFileCoefficients, false, File::None},
        };
        const QString added = QStringLiteral("bodyMaxVelocity >= 2");
        for (const Case& c : cases) {
            qInfo("%s", c.name);
            QTemporaryDir folder;
            QTemporaryDir designs;
            const QString lines = QDir(designs.path()).filePath(QStringLiteral("lines.ud"));
            writeAll(lines, contractLines);
            const QString design = QDir(designs.path()).filePath(QStringLiteral("тяжёлый.ud"));
            // The design file as the window writes it.
            writeAll(design, openedUnder(std::nullopt, lines).saved);
            QStringList steps = {QStringLiteral("require=") + added, QStringLiteral("changes"),
                                 QStringLiteral("wait")};
            QStringList contract = {added};
            if (c.file != File::None) {
                steps.prepend(QStringLiteral("open=") + design);
                contract = QStringList{QStringLiteral("enerTotal >= 0"),
                                       QStringLiteral("buildTime <= 1000"), added};
            }
            QVERIFY(killAfter(folder.path(), steps));
            if (c.file == File::Changed)
                writeAll(design, readAll(design) + "slide tbReactor 30\n");
            if (c.file == File::Gone)
                QVERIFY(QFile::remove(design));
            std::optional<QString> settings;
            QTemporaryDir world;
            if (c.trackSpeed) {
                settings = QDir(world.path()).filePath(QStringLiteral("world.ini"));
                writeAll(*settings, "[track]\nmaxSpeed=9\n");
            }
            // Before this test's window, which then keeps the keyboard.
            const bool onFile = c.file == File::Unchanged || c.file == File::Changed;
            const Opened base = onFile ? openedUnder(settings, design) : Opened{};
            WindowFixture start(120, settings);
            const TFormDesigner::Snapshot startUp = start.core().snapshot();

            // The state the killed window wrote holds the design's requirements.
            const QStringList states =
                QDir(folder.path()).entryList({QStringLiteral("*.state")}, QDir::Files);
            QCOMPARE(states.size(), 1);
            const std::optional<DecodedWork> written =
                decodeWork(readAll(QDir(folder.path()).filePath(states.front())), start.core());
            QVERIFY(written);
            QCOMPARE(written->requirements, contractOf(contract));

            WindowFixture f(120, settings, u',', nullptr, nullptr, folder.path());
            QVERIFY(f.show());
            f.designBoxes.recover = c.answer;
            // The window's coefficient typed differs from world.ini: saved all the same.
            f.designBoxes.saveInexact = true;
            QVERIFY(f.window->offerRecovery());
            QCOMPARE(f.designBoxes.worldChangedAsked, QList<bool>{c.trackSpeed});
            DesignDocument& document = f.window->document();
            QCOMPARE(document.requirements(), contractOf(contract));
            QVERIFY(document.isModified());
            if (c.file != File::None) {
                QCOMPARE(f.text("maxSpeed"),
                         c.trackSpeed && c.answer == Recovery::TakeFileCoefficients
                             ? QStringLiteral("9")
                             : QStringLiteral("15"));
            }

            QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier);
            const bool clean = c.file == File::Unchanged || c.file == File::None;
            QCOMPARE(document.isModified(), !clean);
            if (c.file == File::None) {
                QCOMPARE(f.window->windowTitle(), QStringLiteral("Проектирование юнитов"));
            } else {
                QVERIFY2(f.window->windowTitle().startsWith(QStringLiteral("тяжёлый.ud[*] — ")),
                         qPrintable(f.window->windowTitle()));
                QCOMPARE(f.window->isWindowModified(), !clean);
            }
            QVERIFY(f.core().snapshot() == (onFile ? base.state : startUp));
            QCOMPARE(document.requirements(),
                     onFile ? contractOf(contract.mid(0, 2)) : std::vector<Requirement>{});
            if (onFile) {
                QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
                QCOMPARE(readAll(design), base.saved);
                QVERIFY(!document.isModified());
            }

            // Forward again: the recovered work, with its requirements, which the save writes.
            QTest::keyClick(f.window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(document.isModified());
            QCOMPARE(document.requirements(), contractOf(contract));
            if (c.file != File::None) {
                QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
                const QByteArray saved = readAll(design);
                for (const QString& requirement : contract)
                    QVERIFY2(saved.contains((QStringLiteral("\nrequire ") + requirement).toUtf8()),
                             saved.constData());
                QVERIFY(!document.isModified());
            }
        }
    }

    // A save with nothing else unsaved removes the work at once: killed right after the
    // save, the window leaves nothing to offer.
    void savedWorkIsNotOffered() {
        QTemporaryDir folder;
        QTemporaryDir designs;
        const QString design = QDir(designs.path()).filePath(QStringLiteral("юнит.ud"));
        QVERIFY(killAfter(folder.path(), {QStringLiteral("hull"), QStringLiteral("wait"),
                                          QStringLiteral("save=") + design}));
        QVERIFY(QFile::exists(design));
        QVERIFY(work(folder.path()).isEmpty());
        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        QVERIFY(!f.window->offerRecovery());
        QVERIFY(f.designBoxes.recoverAsked.isEmpty());
    }

    // The coefficients belong to world.ini: after the design is saved, a coefficient typed
    // in the window is still unsaved, so the work stays, now under the design's file. It
    // comes back with that file in use: the title names it and Ctrl+S writes it.
    void unsavedCoefficientsOutliveTheDesignsSave() {
        QTemporaryDir folder;
        QTemporaryDir designs;
        const QString design = QDir(designs.path()).filePath(QStringLiteral("юнит.ud"));
        QVERIFY(
            killAfter(folder.path(), {QStringLiteral("changes"), QStringLiteral("wait"),
                                      QStringLiteral("save=") + design, QStringLiteral("wait")}));
        const QByteArray saved = [&] {
            QFile file(design);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(!saved.isEmpty());
        // Before this test's window, which then keeps the keyboard.
        const TFormDesigner::Snapshot expected = changed(makeChanges);

        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        QVERIFY(f.show());
        QVERIFY(f.window->offerRecovery());
        QCOMPARE(f.designBoxes.recoverAsked, QStringList{QStringLiteral("юнит.ud")});
        // The question is about the coefficients alone: the unit was saved.
        QVERIFY((f.designBoxes.unsavedAsked == QList<UnsavedWork>{{false, true}}));
        QVERIFY(f.core().snapshot() == expected);
        QVERIFY(f.core().modified);
        QCOMPARE(f.window->designPath(), QFileInfo(design).absoluteFilePath());
        QVERIFY(f.window->windowTitle().startsWith(QStringLiteral("юнит.ud[*] — ")));

        moveHull(f);
        // The coefficient still differs from world.ini: saved all the same.
        f.designBoxes.saveInexact = true;
        QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
        QFile file(design);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray rewritten = file.readAll();
        QVERIFY(rewritten != saved);
        QVERIFY(rewritten.contains(
            QStringLiteral("slide tbBodyMass %1").arg(f.slider("tbBodyMass")->value()).toUtf8()));
        QVERIFY(!f.window->document().isModified());
    }

    // world.ini changed between the crash and the next start: the question says so. The
    // window's coefficients come back unsaved, so that the close asks about them; or the
    // file's are taken and the unit is rebuilt under them, nothing of the world unsaved.
    void aChangedWorldIsToldAndItsCoefficientsChosen() {
        // A change of the unit that leaves the designer's mark of unsaved changes clear, so
        // that only the changed world can set it.
        WindowFixture expected;
        QVERIFY(expected.show());
        moveReactor(expected);
        QVERIFY(!expected.core().modified);
        const QString builtIn = expected.text("koeffGunRange");
        QVERIFY(builtIn != u"7");
        for (const auto answer : {DesignFileDialogs::Recovery::Restore,
                                  DesignFileDialogs::Recovery::TakeFileCoefficients}) {
            const bool window = answer == DesignFileDialogs::Recovery::Restore;
            QTemporaryDir folder;
            QVERIFY(killAfter(folder.path(), {QStringLiteral("reactor"), QStringLiteral("wait")}));
            QTemporaryDir world;
            const QString settings = QDir(world.path()).filePath(QStringLiteral("world.ini"));
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[main]\nkoeffGunRange=7\n");
            file.close();

            WindowFixture f(120, settings, u',', nullptr, nullptr, folder.path());
            QVERIFY(f.show());
            f.designBoxes.recover = answer;
            QVERIFY(f.window->offerRecovery());
            QCOMPARE(f.designBoxes.worldChangedAsked, QList<bool>{true});
            QCOMPARE(f.text("koeffGunRange"), window ? builtIn : QStringLiteral("7"));
            QCOMPARE(f.slider("tbReactor")->value(), expected.slider("tbReactor")->value());
            QCOMPARE(f.core().modified, window);
            QCOMPARE(f.window->document().coefficientsChanged(), window);
            if (window) {
                TFormDesigner::Snapshot unsaved = expected.core().snapshot();
                unsaved.modified = true;
                QVERIFY(f.core().snapshot() == unsaved);
            }
            QVERIFY(f.window->document().isModified());
            // The close asks about the coefficients only when they are the window's.
            QVERIFY(f.window->close());
            QCOMPARE(f.dialogs.questions, window ? 1 : 0);
        }
    }

    // The real question, in both languages: the world's change said in it, and a button
    // for each answer.
    void theQuestionOffersBothWorlds() {
        using Recovery = DesignFileDialogs::Recovery;
        const auto ask = [](int button, QString* text) {
            QTimer::singleShot(0, [button, text] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                *text = box->text() + u'\n' + box->informativeText();
                const QList<QAbstractButton*> buttons = box->buttons();
                for (QAbstractButton* b : buttons)
                    *text += u'\n' + b->text();
                if (button < buttons.size())
                    buttons[button]->click();
            });
            return DesignFileBoxes().askRecover(nullptr, QDateTime::currentDateTime(),
                                                QStringLiteral("юнит.ud"), {true, false}, true);
        };
        QString text;
        QCOMPARE(ask(0, &text), Recovery::Restore);
        QVERIFY2(text.contains(QStringLiteral("world.ini изменился после сбоя: восстановить "
                                              "коэффициенты окна или взять новые из файла?")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("«юнит.ud»")), qPrintable(text));
        QCOMPARE(ask(1, &text), Recovery::TakeFileCoefficients);
        QCOMPARE(ask(2, &text), Recovery::Decline);
        ScopedLanguage english(QStringLiteral("en"));
        QCOMPARE(ask(1, &text), Recovery::TakeFileCoefficients);
        QVERIFY2(text.contains(QStringLiteral("world.ini has changed since the crash")),
                 qPrintable(text));
        for (const QChar c : std::as_const(text))
            QVERIFY2(c.script() != QChar::Script_Cyrillic || text.contains(u"юнит"),
                     qPrintable(text));
    }

    // The real question tells what was unsaved: after a saved design with a coefficient
    // typed in the window, the coefficients of world.ini and not the design; both when both
    // were; in both languages.
    void theQuestionSaysWhatWasUnsaved() {
        struct Case {
            const char* name;
            UnsavedWork unsaved;
            QString fileName;
            QStringList says;
            QStringList saysNot;
        };
        const QString project = QStringLiteral("несохранённые изменения проекта");
        const QString world = QStringLiteral("не сохранённые в world.ini");
        const QList<Case> cases{
            {"the coefficients of a saved design",
             {false, true},
             QStringLiteral("юнит.ud"),
             {QStringLiteral("Восстановить несохранённые коэффициенты?"), world,
              QStringLiteral("Проект «юнит.ud» сохранён.")},
             {project, QStringLiteral("Восстановить несохранённый проект?")}},
            {"the coefficients of no design",
             {false, true},
             QString(),
             {QStringLiteral("Восстановить несохранённые коэффициенты?"), world},
             {QStringLiteral("проект")}},
            {"the unit",
             {true, false},
             QStringLiteral("юнит.ud"),
             {project},
             {QStringLiteral("world.ini")}},
            {"both",
             {true, true},
             QStringLiteral("юнит.ud"),
             {project, QStringLiteral("тоже не сохранены в world.ini")},
             {}},
        };
        const auto ask = [](const Case& c) {
            QString text;
            QTimer::singleShot(0, [&text] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                text = box->text() + u'\n' + box->informativeText();
                box->buttons().front()->click();
            });
            DesignFileBoxes().askRecover(nullptr, QDateTime::currentDateTime(), c.fileName,
                                         c.unsaved, false);
            return text;
        };
        for (const Case& c : cases) {
            const QString text = ask(c);
            for (const QString& part : c.says)
                QVERIFY2(text.contains(part), qPrintable(c.name + QStringLiteral(": ") + text));
            for (const QString& part : c.saysNot)
                QVERIFY2(!text.contains(part), qPrintable(c.name + QStringLiteral(": ") + text));
        }
        ScopedLanguage english(QStringLiteral("en"));
        const QString text = ask(cases.front());
        QVERIFY2(text.contains(QStringLiteral("world.ini")) &&
                     !text.contains(QStringLiteral("unsaved changes to the design")),
                 qPrintable(text));
        for (const QChar c : text)
            QVERIFY2(c.script() != QChar::Script_Cyrillic || text.contains(u"юнит"),
                     qPrintable(text));
    }

    // Work that can't be read is never restored: it is told, with where its files stay,
    // and left for the user; a folder where no work can be kept is told too.
    void whatCantBeReadOrKeptIsTold() {
        QTemporaryDir folder;
        QVERIFY(killAfterAutosave(folder.path()));
        const QStringList states =
            QDir(folder.path()).entryList({QStringLiteral("*.state")}, QDir::Files);
        QCOMPARE(states.size(), 1);
        const QString state = QDir(folder.path()).filePath(states.front());
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() - 1));
        file.close();

        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        QVERIFY(f.show());
        const TFormDesigner::Snapshot start = f.core().snapshot();
        QVERIFY(!f.window->offerRecovery());
        QVERIFY(f.designBoxes.recoverAsked.isEmpty());
        QVERIFY(f.core().snapshot() == start);
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY2(f.dialogs.errors.front().contains(QDir::toNativeSeparators(folder.path())),
                 qPrintable(f.dialogs.errors.front()));
        QVERIFY(QFile::exists(state + QStringLiteral(".damaged")));
        // Told once.
        QVERIFY(!f.window->offerRecovery());
        QCOMPARE(f.dialogs.errors.size(), 1);

        // The state folder would be a file's child: nothing can be kept there.
        const QString blocked = QDir(folder.path()).filePath(QStringLiteral("blocked"));
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        WindowFixture g(120, std::nullopt, u',', nullptr, nullptr, blocked + QStringLiteral("/x"));
        QVERIFY(!g.window->document().autosave()->active());
        QVERIFY(!g.window->offerRecovery());
        QCOMPARE(g.dialogs.errors.size(), 1);
        QVERIFY2(g.dialogs.errors.front().contains(QStringLiteral("недоступна для записи")),
                 qPrintable(g.dialogs.errors.front()));
    }

    // The window's own work: written while unsaved, removed when undone back to the saved
    // state, removed at a clean close; a running window's work is never offered to another.
    void aCleanCloseLeavesNothing() {
        QTemporaryDir folder;
        auto f = std::make_unique<WindowFixture>(120, std::nullopt, u',', nullptr, nullptr,
                                                 folder.path());
        QVERIFY(f->show());
        makeChanges(*f);
        Autosave* autosave = f->window->document().autosave();
        autosave->writeNow();
        QCOMPARE(work(folder.path()).size(), 2);
        WindowFixture other(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        QVERIFY(!other.window->offerRecovery());
        QVERIFY(other.designBoxes.recoverAsked.isEmpty());

        // Back to start-up, and the coefficient too: nothing is unsaved.
        while (f->window->document().history().canUndo())
            f->window->document().history().undo();
        autosave->writeNow();
        QVERIFY(work(folder.path()).isEmpty());

        f->window->document().history().redo();
        autosave->writeNow();
        QCOMPARE(work(folder.path()).size(), 2);
        QVERIFY(f->window->close());
        f.reset();
        QVERIFY(work(folder.path()).isEmpty());
    }

    // Work that can't be kept is told once, at the right of the menus, and tried again
    // without a change of the unit until it is kept, which is told too; not even the
    // superuser can write into a folder that is a regular file.
    void aFailingAutosaveIsToldOnceAndItsRepairToo() {
        QTemporaryDir top;
        const QString folder = QDir(top.path()).filePath(QStringLiteral("work"));
        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder);
        QVERIFY(f.show());
        Autosave* autosave = f.window->document().autosave();
        QLabel* note = f.window->autosaveNote();
        QVERIFY(!note->isVisible());
        QSignalSpy told(autosave, &Autosave::failingChanged);
        const QString away = QDir(top.path()).filePath(QStringLiteral("away"));
        QVERIFY(QDir().rename(folder, away));
        writeAll(folder, "no folder");

        // Told by the timer's write, and once however often it is tried again.
        moveHull(f);
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 10000);
        QCOMPARE(told.size(), 1);
        QVERIFY2(note->text().startsWith(QStringLiteral("Работа не сохраняется на случай сбоя: ")),
                 qPrintable(note->text()));
        QVERIFY2(note->toolTip().contains(QDir::toNativeSeparators(folder)),
                 qPrintable(note->toolTip()));
        moveReactor(f);
        QVERIFY(!autosave->writeNow());
        // Longer than the autosave's delay: the timer has tried the change again, failed,
        // and is to try once more.
        QTest::qWait(2500);
        QVERIFY(autosave->pending());
        QCOMPARE(told.size(), 1);
        {
            ScopedLanguage english(QStringLiteral("en"));
            QVERIFY2(note->text().startsWith(QStringLiteral("Work is not kept against a crash: ")),
                     qPrintable(note->text()));
        }
        // Beside the menus, within the window.
        const QMenuBar* menus = f.window->menuBar();
        QVERIFY(note->geometry().left() > menus->actionGeometry(menus->actions().last()).right());
        QVERIFY(note->geometry().right() < menus->width());

        // Repaired: the next try keeps the work, with no change of the unit, and says so.
        const TFormDesigner::Snapshot unsaved = f.core().snapshot();
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(away, folder));
        QTRY_VERIFY_WITH_TIMEOUT(told.size() == 2, 10000);
        QVERIFY(!autosave->failure());
        const std::optional<DecodedWork> kept =
            decodeWork(readAll(autosave->base() + QStringLiteral(".state")), f.core());
        QVERIFY(kept);
        QVERIFY(kept->state == unsaved);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Работа снова сохраняется на случай сбоя"));
        QVERIFY(!autosave->pending());
    }

    // A window that is gone without leaving work leaves no lock for long: the next window
    // removes it; the lock of a window that runs stays.
    void locksOfWindowsThatAreGoneAreRemoved() {
        QTemporaryDir folder;
        QVERIFY(killAfterAutosave(folder.path()));
        for (const QString& name : work(folder.path()))
            QVERIFY(QFile::remove(QDir(folder.path()).filePath(name)));
        const QStringList locks = {QStringLiteral("*.lock")};
        QCOMPARE(QDir(folder.path()).entryList(locks, QDir::Files).size(), 1);
        WindowFixture f(120, std::nullopt, u',', nullptr, nullptr, folder.path());
        const QStringList left = QDir(folder.path()).entryList(locks, QDir::Files);
        QCOMPARE(left.size(), 1);
        QVERIFY(f.window->document().autosave()->base().endsWith(left.front().chopped(5)));
    }
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
