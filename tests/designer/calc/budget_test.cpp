// The payload budget: all modules together within the payload capacity, the totals, the
// build time and the payload's energy.
#include "support/fixture.h"

namespace designer::testing {
namespace {

using Budget = Started;

TEST_F(Budget, AllocationEqualToTheCapacityFits) {
    slide(f->tbReactor, 80);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbReactor.position(), 80);
    EXPECT_EQ(txt(f->massReactor), "80");
    EXPECT_EQ(txt(f->massTotal), "260");
    EXPECT_EQ(txt(f->buildTime), "520");
    EXPECT_EQ(txt(f->enerCargo), "-8"); // -0,1 x 80
}

TEST_F(Budget, ModuleBeyondTheFreeCapacityStopsAtTheLargestThatFits) {
    slide(f->tbReactor, 50);
    slide(f->tbAkk, 60);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbAkk.position(), 30);
    EXPECT_EQ(txt(f->massAkk), "30");
    EXPECT_EQ(txt(f->akkCapacity), "9000");
    EXPECT_EQ(txt(f->massTotal), "260");
}

TEST_F(Budget, TwoBarrelsMoveBackByHalfTheExcess) {
    slide(f->tbReactor, 50);
    edit(f->barrelGunCount, "2");
    // 2 x 20 + 50 = 90 exceeds 80 by 10: five steps back to 15, where 80 fits.
    slide(f->tbGun, 20);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbGun.position(), 15);
    EXPECT_EQ(txt(f->massGun), "15");
    EXPECT_EQ(txt(f->massGunAll), "30");
    EXPECT_EQ(txt(f->massTotal), "260");
    EXPECT_EQ(txt(f->enerGun), "-9");
    EXPECT_EQ(txt(f->enerGunAll), "-18");
}

// When the barrel count does not divide the excess, one move still brings the allocation
// within the capacity: the steps are rounded away from zero.
struct MoveBackCase {
    const char* name;
    int reactor;
    const char* barrels;
    int gunWanted;
    int gunEnd;
    const char* gunAll;
    const char* total;
};

void PrintTo(const MoveBackCase& c, std::ostream* os) {
    *os << c.barrels << " barrels, gun to " << c.gunWanted;
}

class MoveBack : public Started, public ::testing::WithParamInterface<MoveBackCase> {};

TEST_P(MoveBack, OneMoveSuffices) {
    const MoveBackCase& c = GetParam();
    slide(f->tbReactor, c.reactor);
    edit(f->barrelGunCount, c.barrels);
    slide(f->tbGun, c.gunWanted);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbGun.position(), c.gunEnd);
    EXPECT_EQ(txt(f->massGun), std::to_string(c.gunEnd));
    EXPECT_EQ(txt(f->massGunAll), c.gunAll);
    EXPECT_EQ(txt(f->massTotal), c.total);
}

