// The designer window's core: it owns every control, the body-type table and the private
// values, and every change handler. The window on the screen is a thin view over it.
#pragma once

#include "fields/fields.h"
#include "numbers/numbers.h"
#include "settings/bodytypes.h"
#include "settings/inifile.h"

#include <QAnyStringView>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace designer {

// Asks "Сохранить изменения?" when the window closes with unsaved changes.
class CloseConfirmation {
public:
    virtual ~CloseConfirmation() = default;
    // true for Yes; No, Escape and closing the question by its title bar give false.
    virtual bool askSave() = 0;
};

// The close action of the window; the close handler never changes it.
enum class TCloseAction { caFree };

// The context that every control of the designer refers to. As a base class it is
// built before the controls and destroyed after them.
struct FieldContextOwner {
    FieldContext context_;
};

class TFormDesigner : public TObject, private FieldContextOwner {
public:
    enum class State { Creating, Open, Closed };

    // Sets up every control with its start text, range, position and colour, then wires
    // the change handlers, so that setting up runs no handler.
    TFormDesigner(ErrorReporter& reporter, CloseConfirmation& confirmation, QChar decimalSeparator);
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // ---- Life of the window -------------------------------------------------------
    // Runs FormCreate; an error ends it and is shown, and the window opens all the same.
    // Afterwards the window counts as shown: every text write is an error boundary.
    void create();
    // The user asks the window to close. Returns true when it closed; a failed save
    // leaves it open.
    bool userClose();
    State state() const { return state_; }
    // Whether the last close asked the question.
    bool lastCloseAsked() const { return lastCloseAsked_; }

    // ---- User actions (each an error boundary) ---------------------------------------
    // The user changes the whole content of an input field (or of the total mass).
    void userEdit(TextField& field, const QString& text);
    void userSlide(Slider& slider, int position);
    void userSelectBody(int index);

    // Told after each user action has run its cascade to the end (also when it ended in
    // an error), and after restoreAndShow, so that other views can follow the design.
    // Returns the listener's number, for removeActionListener.
    int addActionListener(std::function<void()> listener);
    void removeActionListener(int id);

    // ---- Snapshots ------------------------------------------------------------------
    // The whole state of the window: every text with its colour, every slider's range
    // and position, the body type, the km/h caption, the private values and whether the
    // window is open. Not the settings path, the separator or what start-up read.
    struct Snapshot {
        struct SliderState {
            int min;
            int max;
            int position;
        };
        std::vector<QString> texts; // in the order of textFields()
        std::vector<Color> colors;
        std::vector<SliderState> sliders; // in the order of sliders()
        int body = 0;
        QString speedCaption;
        BodyTable bodyTable;
        std::int32_t maxCargo = 0;
        double gunRestEnergy = 0;
        bool modified = false;
        State state = State::Creating;

        // The same state to the bit: equal texts, colours, ranges and positions, and
        // private values with the same bits (so a value that is not a number equals
        // itself, and -0 differs from 0).
        bool operator==(const Snapshot& other) const;
    };
    Snapshot snapshot() const;
    // Puts a snapshot back as it was taken. Runs no handler and tells neither the observer
    // nor the action listener: it is meant for a scratch copy that asks "what would the
    // window show if...", which restores the live window's state and then runs the real
    // handlers through the user actions.
    void restore(const Snapshot& snapshot);
    // Puts a snapshot back as restore does, then tells the observer every control as it
    // now stands and the action listeners that the design changed: an undo, an opened
    // design. Runs no handler and shows no error.
    void restoreAndShow(const Snapshot& snapshot);

    // The speed cap that the split holds the top speed to: the maximum speed of the body
    // type, less the fall per tonne times the hull mass above the lightest. Reads the fall
    // coefficient and the hull mass as the split does, so it can raise their errors.
    double speedCap() const;

    // ---- Settings and environment -------------------------------------------------
    // The settings path: the current directory followed by "/world.ini", unless set; empty
    // when the current directory can't be determined (its folder was deleted).
    QString settingsPath() const;
    void setSettingsPath(const QString& path) { settingsPath_ = path; }
    // Start-up reads the world's coefficients from this settings text held in memory, as
    // it would read a settings file of the same bytes, and opens no file. A save still
    // goes to the settings path.
    void setSettingsDocument(IniDocument document) { settingsDocument_ = std::move(document); }
    // The world's coefficients as the window holds them now, as a settings text: the 19
    // keys of section "main" with the fields' texts, and the five values of every body
    // type. A text that a settings file can't hold (one with a line break) is left out, so
    // that start-up takes the built-in value for it.
    IniDocument coefficientsDocument() const;
    QChar decimalSeparator() const { return separator_; }
    // A change of the regional settings: the new separator is used from now on.
    void setDecimalSeparator(QChar separator) { separator_ = separator; }
    void setObserver(ControlObserver* observer) { context_.observer = observer; }
    int deepestNesting() const { return context_.deepest; }

