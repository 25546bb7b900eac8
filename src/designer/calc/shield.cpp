// The shield generator: its energy, split between the shield's capacity and its restoring
// rate, and the time to restore the full capacity.
#include "designer/formdesigner.h"

namespace designer {

void TFormDesigner::tbZPChange(Sender sender) {
    if (!checkWeight(tbZP, massZP, 1))
        return;
    const Real koeff = real(koeffZPEnergy);
    writeReal(enerZP, mul(koeff, tbZP.position()));
    tbZPBalanceChange(sender);
    calcEnergy();
}

// Divides a module's energy flow by a share slider between a stock (the shield's capacity,
// a rocket's shot power) and the rate that refills it, and shows the time a refill takes.
// The flow is negative for a consuming module: -1 makes stock and rate positive.
void TFormDesigner::splitEnergy(const Slider& shareSlider, const TextField& energyField,
                                const TextField& stockKoeff, TextField& stock,
                                const TextField& rateKoeff, TextField& rate, TextField& time) {
    const double share = toDouble(div(shareSlider.position(), shareSlider.max()));
    const Real energyShown = real(energyField);
    const double energy = toDouble(energyShown);
    const Real stockPerEnergy = real(stockKoeff);
    writeReal(stock, mul(mul(mul(stockPerEnergy, -1), share), energy));
    const Real ratePerEnergy = real(rateKoeff);
    writeReal(rate, mul(mul(mul(ratePerEnergy, -1), sub(1, share)), energy));
    // The time is computed from the texts as shown, and only for a rate above zero.
    const Real rateShown = real(rate);
    if (rateShown > 0) {
        const Real stockShown = real(stock);
        writeReal(time, div(stockShown, rateShown));
    }
}

void TFormDesigner::tbZPBalanceChange(Sender) {
    splitEnergy(tbZPBalance, enerZP, koeffZPCapacity, zpCapacity, koeffZPRestoringRate,
                zpRestoringRate, zpRestoringTime);
}

void TFormDesigner::koeffZPEnergyChange(Sender sender) {
    recomputeCoefficient(koeffZPEnergy, &TFormDesigner::tbZPChange, sender);
}
void TFormDesigner::koeffZPCapacityChange(Sender sender) {
    recomputeCoefficient(koeffZPCapacity, &TFormDesigner::tbZPBalanceChange, sender);
}
void TFormDesigner::koeffZPRestoringRateChange(Sender sender) {
    recomputeCoefficient(koeffZPRestoringRate, &TFormDesigner::tbZPBalanceChange, sender);
}

} // namespace designer
