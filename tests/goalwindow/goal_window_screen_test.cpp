// The goal dialog on screens of 96, 120, 144 and 192 dpi (the offscreen platform, one screen
// of the density and size its test names, the toolkit's scaling rounded as the program
// rounds it): the dialog opens whole within the screen's available area, its buttons inside
// it, drawn at the scale and with the font the designer window gives it there; the question
// shows whole down to its «Цель» row, the empty answer's table keeps no more than a few
// rows' room, and a front's table has its captions on two lines at most.
#include "document/designdocument.h"
#include "goal/goal.h"
#include "goalwindow/goalwindow.h"
#include "support/designer.h"
#include "workers/workerpool.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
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
        // The objective's row shows whole in the question's scroll area.
        auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("questionScroll"));
        QVERIFY(scroll);
        const QWidget* viewport = scroll->viewport();
        for (const char* name :
             {"objectiveLabel", "sense1", "field1", "pareto", "sense2", "field2"}) {
            const auto* w = window->findChild<QWidget*>(QLatin1StringView(name));
            QVERIFY2(w, name);
            const QRect inside(w->mapTo(viewport, QPoint(0, 0)), w->size());
            QVERIFY2(viewport->rect().contains(inside), name);
        }
        // The empty answer's table: its header and room for a few rows, no more.
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("result"));
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 0);
        const int rows = table->verticalHeader()->defaultSectionSize();
        QVERIFY2(table->height() <= table->horizontalHeader()->height() + 4 * rows,
                 qPrintable(QStringLiteral("%1 of %2").arg(table->height()).arg(window->height())));

        // A front's table: each caption on two lines at most.
        const ParsedGoal front =
            parseGoal(QStringLiteral("body 4\nvary tbReactor 0 40\nvary tbAkk 0 10\n"
                                     "pareto min massTotal max enerTotal\n"));
        QVERIFY(front.goal);
        window->setQuestion(*front.goal);
        QVERIFY(window->find());
        QTRY_VERIFY_WITH_TIMEOUT(!window->running(), 60000);
        QCOMPARE(window->outcome(), GoalWindow::Outcome::Found);
        QVERIFY(table->rowCount() > 5);
        int oneLine = table->rowHeight(0);
        for (int row = 0; row < table->rowCount(); ++row)
            oneLine = std::min(oneLine, table->rowHeight(row));
        const int twoLines = oneLine + table->fontMetrics().lineSpacing();
        for (int row = 0; row < table->rowCount(); ++row)
            QVERIFY2(table->rowHeight(row) <= twoLines,
                     qPrintable(QStringLiteral("%1: %2 > %3")
                                    .arg(table->item(row, 0)->text())
                                    .arg(table->rowHeight(row))
                                    .arg(twoLines)));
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
