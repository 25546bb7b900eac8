// Which error the user sees when two texts are bad: the handlers read their fields in a
// fixed order, whatever order the compiler evaluates the arguments of a call in.
#include "support/fixture.h"

#include <vector>

namespace designer::testing {
namespace {

// One step of the user: a field's new text, or a slider's new position.
struct Step {
    const char* control;
    const char* value;
};

struct ReadOrderCase {
    const char* name;
    std::vector<Step> steps; // the bad texts, then the action under test
    Errors shown;            // what the last step shows
};

void PrintTo(const ReadOrderCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadOrder : public Started, public ::testing::WithParamInterface<ReadOrderCase> {};

TEST_P(ReadOrder, TheFieldReadFirstGivesTheError) {
    for (const Step& step : GetParam().steps) {
        errors();
        if (Slider* slider = f->findSlider(step.control))
            slide(*slider, std::stoi(step.value));
        else
            edit(*f->findTextField(step.control), step.value);
    }
    EXPECT_EQ(errors(), GetParam().shown);
}

// The hull range reads the energy coefficient before the speed coefficient; every handler
// that recomputes the range shows the energy coefficient's error.
const Step energyBad{"koeffBodyEnergy", "a"};
const Step speedBad{"koeffBodySpeed", "b"};

INSTANTIATE_TEST_SUITE_P(
    TwoBadTexts, ReadOrder,
    ::testing::Values(
        ReadOrderCase{
            "SpeedCoefficientEditReadsTheEnergyFirst", {energyBad, speedBad}, {notReal("a")}},
        ReadOrderCase{"HullMassEditReadsTheEnergyBeforeTheSpeed",
                      {energyBad, speedBad, {"massBody", "150"}},
                      {notReal("a")}},
        ReadOrderCase{"MaximumSpeedEditReadsTheEnergyBeforeTheSpeed",
                      {energyBad, speedBad, {"maxSpeed", "6"}},
                      {notReal("a")}},
        ReadOrderCase{"RegressEditReadsTheEnergyBeforeTheSpeed",
                      {energyBad, speedBad, {"koeffMaxSpeedRegress", "0,04"}},
                      {notReal("a")}},
        // Once in the hull field's handler that the slider's write runs, once in the
        // slider's own handler.
        ReadOrderCase{"HullSliderReadsTheEnergyBeforeTheSpeed",
                      {energyBad, speedBad, {"tbBodyMass", "150"}},
                      {notReal("a"), notReal("a")}},
        // The split reads the speed coefficient, the regress, then the hull mass.
        ReadOrderCase{"SplitReadsTheSpeedBeforeTheRegress",
                      {speedBad, {"koeffMaxSpeedRegress", "c"}, {"tbSpeedCargo", "200"}},
                      {notReal("b")}},
        ReadOrderCase{"SplitReadsTheRegressBeforeTheHullMass",
                      {{"massBody", "x"}, {"koeffMaxSpeedRegress", "c"}, {"tbSpeedCargo", "200"}},
                      {notReal("c")}},
        // The budget check reads the gun's barrels before the rocket's, and the build rate
        // before the hull energy.
        ReadOrderCase{"BudgetReadsTheGunBarrelsBeforeTheRocketBarrels",
                      {{"barrelGunCount", "a"}, {"barrelRocketCount", "b"}, {"tbReactor", "5"}},
                      {notInteger("a")}},
        ReadOrderCase{"RocketReadsItsBarrelsBeforeTheBudgetCheck",
                      {{"barrelGunCount", "a"}, {"barrelRocketCount", "b"}},
                      {notInteger("b")}},
        ReadOrderCase{"BudgetReadsTheBuildRateBeforeTheHullEnergy",
                      {energyBad, {"koeffBuildRate", "c"}, {"tbReactor", "5"}},
                      {notReal("c")}},
        // Each module reads its coefficients in the order of its outputs.
        ReadOrderCase{"RadarReadsTheEnergyBeforeTheRange",
                      {{"koeffRadarEnergy", "a"}, {"koeffRadarRange", "b"}},
                      {notReal("a")}},
        ReadOrderCase{"CargoBodyReadsTheEnergyBeforeTheCargo",
                      {{"koeffKuzovEnergy", "a"}, {"koeffKuzovMaxCargo", "b"}},
                      {notReal("a")}},
        ReadOrderCase{"MiningDeviceReadsTheEnergyBeforeTheRate",
                      {{"koeffDobEnergy", "a"}, {"koeffMiningRate", "b"}},
                      {notReal("a")}},
        ReadOrderCase{"ShieldReadsTheCapacityBeforeTheRate",
                      {{"koeffZPCapacity", "a"}, {"koeffZPRestoringRate", "b"}},
                      {notReal("a")}},
        ReadOrderCase{"GunReadsTheRangeBeforeThePower",
                      {{"koeffGunRange", "a"}, {"koeffGunPower", "b"}, {"tbGunRangeVsETC", "300"}},
                      {notReal("a")}},
        ReadOrderCase{"GunReadsThePowerBeforeTheReloadRate",
                      {{"koeffGunPower", "a"}, {"koeffGunRestoringRate", "b"}},
                      {notReal("a")}},
        ReadOrderCase{"RocketReadsThePowerBeforeTheReloadRate",
                      {{"koeffRocketPower", "a"}, {"koeffRocketRestoringRate", "b"}},
                      {notReal("a")}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace designer::testing
