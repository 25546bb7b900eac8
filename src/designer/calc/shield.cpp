// The shield generator: its energy, split between the shield's capacity and its restoring
// rate, and the time to restore the full capacity.
#include "designer/formdesigner.h"

namespace designer {

void TFormDesigner::tbZPChange(Sender sender) {
    if (!checkWeight(tbZP, massZP, 1))
        return;
    writeReal(enerZP, mul(real(koeffZPEnergy), tbZP.position()));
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
    const double energy = toDouble(real(energyField));
    writeReal(stock, mul(mul(mul(real(stockKoeff), -1), share), energy));
    writeReal(rate, mul(mul(mul(real(rateKoeff), -1), sub(1, share)), energy));
    // The time is computed from the texts as shown, and only for a rate above zero.
    if (real(rate) > 0)
        writeReal(time, div(real(stock), real(rate)));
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
