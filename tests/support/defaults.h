// The built-in values as a start without a settings file shows them, with the decimal
// comma: the texts of section main and the five values of each body type.
#pragma once

#include <array>

namespace designer::testing {

struct MainDefault {
    const char* key; // also the name of its field
    const char* text;
};

inline constexpr std::array<MainDefault, 19> mainDefaults{{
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

struct BodyTypeDefaults {
    const char* section;
    // koeffBodyEnergy, koeffBodySpeed, koeffBodyCargo, koeffMaxSpeedRegress, maxSpeed: the
    // keys of the section and the names of the fields that show them.
    std::array<const char*, 5> texts;
};

inline constexpr std::array<BodyTypeDefaults, 7> bodyTypeDefaults{{
    {"wheel", {"-0,1", "0,5", "5", "0,05", "5"}},
    {"walker2", {"-0,15", "0,4", "6", "0,05", "5"}},
    {"walker4", {"-0,15", "0,4", "6", "0,01", "10"}},
    {"walker6", {"-0,15", "0,4", "6", "0,01", "10"}},
    {"track", {"-0,2", "0,5", "7", "0,015", "15"}},
    {"hover", {"-0,3", "0,8", "4", "0,02", "20"}},
    {"helicopter", {"-0,4", "0,9", "3", "0,025", "25"}},
}};

inline constexpr std::array<const char*, 5> bodyTypeFields{
    "koeffBodyEnergy", "koeffBodySpeed", "koeffBodyCargo", "koeffMaxSpeedRegress", "maxSpeed"};

} // namespace designer::testing
