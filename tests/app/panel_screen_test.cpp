// The requirements panel on screens of 96, 120, 144 and 192 dpi (the offscreen platform, one
// screen of the density and size its test names, window frames drawn): Ctrl+R opens it
// beside the designer window, within the screen, covering none of it, narrowed where its own
// width finds no room; its buttons show whole, on two rows when it is narrow, and a long
// requirement that its column cuts is told whole by its tool tip.
#include "app/workbench.h"
#include "designerwindow/windowtest.h"
#include "requirementspanel/requirementspanel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

using namespace designer;
using namespace designer::test;

namespace {

QString text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class PanelScreenTest : public QObject {
    Q_OBJECT

private slots:
    void opensBesideTheWindow() {
        WindowFixture f;
        DesignerWindowOptions options;
        options.dialogs = &f.dialogs;
        options.fileDialogs = &f.designBoxes;
        options.settingsPath = f.dir.filePath(QStringLiteral("world.ini"));
        options.recentFile = f.dir.filePath(QStringLiteral("recent.ini"));
        options.autosaveFolder = f.dir.filePath(QStringLiteral("autosave"));
        f.window.reset();
        // At the screen's density, as the program opens it.
        Workbench bench(options);
        DesignerWindow& window = bench.window();
        QVERIFY(shownActive(window));
        const QRect area = window.screen()->availableGeometry();
        qInfo("screen %dx%d, logical dpi %g, scale %g", area.width(), area.height(),
              window.screen()->logicalDotsPerInch(), window.scale());

        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        RequirementsPanel* panel = bench.requirementsPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QRect frame = panel->frameGeometry();
        const QRect designer = window.frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(text(frame)));
        QVERIFY2(!frame.intersects(designer),
                 qPrintable(text(frame) + QStringLiteral(" over ") + text(designer)));

        // The buttons whole inside the panel, none over another.
        QList<QRect> buttons;
        for (const char* name : {"add", "edit", "remove"}) {
            auto* button = panel->findChild<QPushButton*>(name);
            const QRect inside(button->mapTo(panel, QPoint(0, 0)), button->size());
            QVERIFY2(panel->rect().contains(inside), name);
            QVERIFY2(button->width() >= button->sizeHint().width(), name);
            for (const QRect& other : buttons)
                QVERIFY2(!other.intersects(inside), name);
            buttons << inside;
        }

        // A long requirement: where its column cuts it, its tool tip holds it whole.
        const Requirement longOne =
            parseRequirement(QStringLiteral("koeffReactorEnergy <= 12345678901234567890"));
        window.document().setRequirements({longOne}, QStringLiteral("long"));
        auto* table = panel->findChild<QTableWidget*>("requirements");
        QTableWidgetItem* item = table->item(0, 0);
        QCOMPARE(item->text(), longOne.text());
        QCOMPARE(item->toolTip(), longOne.text());
    }
};

int main(int argc, char** argv) {
    // As the program: the toolkit scales by whole factors only.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    PanelScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "panel_screen_test.moc"
