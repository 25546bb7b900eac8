// The window as a view of the core: user actions reach the core exactly once with the
// whole text or the thumb's place, the core's changes reach the widgets, and the widgets
// never echo them back.
#include "windowtest.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>

using namespace designer;
using namespace designer::test;

// Drives a designer window with key presses, mouse events and direct calls on its core, then
// compares the core's fields with the texts, thumbs and colours the widgets show. Input normally
// goes in at a widget and is checked at both ends; programUpdatesAreNotEchoed goes the other way
// and starts from the core. Messages for the error box are collected in f.dialogs.errors, so a
// test can count them and prove that a handler ran once, twice or not at all. Tests build their
// own WindowFixture, except that the rows of sliderKeys share one and depend on running in order.
class BindingTest : public QObject {
    Q_OBJECT

private slots:
    // The window is never shown here, so these values must be in the widgets as soon as the
    // fixture has built it.
    void startUpCascadesAreShown() {
        WindowFixture f;
        QCOMPARE(f.text("massBody"), QStringLiteral("180"));
        QCOMPARE(f.text("enerBody"), QStringLiteral("-18"));
        QCOMPARE(f.slider("tbBodyMass")->minimum(), 100);
        QCOMPARE(f.slider("tbBodyMass")->value(), 180);
        QCOMPARE(f.slider("tbSpeedCargo")->value(), 111);
        QCOMPARE(f.slider("tbReactor")->maximum(), 80);
        QCOMPARE(f.text("massTotal"), QStringLiteral("180"));
        QCOMPARE(f.text("buildTime"), QStringLiteral("360"));
        // Red marks a negative total: the hull already takes 18 while the reactor slider still
        // stands at 0.
        QCOMPARE(f.edit("enerTotal")->palette().color(QPalette::Base), QColor(Qt::red));
        expectMirrorsCore(f);
    }

    void typingRunsTheCascade() {
        WindowFixture f;
        QVERIFY(f.show());
        // One step puts the reactor at 1, so its energy equals the coefficient: 5 gives 5, then 50
        // gives 50. At position 0 the output could not show which coefficient was used.
        QTest::keyClick(f.slider("tbReactor"), Qt::Key_Right);
        retype(f.edit("koeffReactorEnergy"), QStringLiteral("5"));
        QCOMPARE(f.text("enerReactor"), QStringLiteral("5"));
        // Only the character 0 is typed, after the 5 already there. The core must get the whole
        // text "50", not the single key.
        QTest::keyClicks(f.edit("koeffReactorEnergy"), QStringLiteral("0"));
        QCOMPARE(f.window->core().koeffReactorEnergy.text(), QStringLiteral("50"));
        QCOMPARE(f.text("enerReactor"), QStringLiteral("50"));
        QCOMPARE(f.text("enerTotal"), QStringLiteral("31,9"));
        QVERIFY(f.dialogs.errors.isEmpty());
        expectMirrorsCore(f);
    }

