// The error box and the save question, and closing the window with and without saving.
#include "windowtest.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace designer;
using namespace designer::test;

namespace {

// How a test answers a box: a click on one of its buttons, a key, or the title bar's close.
enum class Answer { Accept, Yes, No, Cancel, Enter, Escape, Close };

// Answers the modal box that opens next as the user would, once the event loop runs, and
// keeps what the box showed: its text, icon and default and Escape buttons.
struct BoxAnswer {
    // Construct this before the call that opens the box, and keep it alive until that call
    // returns. The call blocks in the box's own event loop, and the zero timer fires there,
    // writing through the captured this into the fields below.
    explicit BoxAnswer(Answer how) {
        QTimer::singleShot(0, [this, how] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Without a modal message box nothing is clicked and the fields keep their initial
            // values, so a later comparison of title or text fails instead of a null pointer being
            // used.
            if (!box)
                return;
            // The box is read before it is answered: the answer ends the modal loop, and the code
            // that opened the box may then destroy it.
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            // A box may have no default or Escape button; that shows up as an empty string.
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
            // A button with its own wording has no StandardButton value to look it up by, so it is
            // found by its role. A Yes button has YesRole and doesn't match, which is why
            // Answer::Accept may be used only on a box that has an AcceptRole button.
            QAbstractButton* accept = nullptr;
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QMessageBox::AcceptRole)
                    accept = button;
            switch (how) {
            case Answer::Accept:
                accept->click();
                break;
            case Answer::Yes:
                box->button(QMessageBox::Yes)->click();
                break;
            case Answer::No:
                box->button(QMessageBox::No)->click();
                break;
            case Answer::Cancel:
                box->button(QMessageBox::Cancel)->click();
                break;
            case Answer::Enter:
                // The key goes to the box itself, which passes Return on to its default button;
                // this way the test checks which button is the default.
                QTest::keyClick(box, Qt::Key_Return);
                break;
            case Answer::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Answer::Close:
                // QMessageBox treats closing as a press of its Escape button, so this should give
                // the same result as Answer::Escape.
                box->close();
                break;
            }
        });
    }
    QString text;
    QString title;
    // Differs from the icons that the tests expect, so a box that was not met can't pass for one
    // with the right icon.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    QString escapeButton;
};

} // namespace

