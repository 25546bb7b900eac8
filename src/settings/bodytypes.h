// The seven body types with their built-in values, and the keys of the settings file.
#pragma once

#include <QtGlobal>
#include <array>
#include <cstdint>

namespace designer {

inline constexpr int bodyTypeCount = 7;

struct BodyTypeInfo {
    // The selector's text. The designer and its outputs keep it as it is; the window shows
    // it translated, as a source text of the translation context "BodyType".
    const char* caption;
    const char* section; // the settings-file section
};

inline constexpr std::array<BodyTypeInfo, bodyTypeCount> bodyTypes{{
    {QT_TRANSLATE_NOOP("BodyType", "Колесный"), "wheel"},
    {QT_TRANSLATE_NOOP("BodyType", "Шагающий 2-х ногий"), "walker2"},
    {QT_TRANSLATE_NOOP("BodyType", "Шагающий 4-х ногий"), "walker4"},
    {QT_TRANSLATE_NOOP("BodyType", "Шагающий 6-х ногий"), "walker6"},
    {QT_TRANSLATE_NOOP("BodyType", "Траковый"), "track"},
    {QT_TRANSLATE_NOOP("BodyType", "Ховер"), "hover"},
    {QT_TRANSLATE_NOOP("BodyType", "Геликоптер"), "helicopter"},
}};

// Groups of the real coefficients in the body-type table.
enum BodyKoeffGroup { kgEnergy = 0, kgSpeed = 1, kgCargo = 2, kgRegress = 3 };
inline constexpr int bodyKoeffGroups = 4;

// The per-type values: bodyKoeffs holds group g of type t at g * 7 + t.
struct BodyTable {
    std::array<double, bodyKoeffGroups * bodyTypeCount> bodyKoeffs{};
    std::array<std::int32_t, bodyTypeCount> bodyMaxSpeeds{};

    double& koeff(int group, int type) { return bodyKoeffs[group * bodyTypeCount + type]; }
    double koeff(int group, int type) const { return bodyKoeffs[group * bodyTypeCount + type]; }
};

// Built-in values, used when the settings file lacks a key.
inline constexpr BodyTable defaultBodyTable{
    {{
        -0.1, -0.15, -0.15, -0.15, -0.2,  -0.3, -0.4,  // hull energy
        0.5,  0.4,   0.4,   0.4,   0.5,   0.8,  0.9,   // speed
        5,    6,     6,     6,     7,     4,    3,     // cargo
        0.05, 0.05,  0.01,  0.01,  0.015, 0.02, 0.025, // max-speed regress
    }},
    {{5, 5, 10, 10, 15, 20, 25}},
};

// The keys of a body-type section, in load and save order; the first four are the
// coefficient groups in order, the last the maximum speed.
inline constexpr std::array<const char*, 5> bodyTypeKeys{
    "koeffBodyEnergy", "koeffBodySpeed", "koeffBodyCargo", "koeffMaxSpeedRegress", "maxSpeed"};

inline constexpr const char* mainSection = "main";

struct MainKey {
    const char* key; // also the name of the field that shows it
    const char* defaultText;
};

// Section "main": 19 keys in load and save order. The fractional defaults are written
// with a decimal comma here; the settings code swaps in the current separator.
inline constexpr std::array<MainKey, 19> mainKeys{{
    {"koeffReactorEnergy", "20"},    {"koeffRadarEnergy", "-3"},
    {"koeffKuzovEnergy", "-0,1"},    {"koeffDobEnergy", "-0,3"},
    {"koeffZPEnergy", "-0,2"},       {"koeffGunEnergy", "-0,6"},
    {"koeffRocketEnergy", "-0,9"},   {"koeffAkkCapacity", "300"},
    {"koeffRadarRange", "50"},       {"koeffKuzovMaxCargo", "5"},
    {"koeffMiningRate", "0,5"},      {"koeffZPCapacity", "10"},
    {"koeffZPRestoringRate", "0,2"}, {"koeffGunRange", "30"},
    {"koeffGunPower", "2"},          {"koeffGunRestoringRate", "0,15"},
    {"koeffRocketPower", "5"},       {"koeffRocketRestoringRate", "0,05"},
    {"koeffBuildRate", "0,5"},
}};

} // namespace designer