INSTANTIATE_TEST_SUITE_P(Barrels, MoveBack,
                         ::testing::Values(
                             // 2 x 2 + 77 = 81: excess 1, one step back
                             MoveBackCase{"TwoBarrelsOneTonneOver", 77, "2", 2, 1, "2", "259"},
                             // 3 x 3 + 75 = 84: excess 4, two steps back
                             MoveBackCase{"ThreeBarrelsFourTonnesOver", 75, "3", 3, 1, "3", "258"},
                             // 3 x 20 + 30 = 90: excess 10, four steps back
                             MoveBackCase{"ThreeBarrelsTenTonnesOver", 30, "3", 20, 16, "48",
                                          "258"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Budget, NegativeBarrelCountMovesTheGunUp) {
    edit(f->barrelGunCount, "-3");
    slide(f->tbGun, 4);
    slide(f->tbReactor, 80);
    slide(f->tbAkk, 10); // -12 + 80 + 10 = 78
    ASSERT_EQ(txt(f->massTotal), "258");

    // Taking the gun away raises the allocation to 90: the excess 10 over the divisor -3
    // is -3,33 steps, rounded away from zero to -4, so the gun moves up by 4.
    slide(f->tbGun, 0);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbGun.position(), 4);
    EXPECT_EQ(txt(f->massGun), "4");
    EXPECT_EQ(txt(f->massGunAll), "-12");
    EXPECT_EQ(txt(f->massTotal), "258");
}

TEST_F(Budget, NoBarrelsFitAnyMassUntilTheCapacityIsExceeded) {
    edit(f->barrelGunCount, "0");
    slide(f->tbGun, 30);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(txt(f->massGun), "30");
    EXPECT_EQ(txt(f->massGunAll), "0");
    EXPECT_EQ(txt(f->enerGun), "-18");
    EXPECT_EQ(txt(f->enerGunAll), "0");

    // Reactor and accumulator at 40 each, then the capacity falls to Round(3 x 16,002) =
    // 48: the sum 80 now exceeds it, and the gun's check can't divide the excess by 0.
    slide(f->tbReactor, 40);
    slide(f->tbAkk, 40);
    edit(f->koeffBodyCargo, "3");
    ASSERT_EQ(errors(), Errors{});
    ASSERT_EQ(f->maxCargo, 48);
    slide(f->tbGun, 31);
    EXPECT_EQ(errors(), Errors{divisionByZero});
    EXPECT_EQ(f->tbGun.position(), 31);
    EXPECT_EQ(txt(f->massGun), "30");
}

TEST_F(Budget, HullMovePushesTheReactorBackByTheWholeExcess) {
    slide(f->tbReactor, 40);
    slide(f->tbAkk, 40);
    edit(f->koeffBodyCargo, "3"); // capacity 48 below the allocation 80
    ASSERT_EQ(f->tbReactor.position(), 40);

    slide(f->tbBodyMass, 180);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbReactor.position(), 8);
    EXPECT_EQ(txt(f->massReactor), "8");
    EXPECT_EQ(txt(f->enerReactor), "160");
    EXPECT_EQ(txt(f->massTotal), "228");
}

TEST_F(Budget, BuildRateChangePushesTheRocketBackByTheWholeExcess) {
    slide(f->tbReactor, 40);
    slide(f->tbRocket, 40);
    edit(f->koeffBodyCargo, "3"); // capacity 48 below the allocation 80

    edit(f->koeffBuildRate, "1");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbReactor.position(), 40);
    EXPECT_EQ(f->tbRocket.position(), 8);
    EXPECT_EQ(txt(f->massRocket), "8");
    EXPECT_EQ(txt(f->massTotal), "228");
    EXPECT_EQ(txt(f->buildTime), "228");
    EXPECT_TRUE(f->modified);
}

TEST_F(Budget, BadHullEnergyIsFoundAfterTheTotals) {
    edit(f->koeffBodyEnergy, "x");
    EXPECT_EQ(errors(), Errors{notReal("x")});

    slide(f->tbReactor, 10);
    EXPECT_EQ(errors(), Errors{notReal("x")});
    EXPECT_EQ(txt(f->massTotal), "190");
    EXPECT_EQ(txt(f->buildTime), "380");
    EXPECT_EQ(txt(f->massReactor), "10");
    EXPECT_EQ(txt(f->enerCargo), "0");
    EXPECT_EQ(txt(f->enerReactor), "0");
    EXPECT_EQ(txt(f->enerTotal), "-18");
}

TEST_F(Budget, EmptyBarrelCountFailsEveryCheck) {
    edit(f->barrelRocketCount, "");
    EXPECT_EQ(errors(), Errors{notInteger("")});

    slide(f->tbReactor, 5);
    EXPECT_EQ(errors(), Errors{notInteger("")});
    EXPECT_EQ(txt(f->massReactor), "0");
    EXPECT_EQ(txt(f->enerReactor), "0");
    EXPECT_EQ(txt(f->massTotal), "180");
}

// ---- Build time -----------------------------------------------------------------------

struct BuildTimeCase {
    const char* name;
    int reactor; // on the hull of 180 t
    const char* rate;
    const char* buildTime;
};

void PrintTo(const BuildTimeCase& c, std::ostream* os) {
    *os << "total " << 180 + c.reactor << " at " << c.rate;
}

class BuildTime : public Started, public ::testing::WithParamInterface<BuildTimeCase> {};

