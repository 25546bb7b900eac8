// The weapons: the barrels' mass and energy, and one barrel's energy divided among range
// (gun only), shot power and reloading.
#include "support/fixture.h"

namespace designer::testing {
namespace {

// ---- Gun ------------------------------------------------------------------------------

// One gun barrel of 10 t with both share sliders at 500: -6 MJ/s, range 90 m, 3 MJ left
// for power 3 MJ and reload rate 0,225 MJ/s, reloaded in 13,33 s.
class Gun : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        slide(f->tbGun, 10);
        ASSERT_EQ(errors(), Errors{});
    }

    void expectShot(const char* range, const char* power, const char* rate, const char* time) {
        EXPECT_EQ(txt(f->gunRange), range);
        EXPECT_EQ(txt(f->gunPower), power);
        EXPECT_EQ(txt(f->gunRestoringRate), rate);
        EXPECT_EQ(txt(f->gunReloadTime), time);
    }
};

TEST_F(Gun, OneBarrelWithTheDefaults) {
    EXPECT_EQ(txt(f->massGun), "10");
    EXPECT_EQ(txt(f->massGunAll), "10");
    EXPECT_EQ(txt(f->enerGun), "-6");
    EXPECT_EQ(txt(f->enerGunAll), "-6");
    expectShot("90", "3", "0,225", "13,3333333333333");
    EXPECT_EQ(f->gunRestEnergy, 3.0);
    EXPECT_EQ(txt(f->enerTotal), "-25"); // hull -18, payload -1, gun -6
}

TEST_F(Gun, BarrelCountMultipliesMassAndEnergyOnly) {
    edit(f->barrelGunCount, "3");
    EXPECT_EQ(txt(f->massGunAll), "30");
    EXPECT_EQ(txt(f->enerGun), "-6");
    EXPECT_EQ(txt(f->enerGunAll), "-18");
    expectShot("90", "3", "0,225", "13,3333333333333");
    EXPECT_EQ(txt(f->massTotal), "210");
    EXPECT_EQ(txt(f->enerTotal), "-39");

    edit(f->barrelGunCount, "0");
    EXPECT_EQ(txt(f->massGunAll), "0");
    EXPECT_EQ(txt(f->enerGunAll), "0");
    EXPECT_EQ(txt(f->enerTotal), "-18");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_FALSE(f->modified); // the barrel count is not saved
}

TEST_F(Gun, SharesMoveOnlyTheShotValues) {
    // All to range: nothing left for power and reloading; the time keeps its text.
    slide(f->tbGunRangeVsETC, 1000);
    expectShot("180", "0", "0", "13,3333333333333");
    EXPECT_EQ(f->gunRestEnergy, 0.0);
    slide(f->tbGunRangeVsETC, 500);

    // All to power: no reloading, the time keeps its text.
    slide(f->tbGunPowerVsRate, 1000);
    expectShot("90", "6", "0", "13,3333333333333");
    // All to reloading: no power, reloaded at once.
    slide(f->tbGunPowerVsRate, 0);
    expectShot("90", "0", "0,45", "0");

    EXPECT_EQ(txt(f->enerGun), "-6");
    EXPECT_EQ(txt(f->enerGunAll), "-6");
    EXPECT_EQ(txt(f->enerTotal), "-25");
    EXPECT_EQ(errors(), Errors{});
}

TEST_F(Gun, CoefficientsRecomputeTheGun) {
    edit(f->koeffGunRange, "40");
    expectShot("120", "3", "0,225", "13,3333333333333");
    edit(f->koeffGunPower, "4");
    expectShot("120", "6", "0,225", "26,6666666666667");
    edit(f->koeffGunRestoringRate, "0,3");
    expectShot("120", "6", "0,45", "13,3333333333333");
    edit(f->koeffGunEnergy, "-1,2"); // -12 MJ/s: 6 MJ/s left after the range
    EXPECT_EQ(txt(f->enerGunAll), "-12");
    expectShot("240", "12", "0,9", "13,3333333333333");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_TRUE(f->modified);
}

