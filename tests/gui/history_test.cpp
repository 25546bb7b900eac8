// The window as a document editor: undo and redo of the user's steps (the window looks as it
// did before the step), typing and key runs as one step, the title's mark of an unsaved
// design, the question about a design never saved, and a new design.
#include "windowtest.h"

#include <QMenuBar>

using namespace designer;
using namespace designer::test;

namespace {

struct HistoryFixture : WindowFixture {
    QImage picture() { return window->grab().toImage(); }
    QAction* action(const char* name) const {
        auto* a = window->findChild<QAction*>(QLatin1StringView(name));
        if (!a)
            qFatal("no action %s", name);
        return a;
    }
};

const QString caption = QStringLiteral("Проектирование юнитов");

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // A run of arrow keys on one slider is one step; Ctrl+Z shows the window exactly as it
    // was, and Ctrl+Y brings the step back.
    void keysOnASliderAreOneStep() {
        HistoryFixture f;
        QVERIFY(f.show());
        const QImage before = f.picture();
        const TFormDesigner::Snapshot start = f.core().snapshot();
        QCOMPARE(f.window->windowTitle(), caption);
        QSlider* hull = f.slider("tbBodyMass");
        hull->setFocus();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(hull, Qt::Key_Left);
        const TFormDesigner::Snapshot moved = f.core().snapshot();
        QCOMPARE(f.window->document().history().count(), 1);
        QCOMPARE(f.window->windowTitle(), caption + u'*');
        QCOMPARE(f.action("undo")->text(),
                 QStringLiteral("&Отменить: Корпус — масса, ползунок: 180 → 175"));

        QTest::keySequence(f.window.get(), QKeySequence::Undo);
        QVERIFY(f.core().snapshot() == start);
        QCOMPARE(hull->value(), 180);
        QCOMPARE(f.picture(), before);
        QCOMPARE(f.window->windowTitle(), caption);
        QTest::keyClick(f.window.get(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(f.core().snapshot() == moved);
        QCOMPARE(f.text("massBody"), QStringLiteral("175"));
        QVERIFY(f.dialogs.errors.isEmpty());
    }

    // The characters typed into one field are one step, also when Ctrl+Z is pressed in the
    // field itself; an error state comes back without its box.
    void typingIsOneStep() {
        HistoryFixture f;
        QVERIFY(f.show());
        QLineEdit* power = f.edit("koeffGunPower");
        const QString start = power->text();
        power->setFocus();
        QTest::keyClick(power, Qt::Key_End);
        QTest::keyClicks(power, QStringLiteral("5x"));
        QCOMPARE(f.dialogs.errors.size(), 1);
        QCOMPARE(f.window->document().history().count(), 1);
        QTest::keySequence(power, QKeySequence::Undo);
        QCOMPARE(power->text(), start);
        QCOMPARE(f.core().koeffGunPower.text(), start);
        QTest::keySequence(power, QKeySequence::Redo);
        QCOMPARE(power->text(), start + QStringLiteral("5x"));
        QCOMPARE(f.dialogs.errors.size(), 1);
    }

    // A unit never saved is a document too: closing asks "Сохранить проект?" (no file name),
    // and Yes goes to Save As.
    void aDesignNeverSavedIsAskedAbout() {
        RecordingFileDialogs files;
        HistoryFixture f;
        f.window.reset();
        DesignerWindowOptions options;
        options.dialogs = &f.dialogs;
        options.fileDialogs = &files;
        options.settingsPath = f.dir.filePath(QStringLiteral("world.ini"));
        options.dpi = 120;
        f.window = std::make_unique<DesignerWindow>(options);
        QVERIFY(f.show());
        // Nothing changed: nothing asked.
        files.answer = DesignFileDialogs::Answer::Cancel;
        f.core().userSlide(f.core().tbReactor, 3); // not a user action of the window
        f.core().userSlide(f.core().tbReactor, 0);
        QVERIFY(!f.window->document().isModified());

        f.slider("tbReactor")->setFocus();
        QTest::keyClick(f.slider("tbReactor"), Qt::Key_Right);
        QVERIFY(!f.window->close());
        QCOMPARE(files.asked, QStringList{QString()});
        files.answer = DesignFileDialogs::Answer::Save;
        files.path = f.dir.filePath(QStringLiteral("unit.ud"));
        QVERIFY(f.window->close());
        QVERIFY(QFile::exists(files.path));
    }

    // New: the state start-up leaves under the coefficients the window holds; they stay
    // unsaved, so the close question about world.ini still comes.
    void aNewDesignKeepsTheCoefficients() {
        HistoryFixture f;
        QVERIFY(f.show());
        QLineEdit* reactor = f.edit("koeffReactorEnergy");
        reactor->setFocus();
        reactor->selectAll();
        QTest::keyClicks(reactor, QStringLiteral("30"));
        f.slider("tbReactor")->setFocus();
        QTest::keyClick(f.slider("tbReactor"), Qt::Key_Right);
        QCOMPARE(f.text("enerReactor"), QStringLiteral("30"));

        QVERIFY(f.window->newDesign()); // the fixture's answer: don't save the design
        QCOMPARE(f.designBoxes.asked, QStringList{QString()});
        QCOMPARE(f.slider("tbReactor")->value(), 0);
        QCOMPARE(f.text("koeffReactorEnergy"), QStringLiteral("30"));
        QCOMPARE(f.text("massBody"), QStringLiteral("180"));
        QVERIFY(f.core().modified);
        QVERIFY(!f.window->document().isModified());
        QCOMPARE(f.window->windowTitle(), caption);
        // One step back is the unit before New.
        f.window->document().history().undo();
        QCOMPARE(f.slider("tbReactor")->value(), 1);
    }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
