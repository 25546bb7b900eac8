// Designers that nobody sees: the scratch copies that answer "what would the window show
// if..." by running the real handlers, the driver's designer, the workers' designers. Their
// error box records the messages instead of showing them, and their close question gets
// the answer set beforehand.
#pragma once

#include "designer/formdesigner.h"
#include "settings/inifile.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <memory>

namespace designer {

// The error box and the close question of a designer that nobody sees.
class SilentReporter final : public ErrorReporter, public CloseConfirmation {
public:
    void showError(const QString& text) override { errors << text; }
    bool askSave() override { return answer; }

    // Forgets the recorded errors and answers No again.
    void clear() {
        errors.clear();
        answer = false;
    }

    QStringList errors;  // the box's texts, oldest first
    bool answer = false; // the answer to "Сохранить изменения?"
};

// What scratch work starts from: the designer's whole state and the decimal separator its
// texts are written with, which a snapshot does not hold. It is a plain value: taken on the
// thread that owns the designer, it may be read on any other.
struct DesignerState {
    TFormDesigner::Snapshot snapshot;
    QChar separator = u'.';
};

// The state of a designer as it stands, with its separator.
DesignerState stateOf(const TFormDesigner& form);

// The state that start-up leaves under the coefficients of a settings text held in memory,
// exactly as under a settings file of the same bytes.
DesignerState startupState(const IniDocument& coefficients, QChar separator);
// The same under the settings file at path; an empty path reads no file (the built-in
// values).
DesignerState startupState(const QString& settingsPath, QChar separator);

// A designer that nobody sees, with its silent error box. It is made not started; start
// runs start-up afresh, restore puts a state back without running a handler.
class ScratchDesigner {
public:
    explicit ScratchDesigner(QChar separator = u'.');
    ScratchDesigner(const ScratchDesigner&) = delete;
    ScratchDesigner& operator=(const ScratchDesigner&) = delete;

    // A new designer started up from the coefficients held in memory, or from the
    // settings file at path (empty: none, the built-in values).
    TFormDesigner& start(const IniDocument& coefficients);
    TFormDesigner& start(const QString& settingsPath);

    // Puts the state back with its separator and forgets the recorded errors.
    TFormDesigner& restore(const DesignerState& state);

    TFormDesigner& form() { return *form_; }
    const TFormDesigner& form() const { return *form_; }
    SilentReporter& reporter() { return reporter_; }

private:
    TFormDesigner& fresh();

    QChar separator_;
    SilentReporter reporter_;
    std::unique_ptr<TFormDesigner> form_;
};

} // namespace designer
