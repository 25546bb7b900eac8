/*
 * Runs a candidate's lines on a scratch designer. A replay restores start-up, selects the body
 * type, then goes through the controls in canonical order, using the key's position where there is
 * one and the starting state's otherwise. The form carries the state from line to line, so ranges
 * and results depend on the lines already run. The single steps are public so that a caller can
 * run part of the lines, read the form and go on.
 */
#include "goal/replay.h"

#include "goal/goal.h"

namespace designer {

// key[0] is the body type and the positions follow in the order of the goal file's vary lines, not
// of the levels. The position for the second vary line is thus key[2], even if its control is
// moved first.
std::optional<qlonglong> keyPosition(const GoalSpace& space, const std::vector<qlonglong>& key,
                                     int c) {
    std::optional<qlonglong> asked;
    for (std::size_t l = 0; l < space.levelControl.size(); ++l)
        if (space.levelControl[l] == c)
            asked = key[1 + space.levelVary[l]];
    return asked;
}

// The reporter and the form are taken from owned_ when no designer is given, so owned_ must stay
// declared before them in the class. The space is held by reference and must outlive the replay.
Replay::Replay(const GoalSpace& space, ScratchDesigner* given)
    : space_(space), owned_(given ? nullptr : std::make_unique<ScratchDesigner>(space.separator)),
      silent_(given ? given->reporter() : owned_->reporter()),
      form_(given ? given->form() : owned_->form()), startup_(space.startup) {
    form_.setDecimalSeparator(space.separator);
    // Texts of its own: workers on other threads share no counted text, whose counts every
    // restore would otherwise move on both processors' caches.
    for (QString& text : startup_.texts)
        text = QString(text.constData(), text.size());
    startup_.speedCaption =
        QString(startup_.speedCaption.constData(), startup_.speedCaption.size());
    form_.restore(startup_);
    // Both lists run parallel to goalControls(), with nullptr in the one that doesn't apply. move
    // and moveToStart tell an edit from a slide by that null.
    for (const GoalControl& control : goalControls()) {
        const QLatin1StringView name(control.name);
        sliders_.push_back(control.typed ? nullptr : form_.findSlider(name));
        fields_.push_back(control.typed ? form_.findTextField(name) : nullptr);
    }
    const std::size_t levels = space_.levelControl.size();
    // The levels are in canonical order, so the last one holds the last varied control. With no
    // levels, -1 makes the loop check all the controls.
    const int last = levels ? space_.levelControl.back() : -1;
    for (std::size_t c = static_cast<std::size_t>(last + 1); c < goalControls().size(); ++c)
        if (!isStartup(static_cast<int>(c)))
            trailingNoOp_ = false;
}

void Replay::start(int body) {
    form_.restore(startup_);
    silent_.clear();
    // Selected after the errors are cleared, so an error raised by the selection itself is kept.
    form_.userSelectBody(body);
}

void Replay::move(int c, qlonglong position) {
    if (TextField* field = fields_[c]) {
        const QString text = QString::number(position);
        if (field->text() != text)
            form_.userEdit(*field, text);
        return;
    }
    form_.userSlide(*sliders_[c], static_cast<int>(position));
}

// A barrel count goes back as the text stored in the space, not as a number, so a text that is no
// plain integer needs no conversion.
void Replay::moveToStart(int c) {
    if (TextField* field = fields_[c]) {
        if (field->text() != space_.texts[c])
            form_.userEdit(*field, space_.texts[c]);
        return;
    }
    form_.userSlide(*sliders_[c], space_.positions[c]);
}

// Both ends are left out: after -1 and before 3 runs controls 0, 1 and 2. Neighbouring controls
// have nothing between them and nothing runs.
void Replay::fixedLines(int after, int before) {
    for (int c = after + 1; c < before; ++c)
        moveToStart(c);
}

int Replay::nextControl(std::size_t level) const {
    return level + 1 < space_.levelControl.size() ? space_.levelControl[level + 1]
                                                  : static_cast<int>(goalControls().size());
}

// A slider's limits are read from the form as it stands, so the lines before this level must have
// run. For a slider from 0 to 50, bounds 20 and 80 give 20 to 50, while 60 and 80 both clamp to 50
// and leave one position.
std::pair<qlonglong, qlonglong> Replay::range(std::size_t level) const {
    const int c = space_.levelControl[level];
    const Vary& vary = space_.goal.varies[space_.levelVary[level]];
    if (goalControls()[c].typed)
        return {*vary.from, *vary.to};
    const Slider& slider = *sliders_[c];
    const qlonglong lo = slider.min();
    // std::clamp needs its lower limit not above the upper one, so a slider whose maximum lies
    // below its minimum is taken as the single position min.
    const qlonglong hi = std::max(slider.max(), slider.min());
    if (!vary.from)
        return {lo, hi};
    return {std::clamp(*vary.from, lo, hi), std::clamp(*vary.to, lo, hi)};
}

TFormDesigner::Snapshot Replay::replay(const std::vector<qlonglong>& key) {
    start(static_cast<int>(key[0]));
    for (std::size_t c = 0; c < goalControls().size(); ++c) {
        const int control = static_cast<int>(c);
        if (const std::optional<qlonglong> asked = keyPosition(space_, key, control))
            move(control, *asked);
        else
            moveToStart(control);
    }
    return form_.snapshot();
}

bool Replay::isStartup(int c) const {
    const GoalControl& control = goalControls()[c];
    const QLatin1StringView name(control.name);
    if (control.typed)
        return space_.texts[c] == startupText(name);
    return space_.positions[c] == startupPosition(name);
}

// The snapshot's texts are matched to names by index, so they must be in the order of
// form_.textFields(). An unknown name gives an empty text.
QString Replay::startupText(QLatin1StringView name) const {
    const std::vector<TextField*>& all = form_.textFields();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (QLatin1StringView(all[i]->name()) == name)
            return startup_.texts[i];
    return {};
}

int Replay::startupPosition(QLatin1StringView name) const {
    const std::vector<Slider*>& all = form_.sliders();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (QLatin1StringView(all[i]->name()) == name)
            return startup_.sliders[i].position;
    return 0;
}

std::optional<Real> Replay::read(const TextField& field) const {
    return realOrNothing(field.text(), space_.separator);
}

} // namespace designer
