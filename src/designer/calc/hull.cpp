// The hull row: the admissible hull mass range, the hull's energy, the maximum speed and
// its km/h display; every hull change recomputes the split, the budget and the balance.
#include "designer/formdesigner.h"

#include <cmath>

namespace designer {

void TFormDesigner::calcMassRanges() {
    // Lightest hull: all hull energy given to speed just reaches the maximum speed.
    const Real energy = real(koeffBodyEnergy);
    const Real speed = real(koeffBodySpeed);
    double p = toDouble(mul(energy, speed));
    if (p != 0) {
        const Real v = real(maxSpeed);
        p = toDouble(div(v, p));
    }
    const double minMass = std::fabs(static_cast<double>(roundEven(p)));
    tbBodyMass.setMin(roundToInt32(minMass));

    // Heaviest hull: the speed cap has fallen to 1 m/s.
    const Real g = real(koeffMaxSpeedRegress);
    const double regress = toDouble(g);
    std::int32_t maxMass = 1000;
    if (regress != 0) {
        const Real v = real(maxSpeed);
        maxMass = roundToInt32(toDouble(div(sub(add(v, mul(regress, minMass)), 1), regress)));
    }
    tbBodyMass.setMax(maxMass);
}

void TFormDesigner::tbBodyMassChange(Sender sender) {
    writeInt(massBody, tbBodyMass.position());
    // The handlers run by that write may have moved the slider: take its position again.
    const Real energy = real(koeffBodyEnergy);
    writeReal(enerBody, mul(energy, tbBodyMass.position()));
    tbSpeedCargoChange(sender);
    checkWeight(tbReactor, massReactor, 1);
    calcEnergy();
}

void TFormDesigner::massBodyChange(Sender sender) {
    zeroIfEmpty(massBody);
    calcMassRanges();
    const std::int32_t mass = integer(massBody);
    tbBodyMass.setPosition(mass);
    // Writes the clamped position back, so a typed mass outside the range shows the bound.
    tbBodyMassChange(sender);
    tbSpeedCargoChange(sender);
    modified = true;
}

void TFormDesigner::maxSpeedChange(Sender sender) {
    zeroIfEmpty(maxSpeed);
    const std::int32_t stored = integer(maxSpeed);
    bodyTable.bodyMaxSpeeds[BodyType()] = stored;
    modified = true;
    const Real v = real(maxSpeed);
    const Real kmPerHour = mul(v, 3.6L);
    LabelMaxSpeepKM.setCaption(QStringLiteral("( ") + realText(kmPerHour, separator_) +
                               QStringLiteral(" км / ч )"));
    calcMassRanges();
    tbSpeedCargoChange(sender);
}

void TFormDesigner::koeffBodyEnergyChange(Sender sender) {
    zeroIfEmpty(koeffBodyEnergy);
    calcMassRanges();
    const Real energy = real(koeffBodyEnergy);
    bodyTable.koeff(kgEnergy, BodyType()) = toDouble(energy);
    tbBodyMassChange(sender);
    modified = true;
}

void TFormDesigner::koeffBodySpeedChange(Sender sender) {
    zeroIfEmpty(koeffBodySpeed);
    calcMassRanges();
    const Real speed = real(koeffBodySpeed);
    bodyTable.koeff(kgSpeed, BodyType()) = toDouble(speed);
    tbSpeedCargoChange(sender);
    modified = true;
}

// No empty-text rule here: an emptied field is a conversion error.
void TFormDesigner::koeffMaxSpeedRegressChange(Sender) {
    const Real regress = real(koeffMaxSpeedRegress);
    bodyTable.koeff(kgRegress, BodyType()) = toDouble(regress);
    calcMassRanges();
    modified = true;
}

} // namespace designer