    // ---- Controls, in the order of the window's rows ---------------------------------
    const std::vector<TextField*>& textFields() const { return textFields_; }
    const std::vector<Slider*>& sliders() const { return sliders_; }
    TextField* findTextField(QAnyStringView name) const;
    Slider* findSlider(QAnyStringView name) const;

    // ---- Handlers of the window -------------------------------------------------------
    void FormCreate(Sender sender);
    void FormClose(Sender sender, TCloseAction& action);
    void cbBodyChange(Sender sender);
    int BodyType() const { return cbBody.itemIndex(); }

    // Hull
    void calcMassRanges();
    void tbBodyMassChange(Sender sender);
    void massBodyChange(Sender sender);
    void maxSpeedChange(Sender sender);
    void koeffBodyEnergyChange(Sender sender);
    void koeffBodySpeedChange(Sender sender);
    void koeffMaxSpeedRegressChange(Sender sender);
    // Speed and cargo split
    void tbSpeedCargoChange(Sender sender);
    void koeffBodyCargoChange(Sender sender);
    // Payload budget
    bool checkWeight(Slider& slider, TextField& massField, std::int32_t divisor);
    void koeffBuildRateChange(Sender sender);
    // Energy balance
    void calcEnergy();
    // Support modules
    void tbReactorChange(Sender sender);
    void tbAkkChange(Sender sender);
    void tbRadarChange(Sender sender);
    void tbKuzovChange(Sender sender);
    void tbDobChange(Sender sender);
    void koeffReactorEnergyChange(Sender sender);
    void koeffAkkCapacityChange(Sender sender);
    void koeffRadarEnergyChange(Sender sender);
    void koeffRadarRangeChange(Sender sender);
    void koeffKuzovEnergyChange(Sender sender);
    void koeffKuzovMaxCargoChange(Sender sender);
    void koeffDobEnergyChange(Sender sender);
    void koeffMiningRateChange(Sender sender);
    // Shield generator
    void tbZPChange(Sender sender);
    void tbZPBalanceChange(Sender sender);
    void koeffZPEnergyChange(Sender sender);
    void koeffZPCapacityChange(Sender sender);
    void koeffZPRestoringRateChange(Sender sender);
    // Weapons
    void tbGunChange(Sender sender);
    void tbGunRangeVsETCChange(Sender sender);
    void tbGunPowerVsRateChange(Sender sender);
    void tbRocketChange(Sender sender);
    void tbRocketBalance1Change(Sender sender);
    void barrelGunCountChange(Sender sender);
    void barrelRocketCountChange(Sender sender);
    void koeffGunEnergyChange(Sender sender);
    void koeffGunRangeChange(Sender sender);
    void koeffGunPowerChange(Sender sender);
    void koeffGunRestoringRateChange(Sender sender);
    void koeffRocketEnergyChange(Sender sender);
    void koeffRocketPowerChange(Sender sender);
    void koeffRocketRestoringRateChange(Sender sender);

    // ---- Input fields -------------------------------------------------------------
    TextField maxSpeed{context_, "maxSpeed", TextField::Kind::Input};
    TextField koeffMaxSpeedRegress{context_, "koeffMaxSpeedRegress", TextField::Kind::Input};
    TextField massBody{context_, "massBody", TextField::Kind::Input};
    TextField koeffBodyEnergy{context_, "koeffBodyEnergy", TextField::Kind::Input};
    TextField koeffBodySpeed{context_, "koeffBodySpeed", TextField::Kind::Input};
    TextField koeffBodyCargo{context_, "koeffBodyCargo", TextField::Kind::Input};
    TextField koeffReactorEnergy{context_, "koeffReactorEnergy", TextField::Kind::Input};
    TextField koeffAkkCapacity{context_, "koeffAkkCapacity", TextField::Kind::Input};
    TextField koeffRadarEnergy{context_, "koeffRadarEnergy", TextField::Kind::Input};
    TextField koeffRadarRange{context_, "koeffRadarRange", TextField::Kind::Input};
    TextField koeffKuzovEnergy{context_, "koeffKuzovEnergy", TextField::Kind::Input};
    TextField koeffKuzovMaxCargo{context_, "koeffKuzovMaxCargo", TextField::Kind::Input};
    TextField koeffDobEnergy{context_, "koeffDobEnergy", TextField::Kind::Input};
    TextField koeffMiningRate{context_, "koeffMiningRate", TextField::Kind::Input};
    TextField koeffZPEnergy{context_, "koeffZPEnergy", TextField::Kind::Input};
    TextField koeffZPCapacity{context_, "koeffZPCapacity", TextField::Kind::Input};
    TextField koeffZPRestoringRate{context_, "koeffZPRestoringRate", TextField::Kind::Input};
    TextField koeffGunEnergy{context_, "koeffGunEnergy", TextField::Kind::Input};
    TextField barrelGunCount{context_, "barrelGunCount", TextField::Kind::Input, "1"};
    TextField koeffGunRange{context_, "koeffGunRange", TextField::Kind::Input};
    TextField koeffGunPower{context_, "koeffGunPower", TextField::Kind::Input};
    TextField koeffGunRestoringRate{context_, "koeffGunRestoringRate", TextField::Kind::Input};
    TextField koeffRocketEnergy{context_, "koeffRocketEnergy", TextField::Kind::Input};
    TextField barrelRocketCount{context_, "barrelRocketCount", TextField::Kind::Input, "1"};
    TextField koeffRocketPower{context_, "koeffRocketPower", TextField::Kind::Input};
    TextField koeffRocketRestoringRate{context_, "koeffRocketRestoringRate",
                                       TextField::Kind::Input};
    TextField koeffBuildRate{context_, "koeffBuildRate", TextField::Kind::Input};

