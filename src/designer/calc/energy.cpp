// The energy balance of the unit and how long the accumulators keep it running.
#include "designer/formdesigner.h"

namespace designer {

void TFormDesigner::calcEnergy() {
    // The running sum stays in extended precision; only the final sum is rounded.
    Real sum = real(enerBody);
    for (const TextField* flow : {&enerCargo, &enerReactor, &enerRadar, &enerKuzov, &enerDob,
                                  &enerZP, &enerGunAll, &enerRocketAll}) {
        const Real value = real(*flow);
        sum = add(sum, value);
    }
    const double total = toDouble(sum);

    writeReal(enerTotal, total);
    if (!(total < 0)) {
        enerTotal.setColor(Color::clWindow);
        akkLiveTime.setText(QStringLiteral("-"));
        return;
    }
    enerTotal.setColor(Color::clRed);
    const Real capacity = real(akkCapacity);
    const Real seconds = div(mul(capacity, -100), total);
    writeReal(akkLiveTime, div(roundEven(seconds), 100));
}

} // namespace designer
