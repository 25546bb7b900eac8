// The field model: the controls of the designer window as plain objects with the exact
// change semantics that the calculations rely on. A write that changes a text or a slider
// position runs the control's change handler at once, nested inside the write.
#pragma once

#include "numbers/errors.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace designer {

// Every object that can notify a handler; handlers take it as their sender and only
// pass it on.
class TObject {
public:
    virtual ~TObject() = default;
};
using Sender = TObject*;
using ChangeHandler = std::function<void(Sender)>;

// Background colours of the text fields.
enum class Color { clMoneyGreen, clWindow, clRed };
const char* colorName(Color c);

class TextField;
class Slider;
class ComboBox;
class Label;

// Told of every change the program makes to a control, so that a view can mirror the
// controls without polling. It must not write back into the controls.
class ControlObserver {
public:
    virtual ~ControlObserver() = default;
    virtual void textChanged(const TextField&) {}
    virtual void colorChanged(const TextField&) {}
    virtual void sliderChanged(const Slider&) {}
    virtual void selectionChanged(const ComboBox&) {}
    virtual void captionChanged(const Label&) {}
};

// State shared by the controls of one window.
class FieldContext {
public:
    // Once the window is shown, every text write is an error boundary: an error that the
    // written field's handler raises is shown there and the write returns normally.
    bool writesAreBoundaries = false;
    ErrorReporter* reporter = nullptr;
    ControlObserver* observer = nullptr;

    // Nesting of handlers now running, and the deepest nesting seen.
    int depth = 0;
    int deepest = 0;

    // Shows an error that reached a boundary.
    void report(const DesignerError& e) const;

    // Runs a change handler, counting its nesting.
    void run(const ChangeHandler& handler, Sender sender);
};

class Control : public TObject {
public:
    Control(FieldContext& context, const char* name) : context_(context), name_(name) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const char* name() const { return name_; }

protected:
    FieldContext& context_;
    const char* name_;
};

// A single-line text box. Input fields are enabled, on the window background, and have a
// change handler; output fields are disabled, on clMoneyGreen, and have none. The total
// mass alone is an output left enabled: the user may type into it, nothing reacts.
class TextField : public Control {
public:
    enum class Kind { Input, Output, EnabledOutput };

    TextField(FieldContext& context, const char* name, Kind kind, const char* startText = "0");

    bool enabled() const { return enabled_; }
    const QString& text() const { return text_; }
    Color color() const { return color_; }

    void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

    // Writes a text: nothing happens when it equals the current one; otherwise the new
    // text is stored and the change handler runs before the write returns.
    void setText(const QString& text);

    // Sets the background colour; runs no handler.
    void setColor(Color color);

    // Puts back a saved text and colour as they were: runs no handler and tells no
    // observer (see TFormDesigner::restore).
    void restore(const QString& text, Color color) {
        text_ = text;
        color_ = color;
    }

private:
    bool enabled_;
    QString text_;
    Color color_;
    ChangeHandler onChange_;
};

// A horizontal slider with Min <= Position <= Max at all times.
class Slider : public Control {
public:
    Slider(FieldContext& context, const char* name, int position)
        : Control(context, name), position_(position) {}

    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }

    void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

    // Program settings. Each goes through one update that clamps the position into the
    // new range and runs the handler only when the position changes. A minimum above the
    // maximum, or a maximum below the minimum, is ignored entirely.
    void setPosition(int v);
    void setMin(int v);
    void setMax(int v);

    // The user moves the thumb: the position is clamped into the range and the handler
    // runs, even when the position did not change.
    void userMove(int v);

    // Puts back a saved range and position as they were: runs no handler and tells no
    // observer. The saved values come from a slider, so Min <= Position <= Max holds.
    void restore(int min, int max, int position) {
        min_ = min;
        max_ = max;
        position_ = position;
    }

private:
    void update(int wanted, int lo, int hi);

    int min_ = 0;
    int max_ = 1000;
    int position_;
    ChangeHandler onChange_;
};

// The body-type selector: always one of its entries, never typed into or emptied.
class ComboBox : public Control {
public:
    ComboBox(FieldContext& context, const char* name, QStringList items)
        : Control(context, name), items_(std::move(items)) {}

    const QStringList& items() const { return items_; }
    int itemIndex() const { return index_; }

    void setOnChange(ChangeHandler handler) { onChange_ = std::move(handler); }

    // The user picks entry index; the handler runs only when it differs from the current
    // one. Indices outside the list are ignored.
    void userSelect(int index);

    // Puts back a saved selection: runs no handler and tells no observer.
    void restore(int index) { index_ = index; }

private:
    QStringList items_;
    int index_ = 0;
    ChangeHandler onChange_;
};

// A caption; it has no handler and is never read by the calculations.
class Label : public Control {
public:
    Label(FieldContext& context, const char* name, QString caption)
        : Control(context, name), caption_(std::move(caption)) {}

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    // Puts back a saved caption: tells no observer.
    void restore(const QString& caption) { caption_ = caption; }

private:
    QString caption_;
};

} // namespace designer
