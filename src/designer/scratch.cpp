/*
 * Runs designers off screen to learn what state they would reach. A start discards the previous
 * designer, builds a new one, hands it its settings and only then creates it, since creation is
 * what loads them. The free functions do this on a temporary designer and return its state by
 * value, so the result outlives it.
 */
#include "designer/scratch.h"

namespace designer {

DesignerState stateOf(const TFormDesigner& form) {
    return {form.snapshot(), form.decimalSeparator()};
}

DesignerState startupState(const IniDocument& coefficients, QChar separator) {
    ScratchDesigner scratch(separator);
    return stateOf(scratch.start(coefficients));
}

DesignerState startupState(const QString& settingsPath, QChar separator) {
    ScratchDesigner scratch(separator);
    return stateOf(scratch.start(settingsPath));
}

ScratchDesigner::ScratchDesigner(QChar separator)
    : separator_(separator),
      form_(std::make_unique<TFormDesigner>(reporter_, reporter_, separator)) {}

TFormDesigner& ScratchDesigner::fresh() {
    // The old designer goes before the errors are cleared, so nothing it reports while being
    // destroyed reaches the new one's record.
    form_.reset();
    reporter_.clear();
    form_ = std::make_unique<TFormDesigner>(reporter_, reporter_, separator_);
    return *form_;
}

TFormDesigner& ScratchDesigner::start(const IniDocument& coefficients) {
    TFormDesigner& form = fresh();
    form.setSettingsDocument(coefficients);
    form.create();
    return form;
}

TFormDesigner& ScratchDesigner::start(const QString& settingsPath) {
    TFormDesigner& form = fresh();
    // An empty path names no file; the designer would otherwise take world.ini in the
    // current folder.
    if (settingsPath.isEmpty())
        form.setSettingsDocument(IniDocument());
    else
        form.setSettingsPath(settingsPath);
    form.create();
    return form;
}

TFormDesigner& ScratchDesigner::restore(const DesignerState& state) {
    // Kept here too, so that a later start builds its designer with the restored separator.
    separator_ = state.separator;
    reporter_.clear();
    form_->setDecimalSeparator(state.separator);
    form_->restore(state.snapshot);
    return *form_;
}

} // namespace designer
