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
//
// A text that the field cuts is whole in its tooltip and its accessible description,
// after the hint and the description that the window gives the field; a field that shows
// all of its text has the window's texts alone, so the pointer brings up no tooltip that
// repeats what is in plain sight. The window sets its texts with setToolTip and
// setAccessibleDescription, in any language, at any time: the field keeps them apart from
// the text it adds. A right click on an output field, which is disabled so the user can't
// select in it, opens a menu whose one entry copies the whole text.
class NumberField : public QLineEdit {
public:
    NumberField(const QString& text, QWidget* parent);

    // Shows a text that the program wrote; nothing happens when it is already shown.
    void showText(const QString& newText);

    // Whether the field's box shows the whole text.
    bool showsWholeText() const;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Leaving the field for another control shows its text from the start again.
    void focusOutEvent(QFocusEvent* event) override;
    // Undo and redo belong to the window, whose history holds the field's typing as one
    // step: the field's own undo never takes the keys (event() lets them pass).
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Brings the tooltip and the accessible description up to date with the text.
    void describeText();
    void showCopyMenu(const QPoint& globalPos);

    QString hint_;             // the window's tooltip
    QString description_;      // the window's accessible description
    QString shownHint_;        // the tooltip as the field last set it
    QString shownDescription_; // the description as the field last set it
    bool describing_ = false;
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
