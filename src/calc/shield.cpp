// The shield generator: its energy, split between the shield's capacity and its restoring
// rate, and the time to restore the full capacity.
#include "app/formdesigner.h"

namespace designer {

void TFormDesigner::tbZPChange(Sender sender) {
    if (!checkWeight(tbZP, massZP, 1))
        return;
    writeReal(enerZP, mul(real(koeffZPEnergy), tbZP.position()));
    tbZPBalanceChange(sender);
    calcEnergy();
}

void TFormDesigner::tbZPBalanceChange(Sender) {
    const double share = toDouble(div(tbZPBalance.position(), tbZPBalance.max()));
    const double energy = toDouble(real(enerZP));
    // The generator's flow is negative for a consuming generator: -1 makes it positive.
    writeReal(zpCapacity, mul(mul(mul(real(koeffZPCapacity), -1), share), energy));
    writeReal(zpRestoringRate,
              mul(mul(mul(real(koeffZPRestoringRate), -1), sub(1, share)), energy));
    // The time is computed from the texts as shown.
    if (real(zpRestoringRate) > 0)
        writeReal(zpRestoringTime, div(real(zpCapacity), real(zpRestoringRate)));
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
