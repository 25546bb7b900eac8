// The army window's folder: its path on one line, its middle left out where the window is
// too narrow for it (the whole path in its tool tip), so that a long path never makes the
// window wider than the screen.
#pragma once

#include <QLabel>

namespace designer {

class PathLabel : public QLabel {
public:
    using QLabel::QLabel;

    void setPath(const QString& path);
    // Room for the path's two ends around the ellipsis.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace designer
