// The goal dialog on screens of 96, 120, 144 and 192 dpi (the offscreen platform, one screen
// of the density and size its test names, the toolkit's scaling rounded as the program
// rounds it): the dialog opens whole within the screen's available area, its buttons inside
// it, drawn at the scale and with the font the designer window gives it there.
#include "document/designdocument.h"
#include "goalwindow/goalwindow.h"
#include "support/designer.h"
#include "workers/workerpool.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace designer;
using designer::testing::Designer;

class GoalWindowScreenTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithinTheScreen() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect area = screen->availableGeometry();
        // As the designer window scales itself: its layout is drawn for 120 dpi, and its
        // font (14 pixels there), which the dialog inherits, follows.
        const qreal scale = screen->logicalDotsPerInch() / 120;
        qInfo("screen %dx%d, logical dpi %g, scale %g", area.width(), area.height(),
              screen->logicalDotsPerInch(), scale);
        WorkerPool pool(1); // outlives the dialog, which its owner takes with it
        Designer d;
        TFormDesigner& form = d.start(u',');
        DesignDocument document(form);
        document.takeStartup();
        // The owner goes first and takes the dialog, which follows the core, with it.
        QWidget owner;
        QFont font = owner.font();
        font.setPixelSize(qMax(1, qRound(14 * scale)));
        owner.setFont(font);
        auto* window = new GoalWindow(document, pool, scale, &owner);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect frame = window->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
        // Every button shows whole inside the dialog.
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            const QRect inside(button->mapTo(window, QPoint(0, 0)), button->size());
            QVERIFY2(button->isVisible() && window->rect().contains(inside),
                     qPrintable(button->objectName()));
        }
    }
};

int main(int argc, char** argv) {
    // As the program: the toolkit scales by whole factors only.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    GoalWindowScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "goal_window_screen_test.moc"
