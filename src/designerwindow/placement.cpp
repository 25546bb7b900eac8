#include "designerwindow/placement.h"

#include "designerwindow/layout.h"

#include <algorithm>
#include <vector>

namespace designer::placement {

namespace {

qint64 area(const QRect& r) {
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

} // namespace

QRect placeCharts(const ChartsPlace& in) {
    const QRect& screen = in.available;
    const QRect& designer = in.designerFrame;
    const QMargins& m = in.chartsFrame;
    // The frame as large as asked, but no larger than the screen.
    const QSize frame(std::min(in.chartsSize.width() + m.left() + m.right(), screen.width()),
                      std::min(in.chartsSize.height() + m.top() + m.bottom(), screen.height()));
    const int minLeft = screen.left();
    const int maxLeft = screen.left() + screen.width() - frame.width();
    const int minTop = screen.top();
    const int maxTop = screen.top() + screen.height() - frame.height();
    const auto clampLeft = [&](int x) { return std::clamp(x, minLeft, maxLeft); };
    const auto clampTop = [&](int y) { return std::clamp(y, minTop, maxTop); };

    // Beside the designer window, level with it as far as the screen allows: on the
    // right, else on the left.
    const int right = designer.left() + designer.width() + in.gap;
    const int left = designer.left() - in.gap - frame.width();
    for (int x : {right, left})
        if (x >= minLeft && x <= maxLeft)
            return {QPoint(x, clampTop(designer.top())), frame};
    // A window that works narrower stands there as wide as the room, right or left.
    if (in.narrowest > 0) {
        const int narrowest = in.narrowest + m.left() + m.right();
        const int screenRight = screen.left() + screen.width();
        const int roomRight = std::min(screenRight - right, frame.width());
        const int leftEnd = std::min(designer.left() - in.gap, screenRight);
        const int roomLeft = std::min(leftEnd - minLeft, frame.width());
        if (right >= minLeft && roomRight >= narrowest)
            return {QPoint(right, clampTop(designer.top())), QSize(roomRight, frame.height())};
        if (roomLeft >= narrowest)
            return {QPoint(leftEnd - roomLeft, clampTop(designer.top())),
                    QSize(roomLeft, frame.height())};
    }

    // Otherwise every place that lines up with an edge of the screen, of the designer
    // window or of the part kept in sight: the one that keeps that part in sight and
    // covers the least of the designer window wins, the earlier one of equals.
    std::vector<int> lefts{right, left, minLeft, maxLeft};
    std::vector<int> tops{designer.top(), minTop, maxTop,
                          designer.top() + designer.height() + in.gap,
                          designer.top() - in.gap - frame.height()};
    if (!in.keepVisible.isEmpty()) {
        const QRect& keep = in.keepVisible;
        lefts.push_back(keep.left() - in.gap - frame.width());
        lefts.push_back(keep.left() + keep.width() + in.gap);
        tops.push_back(keep.top() - in.gap - frame.height());
        tops.push_back(keep.top() + keep.height() + in.gap);
    }

    QRect best;
    bool bestHides = true;
    qint64 bestCover = -1;
    for (int x : lefts) {
        for (int y : tops) {
            const QRect place(QPoint(clampLeft(x), clampTop(y)), frame);
            const bool hides = place.intersects(in.keepVisible);
            const qint64 cover = area(place.intersected(designer));
            if (bestCover < 0 || (!hides && bestHides) ||
                (hides == bestHides && cover < bestCover)) {
                best = place;
                bestHides = hides;
                bestCover = cover;
            }
        }
    }
    return best;
}

QRect characteristicsColumn() {
    // Under the heading "Характеристики", right of the parameters' fields: the names of
    // the characteristics, their output fields and their units.
    const layout::Control* heading = layout::find("Label46");
    int parametersRight = 0;
    for (const layout::Control& c : layout::controls)
        if (c.kind == layout::Kind::Input && c.top > heading->top)
            parametersRight = std::max(parametersRight, c.left + c.width);
    QRect column = heading->rect();
    for (const layout::Control& c : layout::controls)
        if (c.left >= parametersRight && c.top >= heading->top && c.kind != layout::Kind::Line)
            column |= c.rect();
    return column;
}

} // namespace designer::placement
