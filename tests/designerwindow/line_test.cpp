// TLine: what it draws for each shape and pen, and when it repaints.
#include "designerwindow/lines.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QTest>

using designer::TLine;
using designer::TLineOrigin;
using designer::TPen;

namespace {

using Pixels = QSet<QPair<int, int>>;

// The pixels that the line draws over a white parent.
Pixels drawn(TLine& line) {
    // The image is as large as the widget, so a pixel's place in the set is also its place in the
    // line's own coordinates.
    QImage image(line.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The empty flags leave out DrawWindowBackground, which render() has on by default. With it
    // the widget's own background would be painted first, and any shade but white would put every
    // pixel in the set.
    line.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                pixels.insert({x, y});
    return pixels;
}

Pixels diagonal(int n) {
    Pixels p;
    for (int i = 0; i < n; ++i)
        p.insert({i, i});
    return p;
}

Pixels rowZero(int w) {
    Pixels p;
    for (int x = 0; x < w; ++x)
        p.insert({x, 0});
    return p;
}

Pixels columnZero(int h) {
    Pixels p;
    for (int y = 0; y < h; ++y)
        p.insert({0, y});
    return p;
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false passes the event on, so the widget still paints while it is counted.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

// The shape tests render a line that is never shown, while the repaint test needs a window on
// screen, because a hidden widget gets no paint events.
class LineTest : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        TLine line;
        QCOMPARE(line.size(), QSize(33, 33));
        QCOMPARE(line.origin(), TLineOrigin::loTopLeft);
        QCOMPARE(line.pen().color(), QColor(Qt::black));
        QCOMPARE(line.pen().width(), 1);
        QCOMPARE(line.pen().style(), Qt::SolidLine);
        QVERIFY(!line.autoFillBackground());
    }

    void draws_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("penWidth");
        // The origin travels as an int and draws() casts it back to TLineOrigin: 0 in the top-left
        // rows, 1 in the top-right ones.
        QTest::addColumn<int>("origin");
        QTest::addColumn<Pixels>("expected");

        Pixels antiDiagonal;
        // Each pixel has x + y = 33. For y = 0 that would be x = 33, just outside columns 0 to 32,
        // so the set runs from (32, 1) to (1, 32) and holds 32 pixels, not 33.
        for (int y = 1; y < 33; ++y)
            antiDiagonal.insert({33 - y, y});
        Pixels all3x3;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                all3x3.insert({x, y});

        QTest::newRow("33x33 top-left: the diagonal down to the right")
            << QSize(33, 33) << 1 << 0 << diagonal(33);
        QTest::newRow("33x33 top-right: the diagonal down to the left")
            << QSize(33, 33) << 1 << 1 << antiDiagonal;
        // With a height of 1 and a pen of 1 there is no diagonal: this row and the next expect the
        // same pixels, (0, 0) to (856, 0), whatever the origin.
        QTest::newRow("857x1 top-right: along the top edge")
            << QSize(857, 1) << 1 << 1 << rowZero(857);
        QTest::newRow("857x1 top-left: along the top edge")
            << QSize(857, 1) << 1 << 0 << rowZero(857);
        QTest::newRow("1x50: along the left edge") << QSize(1, 50) << 1 << 0 << columnZero(50);
        QTest::newRow("3x3, pen 5: both edges, the pen covering all")
            << QSize(3, 3) << 5 << 1 << all3x3;
    }

    void draws() {
        QFETCH(QSize, size);
        QFETCH(int, penWidth);
        QFETCH(int, origin);
        QFETCH(Pixels, expected);
        TLine line;
        line.resize(size);
        line.setOrigin(static_cast<TLineOrigin>(origin));
        // pen() gives access to the line's own pen, so the width set here counts in the drawing
        // without a call to setPen().
        line.pen().setWidth(penWidth);
        QCOMPARE(drawn(line), expected);
    }

    void setPenCopiesTheSettings() {
        TLine line;
        TPen pen;
        pen.setWidth(4);
        pen.setColor(Qt::red);
        line.setPen(pen);
        // A line that kept a reference to this pen would now report 9.
        pen.setWidth(9);
        QCOMPARE(line.pen().width(), 4);
        QCOMPARE(line.pen().color(), QColor(Qt::red));
    }

    void repaintsOnChange() {
        QWidget parent;
        parent.resize(900, 40);
        auto* line = new TLine(&parent);
        line->setGeometry(4, 20, 857, 1);
        PaintCounter counter(line);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const auto paintsAfter = [&](const std::function<void()>& change) {
            // Paints still pending from an earlier step are delivered before the count is reset.
            // The second round delivers those that the change asked for, and Qt merges several
            // update() calls into one paint event, hence exactly 1.
            QCoreApplication::processEvents();
            counter.count = 0;
            change();
            QCoreApplication::processEvents();
            return counter.count;
        };
        // The pen is as wide as the line is high, so the origin changes nothing drawn,
        // but a new value repaints all the same.
        QCOMPARE(paintsAfter([&] { line->setOrigin(TLineOrigin::loTopRight); }), 1);
        // Setting the value it already has must not cost a paint.
        QCOMPARE(paintsAfter([&] { line->setOrigin(TLineOrigin::loTopRight); }), 0);
        QCOMPARE(paintsAfter([&] { line->pen().setColor(Qt::blue); }), 1);
        QCOMPARE(paintsAfter([&] { line->pen().setColor(Qt::blue); }), 0);
        TPen pen;
        pen.setStyle(Qt::DashLine);
        QCOMPARE(paintsAfter([&] { line->setPen(pen); }), 1);
        QCOMPARE(paintsAfter([&] { line->resize(100, 1); }), 1);
    }
};

// Widgets need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(LineTest)
#include "line_test.moc"
