// Snapshots of the designer's whole state, and putting one back without running handlers.
#include "designer/formdesigner.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace designer {

// Texts, colours and sliders are stored by position, with no names: entry i belongs to the i-th
// field or slider. A snapshot therefore fits only a designer that lists the same controls in the
// same order.
TFormDesigner::Snapshot TFormDesigner::snapshot() const {
    Snapshot s;
    s.texts.reserve(textFields_.size());
    s.colors.reserve(textFields_.size());
    for (const TextField* field : textFields_) {
        s.texts.push_back(field->text());
        s.colors.push_back(field->color());
    }
    s.sliders.reserve(sliders_.size());
    for (const Slider* slider : sliders_)
        s.sliders.push_back({slider->min(), slider->max(), slider->position()});
    s.body = cbBody.itemIndex();
    // The caption is kept as text because restore puts it back as it was and does not work it out
    // again.
    s.speedCaption = LabelMaxSpeepKM.caption();
    s.bodyTable = bodyTable;
    s.maxCargo = maxCargo;
    s.gunRestEnergy = gunRestEnergy;
    s.modified = modified;
    s.state = state_;
    return s;
}

// The loops run over this designer's controls and index the snapshot unchecked, so it must hold at
// least as many entries as there are controls. decodeWork refuses autosaves whose counts differ.
void TFormDesigner::restore(const Snapshot& s) {
    for (std::size_t i = 0; i < textFields_.size(); ++i)
        textFields_[i]->restore(s.texts[i], s.colors[i]);
    for (std::size_t i = 0; i < sliders_.size(); ++i)
        sliders_[i]->restore(s.sliders[i].min, s.sliders[i].max, s.sliders[i].position);
    cbBody.restore(s.body);
    LabelMaxSpeepKM.restore(s.speedCaption);
    bodyTable = s.bodyTable;
    maxCargo = s.maxCargo;
    gunRestEnergy = s.gunRestEnergy;
    modified = s.modified;
    state_ = s.state;
    // Text writes are error boundaries from the moment the window is shown.
    context_.writesAreBoundaries = s.state != State::Creating;
}

bool TFormDesigner::Snapshot::operator==(const Snapshot& o) const {
    const auto sameSliders = [](const std::vector<SliderState>& a,
                                const std::vector<SliderState>& b) {
        // Given both ends, std::equal also returns false when the lists differ in length.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const SliderState& x, const SliderState& y) {
                              return x.min == y.min && x.max == y.max && x.position == y.position;
                          });
    };
    // Reals are compared by their bits, not by value: 0.0 and -0.0 count as different, while a NaN
    // equals a NaN with the same bits. With plain ==, a snapshot holding a NaN would not even
    // equal itself.
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const auto sameTable = [&](const BodyTable& a, const BodyTable& b) {
        for (std::size_t i = 0; i < a.bodyKoeffs.size(); ++i)
            if (bits(a.bodyKoeffs[i]) != bits(b.bodyKoeffs[i]))
                return false;
        return a.bodyMaxSpeeds == b.bodyMaxSpeeds;
    };
    return texts == o.texts && colors == o.colors && sameSliders(sliders, o.sliders) &&
           body == o.body && speedCaption == o.speedCaption && sameTable(bodyTable, o.bodyTable) &&
           maxCargo == o.maxCargo && bits(gunRestEnergy) == bits(o.gunRestEnergy) &&
           modified == o.modified && state == o.state;
}

// The whole state is put back before the observer hears of any control, so it never reads a
// half-restored designer. Every control is announced, changed or not.
void TFormDesigner::restoreAndShow(const Snapshot& s) {
    restore(s);
    if (ControlObserver* observer = context_.observer) {
        for (const TextField* field : textFields_) {
            observer->textChanged(*field);
            observer->colorChanged(*field);
        }
        for (const Slider* slider : sliders_)
            observer->sliderChanged(*slider);
        observer->selectionChanged(cbBody);
        observer->captionChanged(LabelMaxSpeepKM);
    }
    // Runs even when no observer is set.
    tellActionListeners();
}

} // namespace designer
