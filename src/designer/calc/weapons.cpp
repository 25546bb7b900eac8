// The weapons: gun and rocket launcher. The barrels count against the payload and draw
// energy; one barrel's energy is divided among range (gun only), power and reloading.
#include "designer/formdesigner.h"

namespace designer {

void TFormDesigner::tbGunChange(Sender sender) {
    const std::int32_t barrels = integer(barrelGunCount);
    if (!checkWeight(tbGun, massGun, barrels))
        return;
    const Real koeff = real(koeffGunEnergy);
    writeReal(enerGun, mul(koeff, tbGun.position()));
    const Real barrelEnergy = real(enerGun);
    writeReal(enerGunAll, mul(barrelEnergy, barrels));
    tbGunRangeVsETCChange(sender);
    calcEnergy();
}

void TFormDesigner::tbGunRangeVsETCChange(Sender sender) {
    const double share = toDouble(div(tbGunRangeVsETC.position(), tbGunRangeVsETC.max()));
    const Real barrelEnergy = real(enerGun);
    const double energy = toDouble(-barrelEnergy);
    const Real rangeKoeff = real(koeffGunRange);
    writeReal(gunRange, mul(mul(rangeKoeff, share), energy));
    gunRestEnergy = toDouble(mul(sub(1, share), energy));
    tbGunPowerVsRateChange(sender);
}

void TFormDesigner::tbGunPowerVsRateChange(Sender) {
    const double share = toDouble(div(tbGunPowerVsRate.position(), tbGunPowerVsRate.max()));
    const Real powerKoeff = real(koeffGunPower);
    writeReal(gunPower, mul(mul(powerKoeff, share), gunRestEnergy));
    const Real rateKoeff = real(koeffGunRestoringRate);
    writeReal(gunRestoringRate, mul(mul(rateKoeff, sub(1, share)), gunRestEnergy));
    // The time is computed from the texts as shown, and only for a rate above zero.
    const Real rate = real(gunRestoringRate);
    if (rate > 0) {
        const Real power = real(gunPower);
        writeReal(gunReloadTime, div(power, rate));
    }
}

void TFormDesigner::tbRocketChange(Sender sender) {
    const std::int32_t barrels = integer(barrelRocketCount);
    if (!checkWeight(tbRocket, massRocket, barrels))
        return;
    const Real koeff = real(koeffRocketEnergy);
    writeReal(enerRocket, mul(koeff, tbRocket.position()));
    const Real barrelEnergy = real(enerRocket);
    writeReal(enerRocketAll, mul(barrelEnergy, barrels));
    tbRocketBalance1Change(sender);
    calcEnergy();
}

// The rocket launcher divides its barrel energy as the shield generator does.
void TFormDesigner::tbRocketBalance1Change(Sender) {
    splitEnergy(tbRocketBalance1, enerRocket, koeffRocketPower, rocketPower,
                koeffRocketRestoringRate, rocketRestoringRate, rocketReloadTime);
}

// The barrel counts belong to the design, not to the settings: no empty-text rule and no
// unsaved change.
void TFormDesigner::barrelGunCountChange(Sender sender) {
    tbGunChange(sender);
}
void TFormDesigner::barrelRocketCountChange(Sender sender) {
    tbRocketChange(sender);
}

void TFormDesigner::koeffGunEnergyChange(Sender sender) {
    recomputeCoefficient(koeffGunEnergy, &TFormDesigner::tbGunChange, sender);
}
void TFormDesigner::koeffRocketEnergyChange(Sender sender) {
    recomputeCoefficient(koeffRocketEnergy, &TFormDesigner::tbRocketChange, sender);
}
void TFormDesigner::koeffRocketPowerChange(Sender sender) {
    recomputeCoefficient(koeffRocketPower, &TFormDesigner::tbRocketBalance1Change, sender);
}
void TFormDesigner::koeffRocketRestoringRateChange(Sender sender) {
    recomputeCoefficient(koeffRocketRestoringRate, &TFormDesigner::tbRocketBalance1Change, sender);
}

// These three have no empty-text rule: an emptied field is a conversion error.
void TFormDesigner::koeffGunRangeChange(Sender sender) {
    tbGunRangeVsETCChange(sender);
    modified = true;
}
void TFormDesigner::koeffGunPowerChange(Sender sender) {
    tbGunPowerVsRateChange(sender);
    modified = true;
}
void TFormDesigner::koeffGunRestoringRateChange(Sender sender) {
    tbGunPowerVsRateChange(sender);
    modified = true;
}

} // namespace designer