    // ---- Output fields ------------------------------------------------------------
    TextField enerBody{context_, "enerBody", TextField::Kind::Output};
    TextField bodyMaxVelocity{context_, "bodyMaxVelocity", TextField::Kind::Output};
    TextField enerCargo{context_, "enerCargo", TextField::Kind::Output};
    TextField bodyMaxCargo{context_, "bodyMaxCargo", TextField::Kind::Output};
    TextField massReactor{context_, "massReactor", TextField::Kind::Output};
    TextField enerReactor{context_, "enerReactor", TextField::Kind::Output};
    TextField massAkk{context_, "massAkk", TextField::Kind::Output};
    TextField akkCapacity{context_, "akkCapacity", TextField::Kind::Output};
    TextField massRadar{context_, "massRadar", TextField::Kind::Output};
    TextField enerRadar{context_, "enerRadar", TextField::Kind::Output};
    TextField radarRange{context_, "radarRange", TextField::Kind::Output};
    TextField massKuzov{context_, "massKuzov", TextField::Kind::Output};
    TextField enerKuzov{context_, "enerKuzov", TextField::Kind::Output};
    TextField kuzovMaxCargo{context_, "kuzovMaxCargo", TextField::Kind::Output};
    TextField massDob{context_, "massDob", TextField::Kind::Output};
    TextField enerDob{context_, "enerDob", TextField::Kind::Output};
    TextField miningRate{context_, "miningRate", TextField::Kind::Output};
    TextField massZP{context_, "massZP", TextField::Kind::Output};
    TextField enerZP{context_, "enerZP", TextField::Kind::Output};
    TextField zpCapacity{context_, "zpCapacity", TextField::Kind::Output};
    TextField zpRestoringRate{context_, "zpRestoringRate", TextField::Kind::Output};
    TextField zpRestoringTime{context_, "zpRestoringTime", TextField::Kind::Output};
    TextField massGun{context_, "massGun", TextField::Kind::Output};
    TextField enerGun{context_, "enerGun", TextField::Kind::Output};
    TextField massGunAll{context_, "massGunAll", TextField::Kind::Output};
    TextField enerGunAll{context_, "enerGunAll", TextField::Kind::Output};
    TextField gunRange{context_, "gunRange", TextField::Kind::Output};
    TextField gunPower{context_, "gunPower", TextField::Kind::Output};
    TextField gunRestoringRate{context_, "gunRestoringRate", TextField::Kind::Output};
    TextField gunReloadTime{context_, "gunReloadTime", TextField::Kind::Output};
    TextField massRocket{context_, "massRocket", TextField::Kind::Output};
    TextField enerRocket{context_, "enerRocket", TextField::Kind::Output};
    TextField massRocketAll{context_, "massRocketAll", TextField::Kind::Output};
    TextField enerRocketAll{context_, "enerRocketAll", TextField::Kind::Output};
    TextField rocketPower{context_, "rocketPower", TextField::Kind::Output};
    TextField rocketRestoringRate{context_, "rocketRestoringRate", TextField::Kind::Output};
    TextField rocketReloadTime{context_, "rocketReloadTime", TextField::Kind::Output};
    TextField massTotal{context_, "massTotal", TextField::Kind::EnabledOutput};
    TextField enerTotal{context_, "enerTotal", TextField::Kind::Output};
    TextField akkLiveTime{context_, "akkLiveTime", TextField::Kind::Output, "-"};
    TextField buildTime{context_, "buildTime", TextField::Kind::Output, "-"};