    void everyKindOfEditReachesTheCore() {
        // koeffGunPower's handler reads the field: each text that reaches the core and is
        // no number shows the box once. Undo and redo, even when pressed in the field, are
        // the window's: they put the state back and show no box.
        WindowFixture f;
        QVERIFY(f.show());
        QLineEdit* edit = f.edit("koeffGunPower");
        const QString start = edit->text();
        retype(edit, QStringLiteral("-"));
        QCOMPARE(f.dialogs.errors, QStringList{notReal("-")});
        // The two error lists compared further down have no second "-" entry, which proves that
        // neither Undo nor Redo showed the box, although Redo puts the bad text back.
        QTest::keySequence(edit, QKeySequence::Undo);
        QCOMPARE(f.window->core().koeffGunPower.text(), start);
        QTest::keySequence(edit, QKeySequence::Redo);
        QCOMPARE(f.window->core().koeffGunPower.text(), QStringLiteral("-"));
        QGuiApplication::clipboard()->setText(QStringLiteral("1 5"));
        // Selecting all first makes the paste replace the "-", so the core gets exactly "1 5". The
        // space inside makes it no number.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keySequence(edit, QKeySequence::Paste);
        QCOMPARE(f.dialogs.errors, (QStringList{notReal("-"), notReal("1 5")}));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keySequence(edit, QKeySequence::Cut);
        // The cut leaves an empty text, which this handler also rejects, so the third message
        // quotes an empty string.
        QCOMPARE(f.dialogs.errors, (QStringList{notReal("-"), notReal("1 5"), notReal("")}));
        expectMirrorsCore(f);

        // Emptying a coefficient makes its handler write "0" back; the field shows it.
        QLineEdit* reactor = f.edit("koeffReactorEnergy");
        reactor->setFocus();
        QTest::keyClick(reactor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(reactor, Qt::Key_Backspace);
        QCOMPARE(reactor->text(), QStringLiteral("0"));
        // Still the three messages from koeffGunPower: emptying this field and having "0" written
        // back adds none.
        QCOMPARE(f.dialogs.errors.size(), 3);
        expectMirrorsCore(f);
    }

    // Each row starts where the row before it left the thumb, so rows can't be reordered or run
    // alone. An arrow key moves by 1 and a page key by 2: 0, Right 1, Page Down 3, Down 4, Page Up
    // 2, Up 1, Left 0.
    void sliderKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("position");
        // One run from 0 on the reactor slider, whose range is 0 to 80 after start-up.
        QTest::newRow("Right") << int(Qt::Key_Right) << 1;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 3;
        // Down and Page Down raise the value here, the reverse of what a plain QSlider does by
        // default.
        QTest::newRow("Down") << int(Qt::Key_Down) << 4;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 2;
        QTest::newRow("Up") << int(Qt::Key_Up) << 1;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0;
        QTest::newRow("Left at the minimum") << int(Qt::Key_Left) << 0;
        QTest::newRow("End") << int(Qt::Key_End) << 80;
        // The rows that push against an end check that the position stays in range and that the
        // handler still runs.
        QTest::newRow("End at the maximum") << int(Qt::Key_End) << 80;
        QTest::newRow("Page Down at the maximum") << int(Qt::Key_PageDown) << 80;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    }

    void sliderKeys() {
        QFETCH(int, key);
        QFETCH(int, position);
        // QtTest calls this function once per row; the window is built on the first call and kept,
        // because the positions form one run.
        if (!keyFixture_) {
            keyFixture_ = std::make_unique<WindowFixture>();
            QVERIFY(keyFixture_->show());
        }
        WindowFixture& f = *keyFixture_;
        TFormDesigner& core = f.window->core();
        // A stale output shows whether the handler ran, also when the thumb stays put.
        core.massReactor.setText(QStringLiteral("stale"));
        QTest::keyClick(f.slider("tbReactor"), Qt::Key(key));
        QCOMPARE(core.tbReactor.position(), position);
        QCOMPARE(f.text("massReactor"), QString::number(position));
        expectMirrorsCore(f);
    }

