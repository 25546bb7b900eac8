// The weapons: gun and rocket launcher. The barrels count against the payload and draw
// energy; one barrel's energy is divided among range (gun only), power and reloading.
#include "designer/formdesigner.h"

namespace designer {

void TFormDesigner::tbGunChange(Sender sender) {
    const std::int32_t barrels = integer(barrelGunCount);
    if (!checkWeight(tbGun, massGun, barrels))
        return;
    writeReal(enerGun, mul(real(koeffGunEnergy), tbGun.position()));
    writeReal(enerGunAll, mul(real(enerGun), barrels));
    tbGunRangeVsETCChange(sender);
    calcEnergy();
}

void TFormDesigner::tbGunRangeVsETCChange(Sender sender) {
    const double share = toDouble(div(tbGunRangeVsETC.position(), tbGunRangeVsETC.max()));
    const double energy = toDouble(-real(enerGun));
    writeReal(gunRange, mul(mul(real(koeffGunRange), share), energy));
    gunRestEnergy = toDouble(mul(sub(1, share), energy));
    tbGunPowerVsRateChange(sender);
}

void TFormDesigner::tbGunPowerVsRateChange(Sender) {
    const double share = toDouble(div(tbGunPowerVsRate.position(), tbGunPowerVsRate.max()));
    writeReal(gunPower, mul(mul(real(koeffGunPower), share), gunRestEnergy));
    writeReal(gunRestoringRate,
              mul(mul(real(koeffGunRestoringRate), sub(1, share)), gunRestEnergy));
    if (real(gunRestoringRate) > 0)
        writeReal(gunReloadTime, div(real(gunPower), real(gunRestoringRate)));
}

void TFormDesigner::tbRocketChange(Sender sender) {
    const std::int32_t barrels = integer(barrelRocketCount);
    if (!checkWeight(tbRocket, massRocket, barrels))
        return;
    writeReal(enerRocket, mul(real(koeffRocketEnergy), tbRocket.position()));
    writeReal(enerRocketAll, mul(real(enerRocket), barrels));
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
