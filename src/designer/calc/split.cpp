// The split of the hull energy between speed and cargo: the top speed under the speed cap
// and the payload capacity, which becomes the maximum of every module slider.
#include "designer/formdesigner.h"

#include <algorithm>

namespace designer {

namespace {
// Top speed in m/s, to hundredths, for the speed share f of the hull energy a.
double splitSpeed(Real speedKoeff, double a, double f) {
    return toDouble(div(roundEven(mul(mul(speedKoeff, mul(a, f)), 100)), 100));
}
} // namespace

double TFormDesigner::speedCap() const {
    bodyTypesRead |= 1u << BodyType();
    const std::int32_t vmax = bodyTable.bodyMaxSpeeds[BodyType()];
    const Real regress = real(koeffMaxSpeedRegress);
    const Real hull = real(massBody);
    const int hullMin = tbBodyMass.min();
    return toDouble(sub(vmax, mul(regress, sub(hull, hullMin))));
}

void TFormDesigner::tbSpeedCargoChange(Sender) {
    const double f = toDouble(div(tbSpeedCargo.position(), tbSpeedCargo.max()));
    const Real hullEnergy = real(enerBody);
    const double a = toDouble(-hullEnergy);
    const Real speedKoeff = real(koeffBodySpeed);
    const double v = splitSpeed(speedKoeff, a, f);
    const double cap = speedCap();

    if (v > cap) {
        // Move the split back to the share at which the speed meets the cap.
        const Real s = real(koeffBodySpeed);
        const int m = tbSpeedCargo.max();
        std::int32_t q = roundToInt32(div(mul(m, cap), mul(s, a)));
        q = std::clamp(q, 0, m);
        // The rounded share can still give a speed a hundredth above the cap: step down
        // until it does not, so the nested run always shows a speed within the cap.
        while (q > 0 && splitSpeed(s, a, toDouble(div(q, m))) > cap)
            --q;
        if (q != tbSpeedCargo.position()) {
            tbSpeedCargo.setPosition(q);
            calcEnergy();
            return;
        }
        // The slider stays where it is (only at position 0): show its values here.
    }

    writeReal(bodyMaxVelocity, v);
    const Real cargoKoeff = real(koeffBodyCargo);
    maxCargo = roundToInt32(mul(mul(cargoKoeff, sub(1, f)), a));
    writeInt(bodyMaxCargo, maxCargo);
    for (Slider* module :
         {&tbReactor, &tbAkk, &tbRadar, &tbDob, &tbKuzov, &tbZP, &tbGun, &tbRocket})
        module->setMax(maxCargo);
    calcEnergy();
}

void TFormDesigner::koeffBodyCargoChange(Sender sender) {
    zeroIfEmpty(koeffBodyCargo);
    const Real cargoKoeff = real(koeffBodyCargo);
    bodyTable.koeff(kgCargo, BodyType()) = toDouble(cargoKoeff);
    tbSpeedCargoChange(sender);
    modified = true;
}

} // namespace designer
