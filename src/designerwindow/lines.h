// TLine: a separator line drawn on its parent's surface. It paints no background, so the
// parent shows everywhere except on the line itself.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace designer {

// The pen of a line: colour, width in pixels and style. Every change of a setting tells
// the owner, so that a line repaints whether its pen is replaced or changed in place.
class TPen {
public:
    TPen() = default;
    // Copies the settings only; the copy has its own owner.
    TPen(const TPen& other) : color_(other.color_), width_(other.width_), style_(other.style_) {}
    TPen& operator=(const TPen& other);

    QColor color() const { return color_; }
    int width() const { return width_; }
    Qt::PenStyle style() const { return style_; }
    void setColor(const QColor& color);
    void setWidth(int width);
    void setStyle(Qt::PenStyle style);

    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    void changed() const;

    QColor color_ = Qt::black;
    int width_ = 1;
    Qt::PenStyle style_ = Qt::SolidLine;
    std::function<void()> onChange_;
};

enum class TLineOrigin { loTopLeft = 0, loTopRight = 1 };

class TLine : public QWidget {
public:
    explicit TLine(QWidget* parent = nullptr);

    TLineOrigin origin() const { return origin_; }
    void setOrigin(TLineOrigin origin);

    // The line's own pen; changing its settings repaints the line.
    TPen& pen() { return pen_; }
    const TPen& pen() const { return pen_; }
    // Copies the given pen's settings into the line's own pen.
    void setPen(const TPen& pen) { pen_ = pen; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLineOrigin origin_ = TLineOrigin::loTopLeft;
    TPen pen_;
};

} // namespace designer
