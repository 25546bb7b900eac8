// The window as a document editor: undo and redo of the user's steps (the window looks as it
// did before the step), typing and key runs as one step, the title's mark of an unsaved
// design, the question about a design never saved, and a new design.
#include "document/recentdesigns.h"
#include "windowtest.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QUndoView>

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
        options.recentFile = f.dir.filePath(QStringLiteral("recent.ini"));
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

    // Designs opened or saved are listed newest first, ten at most; one whose file is gone
    // leaves the list with a note when it is picked.
    void recentDesigns() {
        HistoryFixture f;
        QVERIFY(f.show());
        QStringList paths;
        for (int i = 0; i < 12; ++i) {
            const QString path = f.dir.filePath(QStringLiteral("unit%1.ud").arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("slide tbReactor %1\ndump\n").arg(i).toUtf8());
            file.close();
            QVERIFY(f.window->openDesign(path));
            paths.prepend(QFileInfo(path).absoluteFilePath());
        }
        auto* menu = f.window->findChild<QMenu*>(QStringLiteral("recentDesigns"));
        QVERIFY(menu);
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QCOMPARE(menu->actions().size(), 10);
        QCOMPARE(menu->actions()[0]->text(), QStringLiteral("&1 unit11.ud"));
        QCOMPARE(menu->actions()[9]->text(), QStringLiteral("&0 unit2.ud"));
        // Kept between runs: a new window lists the same.
        RecentDesigns kept(f.dir.filePath(QStringLiteral("recent.ini")));
        QCOMPARE(kept.paths(), paths.mid(0, 10));

        QVERIFY(QFile::remove(paths[3]));
        QVERIFY(!f.window->openRecent(paths[3]));
        QCOMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(f.dialogs.errors[0].contains(QStringLiteral("убран из недавних")));
        QVERIFY(!kept.paths().contains(paths[3]));
        QVERIFY(f.window->openRecent(paths[5]));
        QCOMPARE(f.window->designPath(), paths[5]);
        QCOMPARE(kept.paths().front(), paths[5]);
    }

    // Вид → История lists the steps; choosing one goes back to it.
    void historyWindow() {
        HistoryFixture f;
        QVERIFY(f.show());
        QSlider* reactor = f.slider("tbReactor");
        reactor->setFocus();
        QTest::keyClick(reactor, Qt::Key_Right);
        f.slider("tbRadar")->setFocus();
        QTest::keyClick(f.slider("tbRadar"), Qt::Key_Right);
        f.action("history")->trigger();
        auto* view = f.window->findChild<QUndoView*>();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QCOMPARE(view->model()->rowCount(), 3); // the start and two steps
        view->setCurrentIndex(view->model()->index(0, 0));
        QCOMPARE(reactor->value(), 0);
        QCOMPARE(f.slider("tbRadar")->value(), 0);
    }

    // The steps already made follow a switch of language: the undo and redo texts and the
    // list of steps read in the new language, each part of a step's name (an opened design,
    // a control, the body types a step went between), and in the old one after switching
    // back.
    void stepsFollowTheLanguage() {
        HistoryFixture f;
        QVERIFY(f.show());
        const QString path = f.dir.filePath(QStringLiteral("scout.ud"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("slide tbReactor 2\ndump\n");
        }
        QVERIFY(f.window->openDesign(path));
        QSlider* hull = f.slider("tbBodyMass");
        hull->setFocus();
        QTest::keyClick(hull, Qt::Key_Left);
        auto* selector = f.widget<QComboBox>("cbBody");
        emit selector->activated(4);
        f.window->document().history().undo();
        f.action("history")->trigger();
        auto* view = f.window->findChild<QUndoView*>();
        QVERIFY(view);
        const auto listed = [view] {
            QStringList rows;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                rows << view->model()->index(row, 0).data().toString();
            return rows;
        };
        const QStringList russian{"<начало>", "открытие проекта scout.ud",
                                  "Корпус — масса, ползунок: 180 → 179",
                                  "Тип кузова: Колесный → Траковый"};
        QCOMPARE(listed(), russian);
        QCOMPARE(f.action("undo")->text(),
                 QStringLiteral("&Отменить: Корпус — масса, ползунок: 180 → 179"));
        QCOMPARE(f.action("redo")->text(),
                 QStringLiteral("&Повторить: Тип кузова: Колесный → Траковый"));

        {
            ScopedLanguage english(QStringLiteral("en"));
            QCOMPARE(listed(), (QStringList{"<start>", "opening the design scout.ud",
                                            "Hull — mass, slider: 180 → 179",
                                            "Body type: Wheeled → Tracked"}));
            QCOMPARE(f.action("undo")->text(),
                     QStringLiteral("&Undo: Hull — mass, slider: 180 → 179"));
            QCOMPARE(f.action("redo")->text(),
                     QStringLiteral("&Redo: Body type: Wheeled → Tracked"));
        }
        QCOMPARE(listed(), russian);
        QCOMPARE(f.action("redo")->text(),
                 QStringLiteral("&Повторить: Тип кузова: Колесный → Траковый"));
    }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
