// One design opened under worlds other than the built-in one: the window's open and the
// scripted driver must both show the same unit under the coefficients of the world.ini in
// use. Shared by the window's design-file test and the driver's program test.
#pragma once

#include <QJsonObject>
#include <QString>
#include <utility>
#include <vector>

namespace designer::test {

// A tracked unit of 400 t split at 281 of 1000 towards speed, with a 100 t reactor and one
// 100 t gun barrel. Under the built-in world (track: body energy -0,2, speed 0,5, cargo 7,
// regress 0,015, maximum speed 15) its hull energy is a = 0,2 * 400 = 80, its speed
// 0,5 * 80 * 0,281 = 11,24 m/s and its payload capacity round(7 * (1 - 0,281) * 80) =
// round(402,64) = 403 t: both modules fit.
inline constexpr const char* worldDesign = "select 4\n"
                                           "slide tbBodyMass 400\n"
                                           "slide tbSpeedCargo 281\n"
                                           "slide tbReactor 100\n"
                                           "slide tbGun 100\n"
                                           "dump\n";

struct WorldCase {
    const char* name;
    const char* ini;
    // A field's text, or a slider's position written as a number.
    std::vector<std::pair<const char*, QString>> expected;
};

inline const std::vector<WorldCase> worldCases{
    // A body-type coefficient of the unit's own type: capacity = round(10 * 0,719 * 80) =
    // round(575,2) = 575; total mass 400 + 100 + 100 = 600.
    {"track cargo coefficient",
     "[track]\nkoeffBodyCargo=10\n",
     {{"koeffBodyCargo", QStringLiteral("10")},
      {"bodyMaxCargo", QStringLiteral("575")},
      {"tbReactor", QStringLiteral("100")},
      {"tbGun", QStringLiteral("100")},
      {"massTotal", QStringLiteral("600")}}},
    // A coefficient of section main: the reactor gives 30 * 100 = 3000 MJ/s. The balance is
    // hull -0,2 * 400 = -80, payload -0,2 * 200 = -40, reactor 3000, gun -0,6 * 100 = -60:
    // 2820 (1820 under the built-in 20).
    {"main reactor coefficient",
     "[main]\nkoeffReactorEnergy=30\n",
     {{"koeffReactorEnergy", QStringLiteral("30")},
      {"enerReactor", QStringLiteral("3000")},
      {"enerTotal", QStringLiteral("2820")},
      {"bodyMaxCargo", QStringLiteral("403")}}},
    // A faster track raises the lightest hull to maxSpeed / |energy * speed| =
    // 50 / (0,2 * 0,5) = 500 t, so the design's 400 t shows as 500 t. Then a = 100, the
    // speed 0,5 * 100 * 0,281 = 14,05 m/s is under the cap of 50 (the hull is at its
    // minimum), and the capacity round(7 * 0,719 * 100) = round(503,3) = 503 t.
    {"hull clamped to the new minimum",
     "[track]\nmaxSpeed=50\n",
     {{"maxSpeed", QStringLiteral("50")},
      {"tbBodyMass", QStringLiteral("500")},
      {"massBody", QStringLiteral("500")},
      {"bodyMaxVelocity", QStringLiteral("14,05")},
      {"bodyMaxCargo", QStringLiteral("503")},
      {"massTotal", QStringLiteral("700")}}},
    // A weaker track carries round(2 * 0,719 * 80) = round(115,04) = 115 t: the reactor
    // fits, the gun is moved back by the excess 100 + 100 - 115 = 85 to 15 t.
    {"module pushed back by the new capacity",
     "[track]\nkoeffBodyCargo=2\n",
     {{"bodyMaxCargo", QStringLiteral("115")},
      {"tbReactor", QStringLiteral("100")},
      {"tbGun", QStringLiteral("15")},
      {"massGun", QStringLiteral("15")},
      {"massTotal", QStringLiteral("515")}}},
};

// What a dump of the driver holds for name: a field's text or a slider's position.
inline QString dumpValue(const QJsonObject& dump, const char* name) {
    const QString key = QString::fromLatin1(name);
    const QJsonObject fields = dump.value(QStringLiteral("fields")).toObject();
    if (fields.contains(key))
        return fields.value(key).toString();
    const QJsonObject sliders = dump.value(QStringLiteral("sliders")).toObject();
    if (sliders.contains(key))
        return QString::number(
            sliders.value(key).toObject().value(QStringLiteral("position")).toInt());
    return QStringLiteral("<not in the dump>");
}

} // namespace designer::test
