// Snapshots of the designer's whole state, and putting one back without running handlers.
#include "designer/formdesigner.h"

namespace designer {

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
    s.speedCaption = LabelMaxSpeepKM.caption();
    s.bodyTable = bodyTable;
    s.maxCargo = maxCargo;
    s.gunRestEnergy = gunRestEnergy;
    s.modified = modified;
    s.state = state_;
    return s;
}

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

} // namespace designer