TEST_F(Gun, EmptiedPowerCoefficientIsAConversionError) {
    edit(f->koeffGunPower, "");
    EXPECT_EQ(errors(), Errors{notReal("")});
    EXPECT_EQ(txt(f->koeffGunPower), "");
    expectShot("90", "3", "0,225", "13,3333333333333");
    EXPECT_FALSE(f->modified);

    // The other two without the empty-text rule.
    edit(f->koeffGunRange, "");
    EXPECT_EQ(errors(), Errors{notReal("")});
    edit(f->koeffGunRestoringRate, "");
    EXPECT_EQ(errors(), Errors{notReal("")});
    EXPECT_FALSE(f->modified);
}

TEST_F(Gun, EmptiedEnergyCoefficientBecomes0) {
    edit(f->koeffGunEnergy, "");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(txt(f->koeffGunEnergy), "0");
    EXPECT_EQ(txt(f->enerGun), "0");
    EXPECT_EQ(txt(f->enerGunAll), "0");
    expectShot("0", "0", "0", "13,3333333333333");
    EXPECT_TRUE(f->modified);
}

TEST_F(Gun, EmptyBarrelCountRewritesNothing) {
    erase(f->barrelGunCount, 1);
    EXPECT_EQ(errors(), Errors{notInteger("")});
    EXPECT_EQ(txt(f->barrelGunCount), "");
    EXPECT_EQ(txt(f->enerGunAll), "-6");

    type(f->barrelGunCount, "2");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(txt(f->massGunAll), "20");
    EXPECT_EQ(txt(f->enerGunAll), "-12");
}

// ---- Rocket launcher ----------------------------------------------------------------

// One rocket barrel of 10 t with the share at 500: -9 MJ/s, power 22,5 MJ, reload rate
// 0,225 MJ/s, reloaded in 100 s.
class Rocket : public Started {
protected:
    void SetUp() override {
        Started::SetUp();
        slide(f->tbRocket, 10);
        ASSERT_EQ(errors(), Errors{});
    }

    void expectShot(const char* power, const char* rate, const char* time) {
        EXPECT_EQ(txt(f->rocketPower), power);
        EXPECT_EQ(txt(f->rocketRestoringRate), rate);
        EXPECT_EQ(txt(f->rocketReloadTime), time);
    }
};

TEST_F(Rocket, OneBarrelWithTheDefaults) {
    EXPECT_EQ(txt(f->massRocket), "10");
    EXPECT_EQ(txt(f->massRocketAll), "10");
    EXPECT_EQ(txt(f->enerRocket), "-9");
    EXPECT_EQ(txt(f->enerRocketAll), "-9");
    expectShot("22,5", "0,225", "100");
    EXPECT_EQ(txt(f->enerTotal), "-28");

    edit(f->barrelRocketCount, "2");
    EXPECT_EQ(txt(f->massRocketAll), "20");
    EXPECT_EQ(txt(f->enerRocketAll), "-18");
    expectShot("22,5", "0,225", "100");
    EXPECT_EQ(txt(f->enerTotal), "-38");
}

TEST_F(Rocket, ShareMovesOnlyTheShotValues) {
    slide(f->tbRocketBalance1, 1000);
    expectShot("45", "0", "100");
    slide(f->tbRocketBalance1, 0);
    expectShot("0", "0,45", "0");
    EXPECT_EQ(txt(f->enerRocketAll), "-9");
    EXPECT_EQ(txt(f->enerTotal), "-28");
}

TEST_F(Rocket, EmptiedCoefficientsBecome0) {
    edit(f->koeffRocketPower, "");
    EXPECT_EQ(txt(f->koeffRocketPower), "0");
    expectShot("0", "0,225", "0");
    EXPECT_TRUE(f->modified);

    edit(f->koeffRocketRestoringRate, "");
    EXPECT_EQ(txt(f->koeffRocketRestoringRate), "0");
    expectShot("0", "0", "0");

    edit(f->koeffRocketEnergy, "");
    EXPECT_EQ(txt(f->koeffRocketEnergy), "0");
    EXPECT_EQ(txt(f->enerRocketAll), "0");
    EXPECT_EQ(errors(), Errors{});
}

} // namespace
} // namespace designer::testing
