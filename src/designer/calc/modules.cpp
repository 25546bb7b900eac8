// The support modules: reactor, accumulator, radar, cargo body and mining device. Each
// turns its mass into its characteristics by its coefficients.
#include "designer/formdesigner.h"

namespace designer {

// The steps common to the five modules: the budget check, then each output as its
// coefficient times the mass, then the energy balance.
void TFormDesigner::runModule(Slider& slider, TextField& massField,
                              std::initializer_list<ModuleOutput> outputs) {
    // Each tonne on these sliders is one tonne of allocation, hence the step of 1: with a capacity
    // of 100 and an allocation of 130, a slider at 50 goes back to 20. That move runs the module's
    // handler again for the new position, so this run stops without writing outputs.
    if (!checkWeight(slider, massField, 1))
        return;
    const int mass = slider.position();
    for (const ModuleOutput& out : outputs) {
        // The coefficient is read from the field's text, so one that is not a number raises an
        // error here: outputs earlier in the list are already written, later ones keep their old
        // values.
        const Real koeff = real(*out.coefficient);
        writeReal(*out.output, mul(koeff, mass));
    }
    // checkWeight has already run the balance, but with the module's previous energy; this second
    // run takes in the one just written.
    calcEnergy();
}

void TFormDesigner::tbReactorChange(Sender) {
    runModule(tbReactor, massReactor, {{&koeffReactorEnergy, &enerReactor}});
}

void TFormDesigner::tbAkkChange(Sender) {
    // The capacity is no energy flow and does not enter the balance's sum, but the balance divides
    // it by a deficit to get the accumulators' running time.
    runModule(tbAkk, massAkk, {{&koeffAkkCapacity, &akkCapacity}});
}

void TFormDesigner::tbRadarChange(Sender) {
    runModule(tbRadar, massRadar,
              {{&koeffRadarEnergy, &enerRadar}, {&koeffRadarRange, &radarRange}});
}

void TFormDesigner::tbKuzovChange(Sender) {
    runModule(tbKuzov, massKuzov,
              {{&koeffKuzovEnergy, &enerKuzov}, {&koeffKuzovMaxCargo, &kuzovMaxCargo}});
}

void TFormDesigner::tbDobChange(Sender) {
    runModule(tbDob, massDob, {{&koeffDobEnergy, &enerDob}, {&koeffMiningRate, &miningRate}});
}

void TFormDesigner::recomputeCoefficient(TextField& field, void (TFormDesigner::*module)(Sender),
                                         Sender sender) {
    // Must come before the module runs, which would fail to convert an empty text.
    zeroIfEmpty(field);
    (this->*module)(sender);
    // An error that leaves the module's handler skips this line, so that run does not mark the
    // settings as changed.
    modified = true;
}

void TFormDesigner::koeffReactorEnergyChange(Sender sender) {
    recomputeCoefficient(koeffReactorEnergy, &TFormDesigner::tbReactorChange, sender);
}
void TFormDesigner::koeffAkkCapacityChange(Sender sender) {
    recomputeCoefficient(koeffAkkCapacity, &TFormDesigner::tbAkkChange, sender);
}
void TFormDesigner::koeffRadarEnergyChange(Sender sender) {
    recomputeCoefficient(koeffRadarEnergy, &TFormDesigner::tbRadarChange, sender);
}
void TFormDesigner::koeffRadarRangeChange(Sender sender) {
    recomputeCoefficient(koeffRadarRange, &TFormDesigner::tbRadarChange, sender);
}
void TFormDesigner::koeffKuzovEnergyChange(Sender sender) {
    recomputeCoefficient(koeffKuzovEnergy, &TFormDesigner::tbKuzovChange, sender);
}
void TFormDesigner::koeffKuzovMaxCargoChange(Sender sender) {
    recomputeCoefficient(koeffKuzovMaxCargo, &TFormDesigner::tbKuzovChange, sender);
}
void TFormDesigner::koeffDobEnergyChange(Sender sender) {
    recomputeCoefficient(koeffDobEnergy, &TFormDesigner::tbDobChange, sender);
}
void TFormDesigner::koeffMiningRateChange(Sender sender) {
    recomputeCoefficient(koeffMiningRate, &TFormDesigner::tbDobChange, sender);
}

} // namespace designer
