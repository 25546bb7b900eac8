// The split of the hull energy between speed and cargo: the speed cap, the payload
// capacity and the module sliders' maximum.
#include "support/fixture.h"

namespace designer::testing {
namespace {

void expectModuleMaximum(TFormDesigner& f, int max) {
    for (Slider* s :
         {&f.tbReactor, &f.tbAkk, &f.tbRadar, &f.tbDob, &f.tbKuzov, &f.tbZP, &f.tbGun, &f.tbRocket})
        EXPECT_EQ(s->max(), max) << s->name();
}

// ---- The wheeled type with the split at 500 --------------------------------------------

struct SplitCase {
    const char* name;
    int hull;
    int split;            // where the split ends
    const char* velocity; // bodyMaxVelocity
    int cargo;            // maxCargo
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << "hull " << c.hull;
}

class SplitAtHull : public Started, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitAtHull, SpeedIsCappedAndTheCargoTakesTheRest) {
    slide(f->tbBodyMass, 100);
    slide(f->tbSpeedCargo, 500);
    slide(f->tbBodyMass, GetParam().hull);
    EXPECT_EQ(errors(), Errors{});

    EXPECT_EQ(f->tbSpeedCargo.position(), GetParam().split);
    EXPECT_EQ(txt(f->bodyMaxVelocity), GetParam().velocity);
    EXPECT_EQ(f->maxCargo, GetParam().cargo);
    EXPECT_EQ(txt(f->bodyMaxCargo), std::to_string(GetParam().cargo));
    expectModuleMaximum(*f, GetParam().cargo);
}

INSTANTIATE_TEST_SUITE_P(
    Wheeled, SplitAtHull,
    ::testing::Values(
        // v = Round(0,5 x 10 x 0,5 x 100) / 100 = 2,5 within the cap 5
        SplitCase{"Hull100WithinTheCap", 100, 500, "2,5", 25},
        // v = 3,75 above the cap 2,5: moved to Round(1000 x 2,5 / 7,5) = 333, where
        // v = Round(249,75) / 100 = 2,5 equals the cap; cargo Round(50,025)
        SplitCase{"Hull150CappedToExactlyTheCap", 150, 333, "2,5", 50},
        // v = 4,5 above the cap 1: moved to Round(1000 / 9) = 111; cargo Round(80,01)
        SplitCase{"Hull180Capped", 180, 111, "1", 80}),
    [](const auto& row) { return std::string(row.param.name); });

using Split = Started;

TEST_F(Split, AllEnergyToSpeedLeavesNoPayload) {
    slide(f->tbBodyMass, 100);
    slide(f->tbSpeedCargo, 500); // capacity 25
    slide(f->tbReactor, 10);
    ASSERT_EQ(txt(f->enerReactor), "200");

    // At 1000 the speed 5 equals the cap 5, so the split stays.
    slide(f->tbSpeedCargo, 1000);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbSpeedCargo.position(), 1000);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "5");
    EXPECT_EQ(f->maxCargo, 0);
    EXPECT_EQ(txt(f->bodyMaxCargo), "0");
    expectModuleMaximum(*f, 0);
    // The reactor was pulled down and recomputed.
    EXPECT_EQ(f->tbReactor.position(), 0);
    EXPECT_EQ(txt(f->massReactor), "0");
    EXPECT_EQ(txt(f->enerReactor), "0");
    EXPECT_EQ(txt(f->massTotal), "100");
    EXPECT_EQ(txt(f->enerTotal), "-10");
}

TEST_F(Split, AllEnergyToCargoGivesNoSpeed) {
    slide(f->tbSpeedCargo, 0);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbSpeedCargo.position(), 0);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "0");
    EXPECT_EQ(f->maxCargo, 90); // Round(5 x 18)
    EXPECT_EQ(txt(f->bodyMaxCargo), "90");
    expectModuleMaximum(*f, 90);
}

// Two modules at 40 t each when the capacity falls to Round(1,875 x 0,889 x 18) = 30. The
// one whose maximum is set first is pulled to 30 while the other still counts 40: 70 does
// not fit and pushes it back to 0. The other is pulled to 30 next, which fits.
struct PullDownCase {
    const char* name;
    const char* first;
    const char* firstMass;
    const char* second;
    const char* secondMass;
};

void PrintTo(const PullDownCase& c, std::ostream* os) {
    *os << c.first << " before " << c.second;
}

class PullDown : public Started, public ::testing::WithParamInterface<PullDownCase> {};

TEST_P(PullDown, FirstModuleInOrderGivesUpItsMass) {
    const PullDownCase& c = GetParam();
    Slider& first = *f->findSlider(c.first);
    Slider& second = *f->findSlider(c.second);
    slide(first, 40);
    slide(second, 40);
    ASSERT_EQ(txt(f->massTotal), "260");

    edit(f->koeffBodyCargo, "1,875");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->maxCargo, 30);
    EXPECT_EQ(first.position(), 0);
    EXPECT_EQ(second.position(), 30);
    EXPECT_EQ(txt(*f->findTextField(c.secondMass)), "30");
    EXPECT_EQ(txt(f->massTotal), "210");
    // Both of the first module's checks answered no: it keeps its last fitting values.
    EXPECT_EQ(txt(*f->findTextField(c.firstMass)), "40");
}

