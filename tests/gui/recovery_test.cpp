// The unsaved work against a crash: a killed window's work is offered once at the next
// start and comes back exactly (the unit and the coefficients the window held), a clean
// close leaves nothing, and nothing is written beside world.ini.
#include "recoverychanges.h"
#include "windowtest.h"

#include <QDir>
#include <QProcess>

using namespace designer;
using namespace designer::test;

namespace {

QStringList work(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.state"), QStringLiteral("*.ud")}, QDir::Files,
                                  QDir::Name);
}

// Starts a window in a child process that makes the changes, and kills it once its
// autosave has written them.
bool killAfterAutosave(const QString& folder) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(RECOVERY_CHILD), {folder});
    if (!child.waitForReadyRead(20000) || child.readLine().trimmed() != "saved")
        return false;
    child.kill();
    return child.waitForFinished(5000) && child.exitStatus() == QProcess::CrashExit;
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
        QVERIFY(f.core().snapshot() == expected.core().snapshot());
        QCOMPARE(f.text("koeffGunPower"), expected.text("koeffGunPower"));
        QCOMPARE(f.slider("tbBodyMass")->value(), expected.slider("tbBodyMass")->value());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Проектирование юнитов*"));
        // One step: undo goes back to start-up.
        QCOMPARE(f.window->document().history().count(), 1);
        // Offered once.
        QVERIFY(work(folder.path()).isEmpty());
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
        f.designBoxes.recover = false;
        QVERIFY(!f.window->offerRecovery());
        QCOMPARE(f.designBoxes.recoverAsked.size(), 1);
        QVERIFY(f.core().snapshot() == start);
        QVERIFY(work(folder.path()).isEmpty());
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
