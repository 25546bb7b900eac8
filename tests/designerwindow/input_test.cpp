// The window moves only when the user means it: the wheel acts only on the control that
// has the focus, an error box ends whatever the mouse was doing to a slider, and no user
// action starts while another one runs or a box is open. The boxes here are the real
// modal ones, answered after a while as a user would.
#include "windowtest.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

using namespace designer;
using namespace designer::test;

namespace {

// Notches of the wheel over the middle of a widget, as the window system delivers them:
// Qt then also gives the focus to a control that takes it by the wheel, and passes an
// ignored event on to the parent.
void wheel(QWidget* w, int notches) {
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(w, &event);
}

// The real error box, run modally and answered with Enter after a while.
class ModalBoxes : public DesignerDialogs {
public:
    void showError(QWidget* parent, const QString& text) override {
        errors << text;
        deepest = std::max(deepest, ++open);
        // Beyond a few boxes, a window that runs away only has its errors counted.
        if (errors.size() <= 6) {
            QTimer::singleShot(answerAfterMs, [this] {
                if (whileOpen)
                    std::exchange(whileOpen, nullptr)();
                if (QWidget* box = QApplication::activeModalWidget())
                    QTest::keyClick(box, Qt::Key_Return);
            });
            MessageBoxes().showError(parent, text);
        }
        --open;
    }
    bool askSave(QWidget*) override { return false; }

    QStringList errors;
    int open = 0;
    int deepest = 0;
    // Longer than a press on a slider's track waits before Qt repeats it.
    int answerAfterMs = 700;
    std::function<void()> whileOpen; // runs once, while the next box is open
};

} // namespace

class InputTest : public QObject {
    Q_OBJECT

private slots:
    void theWheelMovesOnlyTheFocusedControl() {
        WindowFixture f;
        QVERIFY(f.show());
        TFormDesigner& core = f.core();
        QLineEdit* field = f.edit("koeffReactorEnergy");
        field->setFocus();
        const int hull = core.tbBodyMass.position();
        const int split = core.tbSpeedCargo.position();
        for (const char* name : {"cbBody", "tbBodyMass", "tbReactor", "tbSpeedCargo"}) {
            wheel(f.window->control(name), -1);
            wheel(f.window->control(name), 1);
        }
        QCOMPARE(core.BodyType(), 0);
        QCOMPARE(core.tbBodyMass.position(), hull);
        QCOMPARE(core.tbReactor.position(), 0);
        QCOMPARE(core.tbSpeedCargo.position(), split);
        QVERIFY(!core.modified);
        QCOMPARE(QApplication::focusWidget(), field);
        expectMirrorsCore(f);

        // The control that has the focus takes the wheel.
        f.slider("tbReactor")->setFocus();
        wheel(f.slider("tbReactor"), 1);
        QVERIFY(core.tbReactor.position() > 0);
        QCOMPARE(f.text("massReactor"), QString::number(core.tbReactor.position()));
        f.widget<QComboBox>("cbBody")->setFocus();
        wheel(f.window->control("cbBody"), -1);
        QCOMPARE(core.BodyType(), 1);
        expectMirrorsCore(f);
    }

    void anErrorBoxEndsAPressOnTheTrack() {
        // With no number in koeffBodySpeed, each step of the hull slider shows two boxes.
        ModalBoxes boxes;
        WindowFixture f(120, std::nullopt, u',', &boxes);
        QVERIFY(f.show());
        retype(f.edit("koeffBodySpeed"), QStringLiteral("x"));
        QCOMPARE(boxes.errors, QStringList{notReal("x")});
        boxes.errors.clear();
        QSlider* hull = f.slider("tbBodyMass");
        const int start = f.core().tbBodyMass.position();

        // The hull is at its heaviest. A press on the track left of the thumb takes one
        // page step down; the user lets go while a box is open, so the release never
        // reaches the slider.
        QCOMPARE(start, hull->maximum());
        const QPoint track(2, hull->height() / 2);
        mouse(hull, QEvent::MouseButtonPress, track, Qt::LeftButton);
        QCOMPARE(boxes.errors, (QStringList{notReal("x"), notReal("x")}));
        QCOMPARE(f.core().tbBodyMass.position(), start - 2);
        // Nothing more happens: no repeated steps, no boxes inside boxes.
        QTest::qWait(1200);
        QCOMPARE(boxes.errors.size(), 2);
        QCOMPARE(boxes.deepest, 1);
        QCOMPARE(f.core().tbBodyMass.position(), start - 2);
        QVERIFY(!hull->isSliderDown());
        // Moving the mouse on and letting go late do nothing either.
        mouse(hull, QEvent::MouseMove, QPoint(hull->width() / 2, track.y()), Qt::LeftButton);
        mouse(hull, QEvent::MouseButtonRelease, QPoint(hull->width() / 2, track.y()), Qt::NoButton);
        QCOMPARE(boxes.errors.size(), 2);
        QCOMPARE(f.core().tbBodyMass.position(), start - 2);
        expectMirrorsCore(f);
    }

