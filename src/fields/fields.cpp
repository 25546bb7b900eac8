/*
 * Holds the state of form controls and passes changes on to an optional observer and to the
 * control's change handler. A text or slider write stores the new value first, then tells the
 * observer, then runs the handler through FieldContext::run. Writing an unchanged text stops
 * early, so handlers that write to each other's fields come to rest once the values settle.
 * Colours and captions reach the observer only.
 */
#include "fields/fields.h"

namespace designer {

const char* colorName(Color c) {
    switch (c) {
    case Color::clMoneyGreen:
        return "clMoneyGreen";
    case Color::clWindow:
        return "clWindow";
    case Color::clRed:
        return "clRed";
    }
    return "clWindow";
}

void FieldContext::report(const DesignerError& e) const {
    if (reporter)
        reporter->showError(boxMessage(e.message()));
}

void FieldContext::run(const ChangeHandler& handler, Sender sender) {
    if (!handler)
        return;
    // The destructor lowers the depth even when the handler throws, while deepest keeps the peak:
    // from zero, a handler that triggers one more leaves depth 0 and deepest 2.
    struct Nesting {
        FieldContext& c;
        explicit Nesting(FieldContext& ctx) : c(ctx) {
            if (++c.depth > c.deepest)
                c.deepest = c.depth;
        }
        ~Nesting() { --c.depth; }
    } nesting(*this);
    handler(sender);
}

TextField::TextField(FieldContext& context, const char* name, Kind kind, const char* startText)
    : Control(context, name), enabled_(kind != Kind::Output), text_(QString::fromUtf8(startText)),
      color_(kind == Kind::Input ? Color::clWindow : Color::clMoneyGreen) {}

void TextField::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    if (context_.observer)
        context_.observer->textChanged(*this);
    if (!onChange_)
        return;
    // Without write boundaries a DesignerError reaches whoever set the text; with them it is
    // reported here and the writer carries on. The new text stays either way.
    if (!context_.writesAreBoundaries) {
        context_.run(onChange_, this);
        return;
    }
    try {
        context_.run(onChange_, this);
    } catch (const DesignerError& e) {
        context_.report(e);
    }
}

void TextField::setColor(Color color) {
    if (color == color_)
        return;
    color_ = color;
    if (context_.observer)
        context_.observer->colorChanged(*this);
}

void Slider::setPosition(int v) {
    update(v, min_, max_);
}

void Slider::setMin(int v) {
    if (v > max_)
        return;
    update(position_, v, max_);
}

void Slider::setMax(int v) {
    if (v < min_)
        return;
    update(position_, min_, v);
}

void Slider::update(int wanted, int lo, int hi) {
    if (wanted < lo)
        wanted = lo;
    if (wanted > hi)
        wanted = hi;
    // With range 0 to 10 and position 3, setMin(5) moves the position to 5 and runs the handler,
    // while setMin(2) only tells the observer.
    const bool rangeChanged = lo != min_ || hi != max_;
    min_ = lo;
    max_ = hi;
    if (wanted == position_) {
        if (rangeChanged && context_.observer)
            context_.observer->sliderChanged(*this);
        return;
    }
    position_ = wanted;
    if (context_.observer)
        context_.observer->sliderChanged(*this);
    context_.run(onChange_, this);
}

void Slider::userMove(int v) {
    if (v < min_)
        v = min_;
    if (v > max_)
        v = max_;
    if (v != position_) {
        position_ = v;
        if (context_.observer)
            context_.observer->sliderChanged(*this);
    }
    // Unlike update, this runs the handler even when the position stays the same.
    context_.run(onChange_, this);
}

void ComboBox::userSelect(int index) {
    if (index < 0 || index >= items_.size() || index == index_)
        return;
    index_ = index;
    if (context_.observer)
        context_.observer->selectionChanged(*this);
    context_.run(onChange_, this);
}

void Label::setCaption(const QString& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    if (context_.observer)
        context_.observer->captionChanged(*this);
}

} // namespace designer
