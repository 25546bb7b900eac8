// The error box and the save question, and closing the window with and without saving.
#include "windowtest.h"

#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace designer;
using namespace designer::test;

// Checks the message boxes twice over: first as objects built by makeErrorBox and makeSaveQuestion
// and inspected, then as modal calls through MessageBoxes, answered by a timer callback that runs
// inside the box's own event loop. The window tests then replace the real boxes with the fixture's
// dialogs object, which supplies a preset answer and records questions and errors, so close() runs
// without anyone at the screen. Functions ending in _data supply the rows for the test of the same
// name.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the rule: take what follows the last slash, cut it at its first dot, keep the
    // first character's case and lower the rest. So "/a.b/UD.v2.bin" gives "UD" and then "Ud", the
    // dot in the directory name having no effect, while ".hidden" leaves an empty title.
    void applicationTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/unit-designer"
                               << "unit-designer";
        QTest::newRow("extension") << "/opt/x/Unit-Designer.exe"
                                   << "Unit-designer";
        QTest::newRow("from the first dot") << "/a.b/UD.v2.bin"
                                            << "Ud";
        QTest::newRow("first letter kept") << "ab/XYZ"
                                           << "Xyz";
        QTest::newRow("Cyrillic") << "/x/ПРОЕКТ.exe"
                                  << "Проект";
        QTest::newRow("dot first") << "/x/.hidden"
                                   << "";
    }

    void applicationTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(designer::applicationTitle(path), title);
    }

    void errorBox() {
        const auto box = makeErrorBox(nullptr, QStringLiteral("Floating point overflow."));
        QCOMPARE(box->windowTitle(),
                 designer::applicationTitle(QCoreApplication::applicationFilePath()));
        // The literal ties this test to the name of its executable; renaming the test target
        // breaks this check and the one in errorBoxRunsModally.
        QCOMPARE(box->windowTitle(), QStringLiteral("window_dialogs_tests"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->text(), QStringLiteral("Floating point overflow."));
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->buttons().size(), qsizetype(1));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    void errorBoxRunsModally() {
        QString shown;
        // Must be queued before showError, which blocks until the box is closed; the zero timer
        // fires once the box's event loop is running.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Title and text are copied while the box is still open, because the Return key below
            // ends it.
            shown = box->windowTitle() + u'|' + box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        MessageBoxes().showError(nullptr, QStringLiteral("Floating point division by zero."));
        QCOMPARE(shown, QStringLiteral("window_dialogs_tests|Floating point division by zero."));
    }

    void saveQuestion() {
        const auto box = makeSaveQuestion(nullptr);
        QCOMPARE(box->windowTitle(), QStringLiteral("Confirm"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->text(), QStringLiteral("Сохранить изменения?"));
        QCOMPARE(box->buttons().size(), qsizetype(2));
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("&Yes"));
        QCOMPARE(box->escapeButton()->text(), QStringLiteral("&No"));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        // Centred on the screen, also when its parent stands elsewhere.
        QWidget parent;
        parent.setGeometry(10, 10, 200, 100);
        parent.show();
        const auto child = makeSaveQuestion(&parent);
        child->show();
        // The frame's position is reliable only once the window system has shown the box.
        QVERIFY(QTest::qWaitForWindowExposed(child.get()));
        const QPoint offset =
            child->frameGeometry().center() - child->screen()->geometry().center();
        // Allows for rounding of about a pixel on each axis. A box centred on the parent, whose
        // middle is near (110, 60), would miss by far more on an ordinary screen.
        QVERIFY(offset.manhattanLength() <= 2);
    }

    void answeringTheQuestion_data() {
        QTest::addColumn<int>("how"); // 0 Enter, 1 Escape, 2 the title bar's close
        QTest::addColumn<bool>("save");
        QTest::newRow("Enter picks Yes") << 0 << true;
        QTest::newRow("Escape picks No") << 1 << false;
        QTest::newRow("closing by the title bar") << 2 << false;
    }

    void answeringTheQuestion() {
        QFETCH(int, how);
        QFETCH(bool, save);
        QTimer::singleShot(0, [how] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            switch (how) {
            case 0:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case 1:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case 2:
                // Sends a close event rather than a key; QMessageBox then reports its escape
                // button, which is No, hence false.
                box->close();
                break;
            }
        });
        MessageBoxes boxes;
        QCOMPARE(boxes.askSave(nullptr), save);
    }

    void closing_data() {
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("saved");
        // The answer is Yes here on purpose: if the question were wrongly asked, the count would
        // be 1 and world.ini would appear.
        QTest::newRow("nothing changed: no question") << false << true << 0 << false;
        QTest::newRow("changed, No") << true << false << 1 << false;
        QTest::newRow("changed, Yes") << true << true << 1 << true;
    }

    void closing() {
        QFETCH(bool, change);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(bool, saved);
        WindowFixture f;
        QVERIFY(f.show());
        if (change) {
            f.edit("koeffReactorEnergy")->setFocus();
            QTest::keyClicks(f.edit("koeffReactorEnergy"), QStringLiteral("5"));
        }
        // Has to be set before close(), which asks and takes the answer before it returns.
        f.dialogs.answer = answer;
        QVERIFY(f.window->close());
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.dialogs.questions, questions);
        // Also shows that merely opening the window, or answering No, leaves no world.ini behind.
        QCOMPARE(QFile::exists(f.dir.filePath(QStringLiteral("world.ini"))), saved);
        QVERIFY(f.dialogs.errors.isEmpty());
    }

    void failedSaveKeepsTheWindowOpen() {
        QTemporaryDir dir;
        // The "missing" directory is never created, so the write to this path fails.
        const QString path = dir.filePath(QStringLiteral("missing/world.ini"));
        WindowFixture f(120, path);
        QVERIFY(f.show());
        f.edit("koeffReactorEnergy")->setFocus();
        QTest::keyClicks(f.edit("koeffReactorEnergy"), QStringLiteral("5"));
        f.dialogs.answer = true;
        // close() returns false when the window refuses the close event, here because the save
        // failed after a Yes.
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("Unable to write to %1.").arg(path)});
        // Closing again asks again; No ends it.
        f.dialogs.answer = false;
        QVERIFY(f.window->close());
        // The failed save left the change pending, so the second close() raises the count from 1
        // to 2.
        QCOMPARE(f.dialogs.questions, 2);
        QVERIFY(!f.window->isVisible());
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
