// The widgets of the designer window's controls: Qt's line edit, slider and combo box,
// made to show what the designer holds and to move only when the user means it.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSlider>

namespace designer {

// A text field. A text that the program writes is shown from its first character: a
// narrow field cuts the end of a number off, never its beginning or its sign. In the
// field that the user is typing in, the cursor stays where the user left it.
class NumberField : public QLineEdit {
public:
    NumberField(const QString& text, QWidget* parent);

    // Shows a text that the program wrote; nothing happens when it is already shown.
    void showText(const QString& newText);

protected:
    // Leaving the field for another control shows its text from the start again.
    void focusOutEvent(QFocusEvent* event) override;
    // Undo and redo belong to the window, whose history holds the field's typing as one
    // step: the field's own undo never takes the keys.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A slider. Up and Page Up move the thumb towards the minimum, Down and Page Down towards
// the maximum, as Left and Right do. The wheel moves it only while it has the focus.
class TrackBar : public QSlider {
public:
    explicit TrackBar(QWidget* parent);

    // Ends a press on the slider at once, whether it drags the thumb or repeats a step
    // of a click on the track, without telling anyone: the thumb stays where the
    // designer put it, no handler runs, and the mouse moves nothing until the next press.
    void interrupt();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void endPress();

    bool pressed_ = false;     // a mouse button is down on the slider
    bool interrupted_ = false; // interrupt() ran during the press now being handled
};

// The body-type selector: the wheel changes the body type only while it has the focus;
// the open list shows its entries below the box, one line of the window's font each.
class BodySelector : public QComboBox {
public:
    explicit BodySelector(QWidget* parent);

protected:
    void wheelEvent(QWheelEvent* event) override;
};

// The look of the window's controls on top of the desktop's style: hints come after the
// pointer has rested for the layout's delay, and the selector's box gives its text all
// the width that the longest body type needs and the arrow the rest.
class ControlStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl subControl, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

} // namespace designer