    void clickOnTheTrackAndDrag() {
        WindowFixture f;
        QVERIFY(f.show());
        TFormDesigner& core = f.window->core();
        QSlider* slider = f.slider("tbReactor");
        // Just inside the right edge, far from the thumb at 0. A click there moves one page, to 2,
        // and does not jump to the pointer.
        const QPoint right(slider->width() - 2, slider->height() / 2);
        mouse(slider, QEvent::MouseButtonPress, right, Qt::LeftButton);
        mouse(slider, QEvent::MouseButtonRelease, right, Qt::NoButton);
        QCOMPARE(core.tbReactor.position(), 2);

        // Each step of a drag reaches the core, and so does its end.
        QPoint at = thumbCentre(slider);
        mouse(slider, QEvent::MouseButtonPress, at, Qt::LeftButton);
        QVERIFY(slider->isSliderDown());
        for (int step = 0; step < 5; ++step) {
            at.rx() += 8;
            mouse(slider, QEvent::MouseMove, at, Qt::LeftButton);
            // Compared with the slider's own position, not a fixed number, since how far 8 pixels
            // move the thumb depends on the widget's width and style.
            QCOMPARE(core.tbReactor.position(), slider->sliderPosition());
            QCOMPARE(f.text("massReactor"), QString::number(slider->sliderPosition()));
        }
        // Without this the loop would also pass with a thumb that never moved from 2.
        QVERIFY(core.tbReactor.position() > 2);
        // The release doesn't change the position, so only the overwritten text can show that the
        // handler ran once more.
        core.massReactor.setText(QStringLiteral("stale"));
        mouse(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
        QCOMPARE(f.text("massReactor"), QString::number(core.tbReactor.position()));
        QVERIFY(f.dialogs.errors.isEmpty());
        expectMirrorsCore(f);
    }

    void errorShownAtEachBoundary() {
        // With no number in koeffBodySpeed, one step of the hull slider fails twice: in
        // the handler that its write of the hull mass runs, then in its own handler.
        WindowFixture f;
        QVERIFY(f.show());
        retype(f.edit("koeffBodySpeed"), QStringLiteral("x"));
        QCOMPARE(f.dialogs.errors, QStringList{notReal("x")});
        // Drops the message caused by typing "x", so that the next list holds only what the slider
        // step adds.
        f.dialogs.errors.clear();
        QTest::keyClick(f.slider("tbBodyMass"), Qt::Key_Left);
        QCOMPARE(f.dialogs.errors, (QStringList{notReal("x"), notReal("x")}));
        // The step from 180 to 179 stays in the core although both handlers failed.
        QCOMPARE(f.window->core().tbBodyMass.position(), 179);
        expectMirrorsCore(f);
    }

    void errorCancelsTheDrag() {
        WindowFixture f;
        QVERIFY(f.show());
        retype(f.edit("koeffBodySpeed"), QStringLiteral("x"));
        f.dialogs.errors.clear();
        QSlider* slider = f.slider("tbBodyMass");
        QList<bool> downWhileShown;
        // Called while a message is being shown, so it records whether the slider was still held
        // down at that moment.
        f.dialogs.whileShown = [&] { downWhileShown << slider->isSliderDown(); };

        QPoint at = thumbCentre(slider);
        mouse(slider, QEvent::MouseButtonPress, at, Qt::LeftButton);
        at.rx() -= 20;
        mouse(slider, QEvent::MouseMove, at, Qt::LeftButton);
        // The single move fails twice, as one key step does in errorShownAtEachBoundary. Both
        // entries are false: the drag has ended before the first message appears.
        QCOMPARE(downWhileShown, (QList<bool>{false, false}));
        const int position = f.window->core().tbBodyMass.position();
        QVERIFY(position < 180);
        // The mouse no longer moves the thumb, and letting go runs nothing.
        at.rx() -= 20;
        mouse(slider, QEvent::MouseMove, at, Qt::LeftButton);
        mouse(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
        QCOMPARE(f.window->core().tbBodyMass.position(), position);
        // Still the two messages from the first move; the second move and the release ran no
        // handler.
        QCOMPARE(f.dialogs.errors.size(), 2);
        expectMirrorsCore(f);
    }

    void choosingABodyType() {
        WindowFixture f;
        QVERIFY(f.show());
        auto* selector = f.widget<QComboBox>("cbBody");
        selector->setFocus();
        // On a closed combo box, Down picks the next entry at once, here from 0 to 1, with no list
        // to open or confirm.
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(f.window->core().BodyType(), 1);
        QCOMPARE(f.text("koeffBodySpeed"), QStringLiteral("0,4"));
        QCOMPARE(f.text("maxSpeed"), QStringLiteral("5"));
        expectMirrorsCore(f);
    }

    void programUpdatesAreNotEchoed() {
        WindowFixture f;
        QVERIFY(f.show());
        // QSignalSpy is a QObject and can't be copied, so the list holds shared pointers.
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QLineEdit* edit : f.window->findChildren<QLineEdit*>())
            spies << std::make_shared<QSignalSpy>(edit, &QLineEdit::textEdited);
        for (QSlider* slider : f.window->findChildren<QSlider*>()) {
            // Qt emits the watched signals for user actions, not for setText, setValue or
            // setCurrentIndex. Any count above zero would mean that a core update came back
            // looking like user input.
            spies << std::make_shared<QSignalSpy>(slider, &QSlider::actionTriggered);
            spies << std::make_shared<QSignalSpy>(slider, &QSlider::sliderReleased);
        }
        spies << std::make_shared<QSignalSpy>(f.widget<QComboBox>("cbBody"), &QComboBox::activated);
        TFormDesigner& core = f.window->core();
        // These calls go straight to the core, past the widgets, so the widgets change only
        // because the core did.
        core.userSelectBody(4);
        core.userEdit(core.maxSpeed, QStringLiteral("400"));
        core.userSlide(core.tbSpeedCargo, 900);
        for (const auto& spy : spies)
            QCOMPARE(spy->count(), 0);
        expectMirrorsCore(f);
    }

    void energyColourFollowsTheCore() {
        WindowFixture f;
        QVERIFY(f.show());
        QLineEdit* total = f.edit("enerTotal");
        QTest::keyClick(f.slider("tbReactor"), Qt::Key_End);
        QCOMPARE(total->palette().color(QPalette::Base), QColor(Qt::white));
        QTest::keyClick(f.slider("tbReactor"), Qt::Key_Home);
        QCOMPARE(total->palette().color(QPalette::Base), QColor(Qt::red));
        // For a disabled widget, palette() reads the disabled colour group, so the colours
        // compared above are those the user sees in this state.
        QVERIFY(!total->isEnabled());
        QVERIFY(f.edit("massTotal")->isEnabled());
    }

    void speedLabelGrowsToTheRight() {
        WindowFixture f;
        QVERIFY(f.show());
        auto* label = f.widget<QLabel>("LabelMaxSpeepKM");
        const int before = label->width();
        retype(f.edit("maxSpeed"), QStringLiteral("1000"));
        // The speed is converted from metres per second: 1000 × 3.6 = 3600.
        QCOMPARE(label->text(), QStringLiteral("( 3600 км / ч )"));
        // The left edge must stay put while the width follows the text exactly, so the longer text
        // extends to the right only.
        QCOMPARE(label->pos(), QPoint(508, 12));
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(label->width() > before);
    }

    void localeChangeRereadsTheSeparator() {
        WindowFixture f;
        QCOMPARE(f.window->core().decimalSeparator(), QChar(u','));
        f.separator = u'.';
        QEvent change(QEvent::LocaleChange);
        // sendEvent delivers before it returns, so the core's separator can be checked on the next
        // line without running the event loop.
        QCoreApplication::sendEvent(qApp, &change);
        QCOMPARE(f.window->core().decimalSeparator(), QChar(u'.'));
        QVERIFY(f.show());
        // The next number written uses the new separator.
        retype(f.edit("maxSpeed"), QStringLiteral("1"));
        // 1 × 3.6 has a fraction, so the separator shows up in the text; a whole result such as
        // 3600 would prove nothing.
        QCOMPARE(f.widget<QLabel>("LabelMaxSpeepKM")->text(), QStringLiteral("( 3.6 км / ч )"));
    }

    // Runs once after the last test. A cleanup() would run after each row and destroy the window
    // that sliderKeys still needs.
    void cleanupTestCase() { keyFixture_.reset(); }

private:
    // Empty until the first row of sliderKeys runs; the other tests don't use it.
    std::unique_ptr<WindowFixture> keyFixture_;
};

QTEST_MAIN(BindingTest)
#include "binding_test.moc"