    // ---- Sliders ------------------------------------------------------------------
    Slider tbBodyMass{context_, "tbBodyMass", 0};
    Slider tbSpeedCargo{context_, "tbSpeedCargo", 500};
    Slider tbReactor{context_, "tbReactor", 0};
    Slider tbAkk{context_, "tbAkk", 0};
    Slider tbRadar{context_, "tbRadar", 0};
    Slider tbKuzov{context_, "tbKuzov", 0};
    Slider tbDob{context_, "tbDob", 0};
    Slider tbZP{context_, "tbZP", 0};
    Slider tbZPBalance{context_, "tbZPBalance", 500};
    Slider tbGun{context_, "tbGun", 0};
    Slider tbGunRangeVsETC{context_, "tbGunRangeVsETC", 500};
    Slider tbGunPowerVsRate{context_, "tbGunPowerVsRate", 500};
    Slider tbRocket{context_, "tbRocket", 0};
    Slider tbRocketBalance1{context_, "tbRocketBalance1", 500};

    // ---- Selector and the runtime label ---------------------------------------------
    ComboBox cbBody;
    Label LabelMaxSpeepKM{context_, "LabelMaxSpeepKM", QStringLiteral("( ??? км  / ч )")};

    // ---- Private values of the window (public for tests and the driver to read) -------
    // The body-type table: bodyKoeffs (four coefficient groups of the seven types) and
    // bodyMaxSpeeds.
    BodyTable bodyTable;
    std::int32_t maxCargo = 0; // payload capacity, tonnes
    double gunRestEnergy = 0;  // gun energy left after the range share
    bool modified = false;     // unsaved changes
    // The body types whose row of the table the handlers have read (bit t for type t),
    // for a caller that wants to know which rows a run of lines depends on: it sets it to
    // the current type's bit, whose values the fields already show, before the lines.
    // Not part of the snapshot.
    mutable std::uint32_t bodyTypesRead = 0;

private:
    void wireHandlers();
    // The number helpers read and write fields with the current separator.
    Real real(const TextField& field) const { return readReal(field.text(), separator_); }
    std::int32_t integer(const TextField& field) const { return readInt(field.text()); }
    void writeReal(TextField& field, Real value) { field.setText(realText(value, separator_)); }
    void writeInt(TextField& field, std::int64_t value) { field.setText(intText(value)); }
    // Writes "0" into an emptied field; that write runs the field's handler again.
    static void zeroIfEmpty(TextField& field);
    // The steps the five support modules' handlers share (reactor, accumulator, radar,
    // cargo body, mining device): the budget check, each output as its coefficient times
    // the mass, the energy balance.
    struct ModuleOutput {
        TextField* coefficient;
        TextField* output;
    };
    void runModule(Slider& slider, TextField& massField,
                   std::initializer_list<ModuleOutput> outputs);
    void splitEnergy(const Slider& shareSlider, const TextField& energyField,
                     const TextField& stockKoeff, TextField& stock, const TextField& rateKoeff,
                     TextField& rate, TextField& time);
    // A coefficient handler's steps: an emptied field becomes "0", the module that the
    // coefficient enters is recomputed, and the change counts as unsaved.
    void recomputeCoefficient(TextField& field, void (TFormDesigner::*module)(Sender),
                              Sender sender);
    void runUserAction(const std::function<void()>& action);

    // Settings
    void loadSettings();
    void saveSettings();
    QString mainDefaultText(const MainKey& key) const;
    TextField& mainField(std::size_t index);

    ErrorReporter& reporter_;
    CloseConfirmation& confirmation_;
    QChar separator_;
    std::optional<QString> settingsPath_;
    std::optional<IniDocument> settingsDocument_;
    State state_ = State::Creating;
    bool lastCloseAsked_ = false;

    std::vector<TextField*> textFields_;
    std::vector<Slider*> sliders_;
    // The controls' names with their lengths, for the look-ups by name that every replayed
    // line and every read of a characteristic makes.
    std::vector<QLatin1StringView> textFieldNames_;
    std::vector<QLatin1StringView> sliderNames_;
    std::vector<std::pair<int, std::function<void()>>> actionListeners_;
    int nextListener_ = 0;
    void tellActionListeners();

    // What start-up read, so that a save after a start-up that stopped early does not
    // replace values in the file that were never read.
    struct StartupRecord {
        std::array<bool, mainKeys.size()> mainRead{};
        std::array<std::array<bool, bodyTypeKeys.size()>, bodyTypeCount> typeRead{};
        std::array<QString, mainKeys.size()> mainTexts;
        BodyTable bodyTable;
    } startup_;
};

} // namespace designer
