// The payload budget: all modules together must fit into the payload capacity; the totals,
// the build time and the payload's energy follow the allocation.
#include "designer/formdesigner.h"

#include <algorithm>

namespace designer {

bool TFormDesigner::checkWeight(Slider& slider, TextField& massField, std::int32_t divisor) {
    // The allocation is summed in 64 bits, so that no barrel count or mass can wrap.
    const std::int64_t gunBarrels = integer(barrelGunCount);
    std::int64_t allocation = gunBarrels * tbGun.position() + tbReactor.position() +
                              tbAkk.position() + tbRadar.position() + tbKuzov.position() +
                              tbDob.position() + tbZP.position();
    const std::int64_t rocketBarrels = integer(barrelRocketCount);
    allocation += rocketBarrels * tbRocket.position();

    if (allocation > maxCargo) {
        // Move the slider back by the excess, in whole steps rounded away from zero, so
        // one move brings the allocation within the capacity whenever the slider can go
        // that far.
        const std::int64_t excess = allocation - maxCargo;
        if (divisor == 0)
            raiseDivisionByZero();
        std::int64_t steps = excess / divisor;
        if (excess % divisor != 0)
            steps += (excess < 0) == (divisor < 0) ? 1 : -1;
        const std::int64_t wanted =
            std::clamp<std::int64_t>(slider.position() - steps, slider.min(), slider.max());
        slider.setPosition(static_cast<int>(wanted));
        return false;
    }

    // The barrel counts are read again for the barrel totals.
    const std::int64_t gunBarrelsNow = integer(barrelGunCount);
    writeInt(massGunAll, gunBarrelsNow * tbGun.position());
    const std::int64_t rocketBarrelsNow = integer(barrelRocketCount);
    writeInt(massRocketAll, rocketBarrelsNow * tbRocket.position());
    const std::int64_t hull = integer(massBody);
    writeInt(massTotal, hull + allocation);
    const Real rate = real(koeffBuildRate);
    if (rate > 0) {
        const std::int64_t total = integer(massTotal);
        writeReal(buildTime, div(roundEven(div(total * 100, rate)), 100));
    }
    writeInt(massField, slider.position());
    const Real hullEnergy = real(koeffBodyEnergy);
    writeReal(enerCargo, mul(hullEnergy, allocation));

    // Once the window is shown, a failing balance is shown here and the module still
    // writes its own outputs; otherwise a bad energy field could never be rewritten.
    if (!context_.writesAreBoundaries) {
        calcEnergy();
        return true;
    }
    try {
        calcEnergy();
    } catch (const DesignerError& e) {
        context_.report(e);
    }
    return true;
}

void TFormDesigner::koeffBuildRateChange(Sender) {
    zeroIfEmpty(koeffBuildRate);
    checkWeight(tbRocket, massRocket, 1);
    modified = true;
}

} // namespace designer
