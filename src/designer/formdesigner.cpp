// The designer window's construction, start-up, closing and user actions.
#include "designer/formdesigner.h"

#include "settings/inifile.h"

#include <QDir>

namespace designer {

namespace {
// Builds the designer window's core and carries it from start-up through user actions to closing.
// The constructor collects the controls into ordered lists and attaches the change handlers, so a
// later text, slider or body-type change starts a recalculation. create must run before user
// actions or a close take effect, because both check state_ for Open. User input goes through
// runUserAction, which reports a DesignerError and then tells the listeners. Closing consults the
// modified flag and may save first; a save that raises a DesignerError keeps the window open.
QStringList bodyTypeCaptions() {
    QStringList list;
    // The captions keep the order of bodyTypes, so a position in the selector is also an index
    // into that table.
    for (const auto& type : bodyTypes)
        list << QString::fromUtf8(type.caption);
    return list;
}
} // namespace

TFormDesigner::TFormDesigner(ErrorReporter& reporter, CloseConfirmation& confirmation,
                             QChar decimalSeparator)
    : cbBody(context_, "cbBody", bodyTypeCaptions()), reporter_(reporter),
      confirmation_(confirmation), separator_(decimalSeparator) {
    // The controls were built earlier with a reference to context_, so setting the reporter here
    // reaches them all without touching each one.
    context_.reporter = &reporter_;
    // Snapshots store their texts in this order, and the look-ups by name search only this list. A
    // new field must be added here as well as declared in the class.
    textFields_ = {
        &maxSpeed,
        &koeffMaxSpeedRegress,
        &massBody,
        &koeffBodyEnergy,
        &koeffBodySpeed,
        &koeffBodyCargo,
        &koeffReactorEnergy,
        &koeffAkkCapacity,
        &koeffRadarEnergy,
        &koeffRadarRange,
        &koeffKuzovEnergy,
        &koeffKuzovMaxCargo,
        &koeffDobEnergy,
        &koeffMiningRate,
        &koeffZPEnergy,
        &koeffZPCapacity,
        &koeffZPRestoringRate,
        &koeffGunEnergy,
        &barrelGunCount,
        &koeffGunRange,
        &koeffGunPower,
        &koeffGunRestoringRate,
        &koeffRocketEnergy,
        &barrelRocketCount,
        &koeffRocketPower,
        &koeffRocketRestoringRate,
        &koeffBuildRate,
        &enerBody,
        &bodyMaxVelocity,
        &enerCargo,
        &bodyMaxCargo,
        &massReactor,
        &enerReactor,
        &massAkk,
        &akkCapacity,
        &massRadar,
        &enerRadar,
        &radarRange,
        &massKuzov,
        &enerKuzov,
        &kuzovMaxCargo,
        &massDob,
        &enerDob,
        &miningRate,
        &massZP,
        &enerZP,
        &zpCapacity,
        &zpRestoringRate,
        &zpRestoringTime,
        &massGun,
        &enerGun,
        &massGunAll,
        &enerGunAll,
        &gunRange,
        &gunPower,
        &gunRestoringRate,
        &gunReloadTime,
        &massRocket,
        &enerRocket,
        &massRocketAll,
        &enerRocketAll,
        &rocketPower,
        &rocketRestoringRate,
        &rocketReloadTime,
        &massTotal,
        &enerTotal,
        &akkLiveTime,
        &buildTime,
    };
    sliders_ = {&tbBodyMass,  &tbSpeedCargo,    &tbReactor,       &tbAkk,
                &tbRadar,     &tbKuzov,         &tbDob,           &tbZP,
                &tbZPBalance, &tbGun,           &tbGunRangeVsETC, &tbGunPowerVsRate,
                &tbRocket,    &tbRocketBalance1};
    // Entry i of the name list belongs to entry i of the control list. The look-ups rely on that
    // pairing, so neither list may change alone afterwards.
    for (const TextField* field : textFields_)
        textFieldNames_.emplace_back(field->name());
    for (const Slider* slider : sliders_)
        sliderNames_.emplace_back(slider->name());
    // Wired last, once the controls and lists are complete, so no handler can run on a half-built
    // window.
    wireHandlers();
}

void TFormDesigner::wireHandlers() {
    // Turns a member handler into a callback that holds this window's address. The callbacks stay
    // valid because the class can't be copied and owns the controls that keep them.
    const auto bind = [this](auto handler) {
        return [this, handler](Sender sender) { (this->*handler)(sender); };
    };
    // Only input fields are wired here. The output fields get no handler, nor does massTotal,
    // although it accepts typing: editing it starts no recalculation from here.
    maxSpeed.setOnChange(bind(&TFormDesigner::maxSpeedChange));
    koeffMaxSpeedRegress.setOnChange(bind(&TFormDesigner::koeffMaxSpeedRegressChange));
    massBody.setOnChange(bind(&TFormDesigner::massBodyChange));
    koeffBodyEnergy.setOnChange(bind(&TFormDesigner::koeffBodyEnergyChange));
    koeffBodySpeed.setOnChange(bind(&TFormDesigner::koeffBodySpeedChange));
    koeffBodyCargo.setOnChange(bind(&TFormDesigner::koeffBodyCargoChange));
    koeffReactorEnergy.setOnChange(bind(&TFormDesigner::koeffReactorEnergyChange));
    koeffAkkCapacity.setOnChange(bind(&TFormDesigner::koeffAkkCapacityChange));
    koeffRadarEnergy.setOnChange(bind(&TFormDesigner::koeffRadarEnergyChange));
    koeffRadarRange.setOnChange(bind(&TFormDesigner::koeffRadarRangeChange));
    koeffKuzovEnergy.setOnChange(bind(&TFormDesigner::koeffKuzovEnergyChange));
    koeffKuzovMaxCargo.setOnChange(bind(&TFormDesigner::koeffKuzovMaxCargoChange));
    koeffDobEnergy.setOnChange(bind(&TFormDesigner::koeffDobEnergyChange));
    koeffMiningRate.setOnChange(bind(&TFormDesigner::koeffMiningRateChange));
    koeffZPEnergy.setOnChange(bind(&TFormDesigner::koeffZPEnergyChange));
    koeffZPCapacity.setOnChange(bind(&TFormDesigner::koeffZPCapacityChange));
    koeffZPRestoringRate.setOnChange(bind(&TFormDesigner::koeffZPRestoringRateChange));
    koeffGunEnergy.setOnChange(bind(&TFormDesigner::koeffGunEnergyChange));
    barrelGunCount.setOnChange(bind(&TFormDesigner::barrelGunCountChange));
    koeffGunRange.setOnChange(bind(&TFormDesigner::koeffGunRangeChange));
    koeffGunPower.setOnChange(bind(&TFormDesigner::koeffGunPowerChange));
    koeffGunRestoringRate.setOnChange(bind(&TFormDesigner::koeffGunRestoringRateChange));
    koeffRocketEnergy.setOnChange(bind(&TFormDesigner::koeffRocketEnergyChange));
    barrelRocketCount.setOnChange(bind(&TFormDesigner::barrelRocketCountChange));
    koeffRocketPower.setOnChange(bind(&TFormDesigner::koeffRocketPowerChange));
    koeffRocketRestoringRate.setOnChange(bind(&TFormDesigner::koeffRocketRestoringRateChange));
    koeffBuildRate.setOnChange(bind(&TFormDesigner::koeffBuildRateChange));

    tbBodyMass.setOnChange(bind(&TFormDesigner::tbBodyMassChange));
    tbSpeedCargo.setOnChange(bind(&TFormDesigner::tbSpeedCargoChange));
    tbReactor.setOnChange(bind(&TFormDesigner::tbReactorChange));
    tbAkk.setOnChange(bind(&TFormDesigner::tbAkkChange));
    tbRadar.setOnChange(bind(&TFormDesigner::tbRadarChange));
    tbKuzov.setOnChange(bind(&TFormDesigner::tbKuzovChange));
    tbDob.setOnChange(bind(&TFormDesigner::tbDobChange));
    tbZP.setOnChange(bind(&TFormDesigner::tbZPChange));
    tbZPBalance.setOnChange(bind(&TFormDesigner::tbZPBalanceChange));
    tbGun.setOnChange(bind(&TFormDesigner::tbGunChange));
    tbGunRangeVsETC.setOnChange(bind(&TFormDesigner::tbGunRangeVsETCChange));
    tbGunPowerVsRate.setOnChange(bind(&TFormDesigner::tbGunPowerVsRateChange));
    tbRocket.setOnChange(bind(&TFormDesigner::tbRocketChange));
    tbRocketBalance1.setOnChange(bind(&TFormDesigner::tbRocketBalance1Change));

    cbBody.setOnChange(bind(&TFormDesigner::cbBodyChange));
}

// Returns the field whose whole name matches, or null when there is none, so callers with names
// from outside must check the result.
TextField* TFormDesigner::findTextField(QAnyStringView name) const {
    for (std::size_t i = 0; i < textFields_.size(); ++i)
        if (QAnyStringView::equal(name, textFieldNames_[i]))
            return textFields_[i];
    return nullptr;
}

Slider* TFormDesigner::findSlider(QAnyStringView name) const {
    for (std::size_t i = 0; i < sliders_.size(); ++i)
        if (QAnyStringView::equal(name, sliderNames_[i]))
            return sliders_[i];
    return nullptr;
}

// A path that was set wins, even an empty one. Otherwise the current directory is asked on every
// call, so the answer follows a change of directory: "/home/ship" gives "/home/ship/world.ini".
QString TFormDesigner::settingsPath() const {
    if (settingsPath_)
        return *settingsPath_;
    // Without a current directory the path would read "/world.ini", a file at the root of
    // the file system: there is no settings path then.
    const QString folder = QDir::currentPath();
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/world.ini");
}

// The nested handler run finds "0" instead of an empty text and writes nothing here, so the
// recursion stops after one extra level. A text of spaces is not empty and stays as it is.
void TFormDesigner::zeroIfEmpty(TextField& field) {
    if (field.text().isEmpty())
        field.setText(QStringLiteral("0"));
}

// ---- Life of the window ---------------------------------------------------------------

void TFormDesigner::create() {
    state_ = State::Creating;
    try {
        // Write boundaries are switched on only after this call, so an error during start-up
        // abandons the rest of FormCreate instead of ending at a single write.
        FormCreate(this);
    } catch (const DesignerError& e) {
        context_.report(e);
    }
    // Remember what start-up left, for the save (see saveSettings).
    for (std::size_t i = 0; i < mainKeys.size(); ++i)
        startup_.mainTexts[i] = mainField(i).text();
    startup_.bodyTable = bodyTable;
    // From now on the window counts as shown.
    context_.writesAreBoundaries = true;
    state_ = State::Open;
}

void TFormDesigner::FormCreate(Sender sender) {
    loadSettings();
    // The body type's values must be in the fields before the hull mass is written, since that
    // write runs the mass handler, which calculates from them.
    cbBodyChange(sender);
    massBody.setText(QStringLiteral("200"));
    // Cleared last because the handlers run above can mark the design as changed; a fresh window
    // would otherwise ask to save on closing.
    modified = false;
}

bool TFormDesigner::userClose() {
    // A repeated close of a closed window succeeds without asking again, while a close during
    // start-up is refused.
    if (state_ != State::Open)
        return state_ == State::Closed;
    lastCloseAsked_ = false;
    try {
        TCloseAction action = TCloseAction::caFree;
        FormClose(this, action);
    } catch (const DesignerError& e) {
        context_.report(e);
        // state_ is still Open here, so the user can go on working or try to close again.
        return false;
    }
    state_ = State::Closed;
    return true;
}

void TFormDesigner::FormClose(Sender, TCloseAction&) {
    if (!modified)
        return;
    // Set before the question, so it stays true whatever the answer and even when the save fails.
    lastCloseAsked_ = true;
    // Answering No returns normally, so the window closes and the changes are dropped.
    if (confirmation_.askSave())
        saveSettings();
}

// ---- User actions ---------------------------------------------------------------------

void TFormDesigner::runUserAction(const std::function<void()>& action) {
    // Outside the Open state the action is dropped and the listeners hear nothing.
    if (state_ != State::Open)
        return;
    try {
        action();
    } catch (const DesignerError& e) {
        context_.report(e);
    }
    // Reached after a reported error too, because the action may have changed some controls before
    // it stopped.
    tellActionListeners();
}

int TFormDesigner::addActionListener(std::function<void()> listener) {
    // Numbers start at 1 and are not handed out again after a removal, so an old number can't
    // remove a newer listener.
    actionListeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void TFormDesigner::removeActionListener(int id) {
    // An unknown number removes nothing.
    std::erase_if(actionListeners_, [id](const auto& entry) { return entry.first == id; });
}

void TFormDesigner::tellActionListeners() {
    // A listener may add or remove listeners: it runs on a copy of the list.
    const auto listeners = actionListeners_;
    // A listener removed during this round is still called once more, and one added now waits for
    // the next round. Whatever a listener captures must therefore outlive the round.
    for (const auto& [id, listener] : listeners)
        listener();
}

void TFormDesigner::userEdit(TextField& field, const QString& text) {
    // Typing into a disabled field is no action at all: the text stays and no listener is told.
    if (!field.enabled())
        return;
    // Capturing by reference is enough because the action finishes before runUserAction returns.
    runUserAction([&] { field.setText(text); });
}

void TFormDesigner::userSlide(Slider& slider, int position) {
    runUserAction([&] { slider.userMove(position); });
}

void TFormDesigner::userSelectBody(int index) {
    runUserAction([&] { cbBody.userSelect(index); });
}

} // namespace designer
