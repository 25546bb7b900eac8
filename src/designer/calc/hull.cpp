// The hull row: the admissible hull mass range, the hull's energy, the maximum speed and
// its km/h display; every hull change recomputes the split, the budget and the balance.
#include "designer/formdesigner.h"

#include <cmath>

namespace designer {

void TFormDesigner::calcMassRanges() {
    // Lightest hull: all hull energy given to speed just reaches the maximum speed.
    double p = toDouble(mul(real(koeffBodyEnergy), real(koeffBodySpeed)));
    if (p != 0)
        p = toDouble(div(real(maxSpeed), p));
    const double minMass = std::fabs(static_cast<double>(roundEven(p)));
    tbBodyMass.setMin(roundToInt32(minMass));

    // Heaviest hull: the speed cap has fallen to 1 m/s.
    const double regress = toDouble(real(koeffMaxSpeedRegress));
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
    writeReal(enerBody, mul(real(koeffBodyEnergy), tbBodyMass.position()));
    tbSpeedCargoChange(sender);
    checkWeight(tbReactor, massReactor, 1);
    calcEnergy();
}

void TFormDesigner::massBodyChange(Sender sender) {
    zeroIfEmpty(massBody);
    calcMassRanges();
    tbBodyMass.setPosition(integer(massBody));
    // Writes the clamped position back, so a typed mass outside the range shows the bound.
    tbBodyMassChange(sender);
    tbSpeedCargoChange(sender);
    modified = true;
}

void TFormDesigner::maxSpeedChange(Sender sender) {
    zeroIfEmpty(maxSpeed);
    bodyTable.bodyMaxSpeeds[BodyType()] = integer(maxSpeed);
    modified = true;
    const Real kmPerHour = mul(real(maxSpeed), 3.6L);
    LabelMaxSpeepKM.setCaption(QStringLiteral("( ") + realText(kmPerHour, separator_) +
                               QStringLiteral(" км / ч )"));
    calcMassRanges();
    tbSpeedCargoChange(sender);
}

void TFormDesigner::koeffBodyEnergyChange(Sender sender) {
    zeroIfEmpty(koeffBodyEnergy);
    calcMassRanges();
    bodyTable.koeff(kgEnergy, BodyType()) = toDouble(real(koeffBodyEnergy));
    tbBodyMassChange(sender);
    modified = true;
}

void TFormDesigner::koeffBodySpeedChange(Sender sender) {
    zeroIfEmpty(koeffBodySpeed);
    calcMassRanges();
    bodyTable.koeff(kgSpeed, BodyType()) = toDouble(real(koeffBodySpeed));
    tbSpeedCargoChange(sender);
    modified = true;
}

// No empty-text rule here: an emptied field is a conversion error.
void TFormDesigner::koeffMaxSpeedRegressChange(Sender) {
    bodyTable.koeff(kgRegress, BodyType()) = toDouble(real(koeffMaxSpeedRegress));
    calcMassRanges();
    modified = true;
}

} // namespace designer