INSTANTIATE_TEST_SUITE_P(Order, PullDown,
                         ::testing::Values(PullDownCase{"ReactorBeforeGun", "tbReactor",
                                                        "massReactor", "tbGun", "massGun"},
                                           PullDownCase{"MiningDeviceBeforeCargoBody", "tbDob",
                                                        "massDob", "tbKuzov", "massKuzov"},
                                           PullDownCase{"ShieldBeforeRocketLauncher", "tbZP",
                                                        "massZP", "tbRocket", "massRocket"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Split, PulledDownModuleShowsItsNewValues) {
    slide(f->tbReactor, 40);
    slide(f->tbGun, 40);
    edit(f->koeffBodyCargo, "1,875");
    EXPECT_EQ(txt(f->massGunAll), "30");
    EXPECT_EQ(txt(f->enerGun), "-18");
    EXPECT_EQ(txt(f->enerGunAll), "-18");
    EXPECT_EQ(txt(f->enerReactor), "800"); // the reactor's last fitting value
}

TEST_F(Split, NegativeCargoCoefficientRefusesEveryModule) {
    edit(f->koeffBodyCargo, "-5");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->maxCargo, -80);
    EXPECT_EQ(txt(f->bodyMaxCargo), "-80");
    expectModuleMaximum(*f, 80); // a negative maximum is ignored

    slide(f->tbReactor, 10);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbReactor.position(), 0);
    EXPECT_EQ(txt(f->massReactor), "0");
    EXPECT_EQ(txt(f->massTotal), "180");
}

TEST_F(Split, BadCargoCoefficientLeavesTheSpeedWritten) {
    edit(f->koeffBodyCargo, "x");
    EXPECT_EQ(errors(), Errors{notReal("x")});

    slide(f->tbSpeedCargo, 50); // 0,5 x 18 x 0,05 = 0,45, within the cap
    EXPECT_EQ(errors(), Errors{notReal("x")});
    EXPECT_EQ(txt(f->bodyMaxVelocity), "0,45");
    EXPECT_EQ(txt(f->bodyMaxCargo), "80");
    EXPECT_EQ(f->maxCargo, 80);
}

TEST_F(Split, CapWithoutSpeedCoefficientIsADivisionByZero) {
    edit(f->maxSpeed, "0"); // cap 0 - 0,05 x 180 = -9
    ASSERT_EQ(errors(), Errors{});
    edit(f->koeffBodySpeed, "0");
    EXPECT_EQ(errors(), Errors{divisionByZero});
}

// ---- The speed cap always ends showing the slider's own values --------------------------

using SpeedCap = Started;

TEST_F(SpeedCap, RoundedPositionStillTooFastIsLoweredOneMore) {
    // Four-legged walker, hull 300: cap 10 - 0,01 x (300 - 167) = 8,67. At the split
    // 500 the speed 9 is above it; Round(1000 x 8,67 / 18) = 482 still gives 8,68, so the
    // split goes to 481, where the speed is 8,66.
    f->userSelectBody(2);
    slide(f->tbBodyMass, 300);
    slide(f->tbSpeedCargo, 500);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(txt(f->enerBody), "-45");
    EXPECT_EQ(f->tbSpeedCargo.position(), 481);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "8,66");
    EXPECT_EQ(f->maxCargo, 140); // Round(6 x 0,519 x 45)
    EXPECT_EQ(txt(f->bodyMaxCargo), "140");
    expectModuleMaximum(*f, 140);
}

TEST_F(SpeedCap, NegativeCapShowsTheValuesOfPosition0) {
    // Maximum speed 0: the cap 0 - 0,05 x 180 = -9 drives the split to 0, where the speed
    // 0 is still above the cap; the values of position 0 are shown all the same.
    edit(f->maxSpeed, "0");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbSpeedCargo.position(), 0);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "0");
    EXPECT_EQ(f->maxCargo, 90);
    EXPECT_EQ(txt(f->bodyMaxCargo), "90");
    expectModuleMaximum(*f, 90);

    // The split already stands at 0: a new cargo coefficient is still shown.
    edit(f->koeffBodyCargo, "4");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbSpeedCargo.position(), 0);
    EXPECT_EQ(f->maxCargo, 72);
    EXPECT_EQ(txt(f->bodyMaxCargo), "72");
    expectModuleMaximum(*f, 72);
}

// ---- Values too large for 32 bits --------------------------------------------------------

using SplitOverflow = Started;

TEST_F(SplitOverflow, CapacityBeyond32BitsIsAnInvalidOperation) {
    edit(f->koeffBodyCargo, "1e9"); // Round(1e9 x 0,889 x 18) = 16002000000
    EXPECT_EQ(errors(), Errors{invalidOperation});
    EXPECT_EQ(f->maxCargo, 80);
    EXPECT_EQ(txt(f->bodyMaxCargo), "80");
    expectModuleMaximum(*f, 80);
    EXPECT_FALSE(f->modified);
}

TEST_F(SplitOverflow, CappedPositionBeyond32BitsIsAnInvalidOperation) {
    // A stored maximum speed that no text can give: the cap -2000000004 asks for the
    // split Round(1000 x -2000000004 / 9), far below the 32-bit range.
    f->bodyTable.bodyMaxSpeeds[0] = -2000000000;
    slide(f->tbSpeedCargo, 111);
    EXPECT_EQ(errors(), Errors{invalidOperation});
    EXPECT_EQ(f->tbSpeedCargo.position(), 111);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "1");
    EXPECT_EQ(f->maxCargo, 80);
}

} // namespace
} // namespace designer::testing