// Lets QVariant carry the enum, which addColumn and QFETCH need. It has to stand at global scope
// and before the first test that uses the type as a column.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(designer::DesignFileDialogs::Answer)

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void applicationTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // The first letter keeps its case and only the rest goes to lower case, so this name
        // doesn't gain a capital.
        QTest::newRow("plain") << "/usr/bin/unit-designer"
                               << "unit-designer";
        QTest::newRow("extension") << "/opt/x/Unit-Designer.exe"
                                   << "Unit-designer";
        // The folder goes first, so the dot in "a.b" doesn't count; "UD.v2.bin" is then cut at its
        // first dot, not its last, and "UD" becomes "Ud".
        QTest::newRow("from the first dot") << "/a.b/UD.v2.bin"
                                            << "Ud";
        QTest::newRow("first letter kept") << "ab/XYZ"
                                           << "Xyz";
        // Lowering the case has to work beyond ASCII.
        QTest::newRow("Cyrillic") << "/x/ПРОЕКТ.exe"
                                  << "Проект";
        // Nothing stands before the first dot, so the title is empty; keeping the first letter
        // must cope with having no letter.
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
        // The literal is the name of this test's executable, so renaming the test target changes
        // the title here and in the other tests that compare it.
        QCOMPARE(box->windowTitle(), QStringLiteral("window_dialogs_tests"));
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->text(), QStringLiteral("Floating point overflow."));
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        // standardButtons() doesn't report buttons added with their own text; the count rules
        // those out.
        QCOMPARE(box->buttons().size(), qsizetype(1));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    void errorBoxRunsModally() {
        QString shown;
        // Set up before showError, which doesn't return until the box is answered. A QVERIFY that
        // fails in the lambda leaves only the lambda, not the test.
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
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
        // The labels expected here are English beside a Russian question, unlike the design
        // question below, whose default button is "&Да".
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("&Yes"));
        QCOMPARE(box->escapeButton()->text(), QStringLiteral("&No"));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        // Centred on the screen, also when its parent stands elsewhere.
        QWidget parent;
        // The parent's centre is near (110, 60), so a box centred on its parent instead of the
        // screen would land well away from the expected point.
        parent.setGeometry(10, 10, 200, 100);
        parent.show();
        const auto child = makeSaveQuestion(&parent);
        child->show();
        // The frame's geometry is dependable only once the window system has shown the window.
        QVERIFY(QTest::qWaitForWindowExposed(child.get()));
        const QPoint offset =
            child->frameGeometry().center() - child->screen()->geometry().center();
        // Integer centres round, so a small error is allowed. The limit is on the sum of both
        // axes: 1 and 1 passes, 2 and 1 doesn't.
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
        // The prepared answer is Yes although no question is due, so a save made without a change
        // would leave a file and fail the row.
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
            // Typed keys make the line edit emit textEdited as a user's would; setText alone
            // doesn't emit it.
            f.edit("koeffReactorEnergy")->setFocus();
            QTest::keyClicks(f.edit("koeffReactorEnergy"), QStringLiteral("5"));
        }
        f.dialogs.answer = answer;
        // close() tells whether the window accepted the close; both answers let it go, and only
        // the saved file differs.
        QVERIFY(f.window->close());
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.dialogs.questions, questions);
        // The fixture's folder starts without a world.ini, so the file's existence alone shows
        // whether closing saved.
        QCOMPARE(QFile::exists(f.dir.filePath(QStringLiteral("world.ini"))), saved);
        QVERIFY(f.dialogs.errors.isEmpty());
    }

    // The question before a changed design is closed: Yes saves, No discards, Cancel keeps
    // the design; Enter is Yes, Escape and the title bar's close are Cancel.
    void designQuestion_data() {
        // Two enums share a name: the unqualified Answer is what the user does to the box, the
        // qualified one is what the question returns.
        QTest::addColumn<Answer>("how");
        QTest::addColumn<DesignFileDialogs::Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes << DesignFileDialogs::Answer::Save;
        QTest::newRow("No") << Answer::No << DesignFileDialogs::Answer::Discard;
        QTest::newRow("Cancel") << Answer::Cancel << DesignFileDialogs::Answer::Cancel;
        QTest::newRow("Enter") << Answer::Enter << DesignFileDialogs::Answer::Save;
        QTest::newRow("Escape") << Answer::Escape << DesignFileDialogs::Answer::Cancel;
        QTest::newRow("title bar") << Answer::Close << DesignFileDialogs::Answer::Cancel;
    }

    void designQuestion() {
        QFETCH(Answer, how);
        QFETCH(DesignFileDialogs::Answer, answer);
        const BoxAnswer shown(how);
        QCOMPARE(DesignFileBoxes().askSaveDesign(nullptr, QStringLiteral("tank.ud")), answer);
        QCOMPARE(shown.title, QStringLiteral("window_dialogs_tests"));
        QCOMPARE(shown.text, QStringLiteral("Сохранить изменения в проекте «tank.ud»?"));
        QCOMPARE(shown.icon, QMessageBox::Question);
        // Qt's own buttons speak the window's language.
        QCOMPARE(shown.defaultButton, QStringLiteral("&Да"));
        QCOMPARE(shown.escapeButton, QStringLiteral("Отмена"));
    }

    // The two warnings before a design is saved inexactly and before coefficients changed
    // in the window are dropped by an open: only their own button goes on; Cancel is the
    // default button and Escape cancels, so neither Enter nor Escape loses anything.
    void confirmations_data() {
        QTest::addColumn<bool>("discardQuestion"); // else the inexact save
        QTest::addColumn<Answer>("how");
        QTest::addColumn<bool>("goOn");
        // Five ways of answering for each of the two boxes; only the box's own button expects
        // true.
        for (const bool discard : {false, true}) {
            const char* box = discard ? "coefficients" : "inexact";
            QTest::addRow("%s: its button", box) << discard << Answer::Accept << true;
            QTest::addRow("%s: Cancel", box) << discard << Answer::Cancel << false;
            QTest::addRow("%s: Enter", box) << discard << Answer::Enter << false;
            QTest::addRow("%s: Escape", box) << discard << Answer::Escape << false;
            QTest::addRow("%s: title bar", box) << discard << Answer::Close << false;
        }
    }

    void confirmations() {
        QFETCH(bool, discardQuestion);
        QFETCH(Answer, how);
        QFETCH(bool, goOn);
        const BoxAnswer shown(how);
        DesignFileBoxes boxes;
        const bool result =
            discardQuestion
                ? boxes.confirmDiscardCoefficients(nullptr)
                : boxes.confirmInexact(nullptr, {QStringLiteral("a"), QStringLiteral("b")});
        QCOMPARE(result, goOn);
        QCOMPARE(shown.title, QStringLiteral("window_dialogs_tests"));
        QCOMPARE(shown.defaultButton, QStringLiteral("Отмена"));
        // A fragment found in just one of the two expected texts shows that the right box opened,
        // without fixing its whole wording.
        QVERIFY2(shown.text.contains(discardQuestion ? QStringLiteral("world.ini")
                                                     : QStringLiteral("не всё так")),
                 qPrintable(shown.text));
    }

    void failedSaveKeepsTheWindowOpen() {
        QTemporaryDir dir;
        // The folder "missing" is not created, so writing the settings there fails.
        const QString path = dir.filePath(QStringLiteral("missing/world.ini"));
        WindowFixture f(120, path);
        QVERIFY(f.show());
        f.edit("koeffReactorEnergy")->setFocus();
        QTest::keyClicks(f.edit("koeffReactorEnergy"), QStringLiteral("5"));
        f.dialogs.answer = true;
        // The user chose Yes but the save failed, so the close is refused and the typed change is
        // not lost.
        QVERIFY(!f.window->close());
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.dialogs.errors, QStringList{QStringLiteral("Unable to write to %1.").arg(path)});
        // Closing again asks again; No ends it.
        f.dialogs.answer = false;
        // The change is still unsaved, so the question comes up again, making two in all; No skips
        // the write that failed and the window can close.
        QVERIFY(f.window->close());
        QCOMPARE(f.dialogs.questions, 2);
        QVERIFY(!f.window->isVisible());
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
