// Where the charts window opens, on screens of several sizes and places: beside the
// designer window where there is room, else over the least of it, never over its
// characteristics while another place leaves them in sight, and always on the screen.
#include "designerwindow/layout.h"
#include "designerwindow/placement.h"

#include <QTest>

using namespace designer;
using namespace designer::placement;

namespace {

// A title bar and a thin border, as the window system draws them.
const QMargins frame(1, 30, 1, 1);
// The designer window at the layout's density: 865 x 652 with a 22-pixel menu bar,
// 867 x 705 with its frame.
const QSize designerSize(867, 705);
// The charts window asks for 640 x 860, 642 x 891 with its frame.
const QSize charts(640, 860);
constexpr int gap = 8;

// The characteristics column of a designer window whose frame starts at the given point.
QRect characteristicsAt(QPoint designerCorner) {
    return characteristicsColumn().translated(designerCorner + QPoint(1, 30 + 22));
}

} // namespace

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void opensWhereItShould_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("designerAt");
        QTest::addColumn<QSize>("chartsSize");
        QTest::addColumn<QRect>("expected");
        // Level with the designer window, the gap between them.
        QTest::newRow("room on the right")
            << QRect(0, 0, 2560, 1400) << QPoint(328, 124) << charts << QRect(1203, 124, 642, 891);
        // The right is tried first even where both sides have room.
        QTest::newRow("room on both sides")
            << QRect(0, 0, 2560, 1400) << QPoint(900, 124) << charts << QRect(1775, 124, 642, 891);
        QTest::newRow("room only on the left")
            << QRect(0, 0, 1920, 1040) << QPoint(1000, 124) << charts << QRect(350, 124, 642, 891);
        // Pushed up to stay on the screen.
        QTest::newRow("room on the right, low designer window")
            << QRect(0, 0, 2560, 1400) << QPoint(328, 600) << charts << QRect(1203, 509, 642, 891);
        // 1280 x 1024: it must overlap. At the left edge and as low as the screen allows
        // it covers 314 x 696 of the designer window.
        QTest::newRow("no room either side")
            << QRect(0, 0, 1280, 1024) << QPoint(328, 124) << charts << QRect(0, 133, 642, 891);
        // At the right edge it would cover 429 columns of the designer window, at the left
        // edge 442, but the right edge hides the characteristics.
        QTest::newRow("no room either side, the least cover hides the characteristics")
            << QRect(0, 0, 1280, 1024) << QPoint(200, 100) << charts << QRect(0, 133, 642, 891);
        // A second monitor right of the first and lower down.
        QTest::newRow("screen offset, room on the right")
            << QRect(1920, 300, 1920, 1080) << QPoint(2248, 600) << charts
            << QRect(3123, 489, 642, 891);
        QTest::newRow("screen offset to the left and up, room only on the left")
            << QRect(-1920, -200, 1920, 1080) << QPoint(-900, -150) << charts
            << QRect(-1550, -150, 642, 891);
        // Too high for the screen: as high as the screen, at the right edge, where it
        // covers 9 columns of the designer window and none of the characteristics.
        QTest::newRow("charts taller than the screen")
            << QRect(0, 0, 1600, 800) << QPoint(100, 50) << charts << QRect(958, 0, 642, 800);
        // Larger than the screen both ways: the whole screen, whatever it covers.
        QTest::newRow("charts larger than the screen")
            << QRect(100, 50, 800, 600) << QPoint(100, 50) << QSize(1000, 900)
            << QRect(100, 50, 800, 600);
    }

    void opensWhereItShould() {
        QFETCH(QRect, screen);
        QFETCH(QPoint, designerAt);
        QFETCH(QSize, chartsSize);
        QFETCH(QRect, expected);
        ChartsPlace in;
        in.available = screen;
        in.designerFrame = QRect(designerAt, designerSize);
        in.keepVisible = characteristicsAt(designerAt);
        in.chartsSize = chartsSize;
        in.chartsFrame = frame;
        in.gap = gap;
        const QRect place = placeCharts(in);
        QCOMPARE(place, expected);
        QVERIFY(screen.contains(place));
    }

    // A 600 x 400 window beside a 400 x 400 designer window at the top of a 1000 x 1000
    // screen, in its middle: no room on either side, and every place under the designer
    // window covers none of it. Of those equals the first tried wins: at the right edge
    // (where "beside, on the right" is clamped to), at the bottom of the screen.
    void ofPlacesThatCoverEquallyTheFirstTriedWins() {
        ChartsPlace in;
        in.available = QRect(0, 0, 1000, 1000);
        in.designerFrame = QRect(300, 0, 400, 400);
        in.chartsSize = QSize(600, 400);
        QCOMPARE(placeCharts(in), QRect(400, 600, 600, 400));
    }

    // A window that works narrower (the requirements panel, 408 x 288 and down to 300 wide)
    // beside the designer window at 144 dpi, 1040 x 846 with its frame: narrowed to the room
    // on the right, else on the left, before it covers the designer window; too narrow a
    // room on both sides leaves it where it covers the least.
    void aWindowThatWorksNarrowerStandsBesideNarrowed_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("narrowest");
        QTest::addColumn<QRect>("expected");
        // 222 on the right, 318 on the left.
        QTest::newRow("room on the left") << 1600 << 300 << QRect(0, 124, 318, 319);
        QTest::newRow("room on both sides, the right first")
            << 1700 << 300 << QRect(1378, 124, 322, 319);
        QTest::newRow("room on neither side") << 1600 << 330 << QRect(0, 0, 410, 319);
        QTest::newRow("never narrowed") << 1600 << 0 << QRect(0, 0, 410, 319);
    }

    void aWindowThatWorksNarrowerStandsBesideNarrowed() {
        QFETCH(int, screenWidth);
        QFETCH(int, narrowest);
        QFETCH(QRect, expected);
        ChartsPlace in;
        in.available = QRect(0, 0, screenWidth, 1000);
        in.designerFrame = QRect(QPoint(328, 124), QSize(1040, 846));
        in.chartsSize = QSize(408, 288);
        in.chartsFrame = frame;
        in.gap = 10;
        in.narrowest = narrowest;
        const QRect place = placeCharts(in);
        QCOMPARE(place, expected);
        QVERIFY(in.available.contains(place));
        if (narrowest > 0 && place.width() < 410)
            QVERIFY(!place.intersects(in.designerFrame));
    }

    void characteristicsColumnHoldsTheOutputsOnTheRight() {
        const QRect column = characteristicsColumn();
        for (const char* name : {"Label46", "Label55", "bodyMaxVelocity", "Label56", "akkLiveTime",
                                 "buildTime", "Label66", "rocketReloadTime"})
            QVERIFY2(column.contains(layout::find(name)->rect()), name);
        // Not the parameters beside it, nor the top line above its heading.
        for (const char* name : {"koeffBodySpeed", "koeffRocketRestoringRate",
                                 "koeffMaxSpeedRegress", "koeffBuildRate"})
            QVERIFY2(!column.intersects(layout::find(name)->rect()), name);
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
