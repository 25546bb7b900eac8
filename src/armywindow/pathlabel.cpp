/*
 * Elides the path at each paint to the width the label has then, so text() keeps the whole path
 * and a resize needs no extra work.
 */
#include "armywindow/pathlabel.h"

#include <QPainter>

namespace designer {

void PathLabel::setPath(const QString& path) {
    setText(path);
    setToolTip(path);
}

QSize PathLabel::minimumSizeHint() const {
    const QSize hint = QLabel::minimumSizeHint();
    // The width ignores the text: at 7 pixels a character it is 112.
    return {fontMetrics().averageCharWidth() * 16, hint.height()};
}

void PathLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, static_cast<int>(alignment()), shown);
}

} // namespace designer