    void anErrorBoxEndsADrag() {
        ModalBoxes boxes;
        WindowFixture f(120, std::nullopt, u',', &boxes);
        QVERIFY(f.show());
        retype(f.edit("koeffBodySpeed"), QStringLiteral("x"));
        boxes.errors.clear();
        QSlider* hull = f.slider("tbBodyMass");
        QPoint at = thumbCentre(hull);
        mouse(hull, QEvent::MouseButtonPress, at, Qt::LeftButton);
        QVERIFY(hull->isSliderDown());
        at.rx() -= 20;
        mouse(hull, QEvent::MouseMove, at, Qt::LeftButton);
        QCOMPARE(boxes.errors.size(), 2);
        const int position = f.core().tbBodyMass.position();
        QVERIFY(position < hull->maximum());
        QVERIFY(!hull->isSliderDown());
        at.rx() -= 20;
        mouse(hull, QEvent::MouseMove, at, Qt::LeftButton);
        mouse(hull, QEvent::MouseButtonRelease, at, Qt::NoButton);
        QTest::qWait(100);
        QCOMPARE(boxes.errors.size(), 2);
        QCOMPARE(boxes.deepest, 1);
        QCOMPARE(f.core().tbBodyMass.position(), position);
        expectMirrorsCore(f);
    }

    void nothingStartsWhileABoxIsOpen() {
        ModalBoxes boxes;
        WindowFixture f(120, std::nullopt, u',', &boxes);
        QVERIFY(f.show());
        TFormDesigner& core = f.core();
        QSlider* reactor = f.slider("tbReactor");
        auto* selector = f.widget<QComboBox>("cbBody");
        QLineEdit* energy = f.edit("koeffReactorEnergy");
        struct Seen {
            int reactor = -1;
            int reactorWidget = -1;
            int body = -1;
            int bodyWidget = -1;
            QString energy;
            QString energyWidget;
            bool visible = false;
        } seen;
        boxes.whileOpen = [&] {
            // What timers and queued events could deliver while the box is open.
            reactor->triggerAction(QAbstractSlider::SliderPageStepAdd);
            selector->setCurrentIndex(3);
            emit selector->activated(3);
            energy->setText(QStringLiteral("7"));
            emit energy->textEdited(QStringLiteral("7"));
            f.window->close();
            seen = {core.tbReactor.position(),
                    reactor->value(),
                    core.BodyType(),
                    selector->currentIndex(),
                    core.koeffReactorEnergy.text(),
                    energy->text(),
                    f.window->isVisible()};
        };
        retype(f.edit("koeffGunPower"), QStringLiteral("x"));
        QCOMPARE(boxes.errors, QStringList{notReal("x")});
        QCOMPARE(seen.reactor, 0);
        QCOMPARE(seen.reactorWidget, 0);
        QCOMPARE(seen.body, 0);
        QCOMPARE(seen.bodyWidget, 0);
        QCOMPARE(seen.energy, QStringLiteral("20"));
        QCOMPARE(seen.energyWidget, QStringLiteral("20"));
        QVERIFY(seen.visible);
        expectMirrorsCore(f);
        // Once the box is closed, the window takes the user's actions again.
        reactor->setFocus();
        QTest::keyClick(reactor, Qt::Key_Right);
        QCOMPARE(core.tbReactor.position(), 1);
        QCOMPARE(boxes.errors.size(), 1);
    }
};

QTEST_MAIN(InputTest)
#include "input_test.moc"
