/*
 * Paints a separator line and repaints it when its look changes. The TPen setters and assignment
 * skip equal values and otherwise call the callback, which the TLine constructor points at
 * update(). Qt then calls paintEvent, which reads the pen, origin and size afresh, so no drawing
 * state is cached.
 */
#include "designerwindow/lines.h"

#include <QPainter>
#include <QPen>

namespace designer {

TPen& TPen::operator=(const TPen& other) {
    if (this == &other)
        return *this;
    // Compared before the fields are overwritten, so one notification covers all three settings.
    // onChange_ is not copied: the line's own pen keeps its callback after setPen.
    const bool same = color_ == other.color_ && width_ == other.width_ && style_ == other.style_;
    color_ = other.color_;
    width_ = other.width_;
    style_ = other.style_;
    if (!same)
        changed();
    return *this;
}

void TPen::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    changed();
}

void TPen::setWidth(int width) {
    if (width == width_)
        return;
    width_ = width;
    changed();
}

void TPen::setStyle(Qt::PenStyle style) {
    if (style == style_)
        return;
    style_ = style;
    changed();
}

void TPen::changed() const {
    if (onChange_)
        onChange_();
}

TLine::TLine(QWidget* parent) : QWidget(parent) {
    // No window of its own and no background: the parent's surface shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(33, 33);
    pen_.setOnChange([this] { update(); });
}

void TLine::setOrigin(TLineOrigin origin) {
    if (origin == origin_)
        return;
    origin_ = origin;
    update();
}

void TLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A flat cap leaves the end point of each line undrawn.
    QPen pen(pen_.color(), pen_.width(), pen_.style(), Qt::FlatCap);
    painter.setPen(pen);
    const int w = pen_.width();
    const int W = width();
    const int H = height();
    // A pen thinner than both sides draws a diagonal. Otherwise the line runs along an edge: at
    // 200 by 1 with pen width 1, w >= H draws from (0, 0) to (200, 0).
    if (w < W && w < H) {
        if (origin_ == TLineOrigin::loTopLeft)
            painter.drawLine(QPointF(0, 0), QPointF(W, H));
        else
            painter.drawLine(QPointF(W, 0), QPointF(0, H));
        return;
    }
    if (w >= W)
        painter.drawLine(QPointF(0, 0), QPointF(0, H));
    if (w >= H)
        painter.drawLine(QPointF(0, 0), QPointF(W, 0));
}

} // namespace designer
