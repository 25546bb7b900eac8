// The world's coefficients as world.ini holds them: the 19 keys of section "main" and the
// five keys of each body type's section, 54 in all, in the order start-up reads them.
#pragma once

#include "settings/inifile.h"

#include <QChar>
#include <QString>
#include <vector>

namespace designer {

struct Coefficient {
    QString section;      // "main", "wheel", ...
    QString key;          // "koeffReactorEnergy", "maxSpeed", ...
    bool integer = false; // a body type's maximum speed, written as a whole number
};

// The 54 coefficients in world.ini's order.
const std::vector<Coefficient>& worldCoefficients();

// The coefficient's text under the world: the world's own, or the built-in value that
// start-up takes when the world lacks the key, written with the separator.
QString coefficientText(const IniDocument& world, const Coefficient& coefficient, QChar separator);

// The text world.ini would hold for the decimal mantissa x 10^exponent: a whole number for an
// integer coefficient, the settings' real text otherwise.
QString gridText(const Coefficient& coefficient, long long mantissa, int exponent, QChar separator);

} // namespace designer