TEST_P(BuildTime, IsTheTotalMassOverTheRateToHundredths) {
    edit(f->koeffBodyCargo, "10"); // capacity 160
    slide(f->tbReactor, GetParam().reactor);
    edit(f->koeffBuildRate, GetParam().rate);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(txt(f->massTotal), std::to_string(180 + GetParam().reactor));
    EXPECT_EQ(txt(f->buildTime), GetParam().buildTime);
    EXPECT_TRUE(f->modified);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, BuildTime,
    ::testing::Values(BuildTimeCase{"Exact", 100, "0,5", "560"},
                      BuildTimeCase{"ThirdsToHundredths", 101, "0,3", "936,67"},
                      BuildTimeCase{"SeventhsToHundredths", 101, "0,7", "401,43"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(Budget, RateNotAboveZeroKeepsTheLastBuildTime) {
    for (const char* rate : {"0", "-2"}) {
        edit(f->koeffBuildRate, rate);
        slide(f->tbReactor, 10);
        EXPECT_EQ(txt(f->massTotal), "190") << rate;
        EXPECT_EQ(txt(f->buildTime), "360") << rate;
        slide(f->tbReactor, 0);
    }
    // Emptied: "0" takes its place.
    edit(f->koeffBuildRate, "");
    EXPECT_EQ(txt(f->koeffBuildRate), "0");
    EXPECT_EQ(txt(f->buildTime), "360");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_TRUE(f->modified);
}

TEST(StartUpBudget, BuildTimeStaysADashWithoutARateAboveZero) {
    Designer d;
    d.writeFile("[main]\nkoeffBuildRate=0\n");
    const TFormDesigner& f = d.start();
    EXPECT_EQ(d.errors(), Errors{});
    EXPECT_EQ(txt(f.massTotal), "180");
    EXPECT_EQ(txt(f.buildTime), "-");
}

// ---- Values beyond 32 bits ------------------------------------------------------------

using BudgetWide = Started;

TEST_F(BudgetWide, BarrelMassesDoNotWrapAround) {
    // 2^30 barrels of 4 t are 2^32 t, far beyond the capacity 80: the gun goes back to 0.
    edit(f->barrelGunCount, "1073741824");
    slide(f->tbGun, 4);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbGun.position(), 0);
    EXPECT_EQ(txt(f->massGunAll), "0");
    EXPECT_EQ(txt(f->massTotal), "180");
}

TEST_F(BudgetWide, NegativeBarrelMassesBeyond32BitsAreShownInFull) {
    // -2^30 barrels of 3 t are -3221225472 t; the total mass no longer reads back as an
    // integer for the build time.
    edit(f->barrelGunCount, "-1073741824");
    slide(f->tbGun, 3);
    EXPECT_EQ(errors(), Errors{notInteger("-3221225292")});
    EXPECT_EQ(txt(f->massGunAll), "-3221225472");
    EXPECT_EQ(txt(f->massTotal), "-3221225292");
    EXPECT_EQ(txt(f->buildTime), "360");
    EXPECT_EQ(txt(f->massGun), "0");
}

TEST_F(BudgetWide, BuildTimeOfAHeavyUnit) {
    // Capacity Round(2000000 x 0,889 x 18) = 32004000; the total 32004180 times 100
    // lies beyond 32 bits.
    edit(f->koeffBodyCargo, "2000000");
    ASSERT_EQ(f->maxCargo, 32004000);
    slide(f->tbReactor, 32004000);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(txt(f->massTotal), "32004180");
    EXPECT_EQ(txt(f->buildTime), "64008360");
}

TEST_F(BudgetWide, TotalMassBeyond32BitsDoesNotReadBack) {
    // Capacity Round(134200946 x 0,889 x 18) = 2147483538; with the hull the total is
    // 2147483718, which is no 32-bit integer.
    edit(f->koeffBodyCargo, "134200946");
    ASSERT_EQ(f->maxCargo, 2147483538);
    slide(f->tbReactor, 2147483538);
    EXPECT_EQ(errors(), Errors{notInteger("2147483718")});
    EXPECT_EQ(txt(f->massTotal), "2147483718");
    EXPECT_EQ(txt(f->buildTime), "360");
    EXPECT_EQ(txt(f->massReactor), "0");
}

} // namespace
} // namespace designer::testing
