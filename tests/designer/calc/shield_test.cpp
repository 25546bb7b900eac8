// The shield generator: its energy split between capacity and restoring rate, and the
// time to restore the full capacity. Like the gun and the rocket launcher, a generator
// taken back to 0 t keeps the last time it showed.
#include "support/fixture.h"

#include <vector>

namespace designer::testing {
namespace {

// A generator of 10 t with the balance at 500: -2 MJ/s, 10 MJ, 0,2 MJ/s, 50 s.
class Shield : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        slide(f->tbZP, 10);
        ASSERT_EQ(errors(), Errors{});
    }

    void expectShield(const char* capacity, const char* rate, const char* time) {
        EXPECT_EQ(txt(f->zpCapacity), capacity);
        EXPECT_EQ(txt(f->zpRestoringRate), rate);
        EXPECT_EQ(txt(f->zpRestoringTime), time);
    }
};

TEST_F(Shield, DefaultsWithTheBalanceInTheMiddle) {
    EXPECT_EQ(txt(f->massZP), "10");
    EXPECT_EQ(txt(f->enerZP), "-2");
    expectShield("10", "0,2", "50");
    EXPECT_EQ(txt(f->enerTotal), "-21"); // hull -18, payload -1, shield -2
}

TEST_F(Shield, BalanceMovesOnlyTheShieldValues) {
    slide(f->tbZPBalance, 300);
    expectShield("6", "0,28", "21,4285714285714");
    EXPECT_EQ(txt(f->enerZP), "-2");
    EXPECT_EQ(txt(f->enerTotal), "-21");

    // All to capacity: no restoring, the time keeps its text.
    slide(f->tbZPBalance, 1000);
    expectShield("20", "0", "21,4285714285714");

    // All to restoring: no capacity, restored at once.
    slide(f->tbZPBalance, 0);
    expectShield("0", "0,4", "0");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_FALSE(f->modified);
}

TEST_F(Shield, ProducingGeneratorGivesANegativeShield) {
    edit(f->koeffZPEnergy, "0,2");
    EXPECT_EQ(txt(f->enerZP), "2");
    expectShield("-10", "-0,2", "50");
    EXPECT_EQ(txt(f->enerTotal), "-17");
    EXPECT_TRUE(f->modified);
}

TEST_F(Shield, CoefficientsRecomputeTheShield) {
    edit(f->koeffZPCapacity, "15");
    expectShield("15", "0,2", "75");
    edit(f->koeffZPRestoringRate, "0,3");
    expectShield("15", "0,3", "50");
    EXPECT_TRUE(f->modified);

    // Emptied capacity coefficient: "0", no capacity, restored at once.
    f->modified = false;
    edit(f->koeffZPCapacity, "");
    EXPECT_EQ(txt(f->koeffZPCapacity), "0");
    expectShield("0", "0,3", "0");
    EXPECT_TRUE(f->modified);

    f->modified = false;
    edit(f->koeffZPEnergy, "");
    EXPECT_EQ(txt(f->koeffZPEnergy), "0");
    EXPECT_EQ(txt(f->enerZP), "0");
    EXPECT_TRUE(f->modified);
    EXPECT_EQ(errors(), Errors{});
}

TEST_F(Shield, BadRateCoefficientStopsAfterTheCapacity) {
    edit(f->koeffZPRestoringRate, "-");
    EXPECT_EQ(errors(), Errors{notReal("-")});
    expectShield("10", "0,2", "50");
    EXPECT_FALSE(f->modified);

    // The capacity is written before the rate coefficient is read.
    edit(f->koeffZPCapacity, "15");
    EXPECT_EQ(errors(), Errors{notReal("-")});
    expectShield("15", "0,2", "50");
    EXPECT_FALSE(f->modified);
}

// ---- A module at 0 t keeps its last time ---------------------------------------------

// The shield generator, the gun and the rocket launcher at 10 t, then at 0 t: every flow
// and share reads "0", and the time, whose rate is now 0, keeps the text it had.
struct BackTo0Case {
    const char* name;
    const char* slider;
    std::vector<const char*> zero; // the fields that read "0" at 0 t
    const char* timeField;
    const char* time; // its text at 10 t, kept at 0 t
};

void PrintTo(const BackTo0Case& c, std::ostream* os) {
    *os << c.name;
}

class BackTo0 : public Started, public ::testing::WithParamInterface<BackTo0Case> {};

TEST_P(BackTo0, KeepsTheLastTime) {
    const BackTo0Case& c = GetParam();
    Slider& slider = *f->findSlider(c.slider);
    slide(slider, 10);
    ASSERT_EQ(txt(*f->findTextField(c.timeField)), c.time);

    slide(slider, 0);
    EXPECT_EQ(errors(), Errors{});
    for (const char* name : c.zero)
        EXPECT_EQ(txt(*f->findTextField(name)), "0") << name;
    EXPECT_EQ(txt(*f->findTextField(c.timeField)), c.time);
    EXPECT_EQ(txt(f->enerTotal), "-18");
}

INSTANTIATE_TEST_SUITE_P(SharedEnergy, BackTo0,
                         ::testing::Values(BackTo0Case{"ShieldGenerator",
                                                       "tbZP",
                                                       {"massZP", "enerZP", "zpCapacity",
                                                        "zpRestoringRate"},
                                                       "zpRestoringTime",
                                                       "50"},
                                           BackTo0Case{"Gun",
                                                       "tbGun",
                                                       {"massGun", "enerGun", "enerGunAll",
                                                        "gunRange", "gunPower", "gunRestoringRate"},
                                                       "gunReloadTime",
                                                       "13,3333333333333"},
                                           BackTo0Case{"RocketLauncher",
                                                       "tbRocket",
                                                       {"massRocket", "enerRocket", "enerRocketAll",
                                                        "rocketPower", "rocketRestoringRate"},
                                                       "rocketReloadTime",
                                                       "100"}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace designer::testing
