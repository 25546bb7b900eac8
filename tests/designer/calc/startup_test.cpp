// The whole window as it opens after a start without a settings file: the cascades of
// start-up have clamped the hull, capped the speed and bounded the modules.
#include "support/defaults.h"
#include "support/fixture.h"

namespace designer::testing {
namespace {

using StartWithoutSettings = Started;

// Order matters in these numbers: the clamped hull fixes the energy to divide, the speed cap then
// moves the split, and the moved split sets the payload capacity. A changed default of body type 0
// shifts them all.
TEST_F(StartWithoutSettings, HullIsClampedToItsRangeAndTheSpeedIsCapped) {
    EXPECT_EQ(f->BodyType(), 0);
    EXPECT_EQ(f->tbBodyMass.min(), 100);
    EXPECT_EQ(f->tbBodyMass.max(), 180);
    EXPECT_EQ(f->tbBodyMass.position(), 180);
    EXPECT_EQ(txt(f->massBody), "180"); // the 200 of start-up, clamped
    EXPECT_EQ(txt(f->enerBody), "-18");
    EXPECT_EQ(f->LabelMaxSpeepKM.caption().toStdString(), "( 18 км / ч )");

    EXPECT_EQ(f->tbSpeedCargo.min(), 0);
    EXPECT_EQ(f->tbSpeedCargo.max(), 1000);
    // The cap is 10 - 0,05 x 180 = 1, while the split at 500 would give 0,5 x 18 x 0,5 = 4,5.
    EXPECT_EQ(f->tbSpeedCargo.position(), 111); // moved from 500 by the speed cap
    // 0,5 x 18 x 0,111 = 0,999, which rounds to 1 at two decimals.
    EXPECT_EQ(txt(f->bodyMaxVelocity), "1");
    // The split's other 889 thousandths go to cargo: Round(5 x 0,889 x 18) = Round(80,01).
    EXPECT_EQ(txt(f->bodyMaxCargo), "80");
    EXPECT_EQ(f->maxCargo, 80);
}

TEST_F(StartWithoutSettings, ModulesAreEmptyWithinThePayloadCapacity) {
    for (Slider* s : {&f->tbReactor, &f->tbAkk, &f->tbRadar, &f->tbKuzov, &f->tbDob, &f->tbZP,
                      &f->tbGun, &f->tbRocket}) {
        SCOPED_TRACE(s->name());
        EXPECT_EQ(s->min(), 0);
        EXPECT_EQ(s->max(), 80);
        EXPECT_EQ(s->position(), 0);
    }
    // These sliders divide a module's energy in thousandths, so they keep the range 0 to 1000
    // whatever the payload capacity is.
    for (Slider* s :
         {&f->tbZPBalance, &f->tbGunRangeVsETC, &f->tbGunPowerVsRate, &f->tbRocketBalance1}) {
        SCOPED_TRACE(s->name());
        EXPECT_EQ(s->min(), 0);
        EXPECT_EQ(s->max(), 1000);
        EXPECT_EQ(s->position(), 500);
    }
    // With no energy the gun and rocket reload rates are 0 and give no time to compute, so both
    // reload times just keep the text 0.
    for (const char* name :
         {"massReactor",      "enerReactor",     "massAkk",     "akkCapacity",
          "massRadar",        "enerRadar",       "radarRange",  "massKuzov",
          "enerKuzov",        "kuzovMaxCargo",   "massDob",     "enerDob",
          "miningRate",       "massZP",          "enerZP",      "zpCapacity",
          "zpRestoringRate",  "zpRestoringTime", "massGun",     "enerGun",
          "massGunAll",       "enerGunAll",      "gunRange",    "gunPower",
          "gunRestoringRate", "gunReloadTime",   "massRocket",  "enerRocket",
          "massRocketAll",    "enerRocketAll",   "rocketPower", "rocketRestoringRate",
          "rocketReloadTime", "enerCargo"}) {
        const TextField* field = f->findTextField(name);
        // The assertion leaves the test on an unknown name, before the next line dereferences the
        // pointer.
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(txt(*field), "0") << name;
    }
}

TEST_F(StartWithoutSettings, TotalsShowTheHullAloneOnADeficit) {
    EXPECT_EQ(txt(f->massTotal), "180");
    EXPECT_EQ(txt(f->buildTime), "360");
    EXPECT_EQ(txt(f->enerTotal), "-18");
    // The total is negative, hence the red.
    EXPECT_EQ(f->enerTotal.color(), Color::clRed);
    EXPECT_EQ(txt(f->akkLiveTime), "0"); // a deficit without accumulators
}

TEST_F(StartWithoutSettings, FieldsShowTheDefaultsAndNothingIsUnsaved) {
    for (const MainDefault& main : mainDefaults)
        EXPECT_EQ(txt(*f->findTextField(main.key)), main.text) << main.key;
    // Field k pairs with text k, so both tables must keep the same order; row 0 belongs to the
    // selected body type.
    for (std::size_t k = 0; k < bodyTypeFields.size(); ++k)
        EXPECT_EQ(txt(*f->findTextField(bodyTypeFields[k])), bodyTypeDefaults[0].texts[k])
            << bodyTypeFields[k];
    EXPECT_EQ(txt(f->barrelGunCount), "1");
    EXPECT_EQ(txt(f->barrelRocketCount), "1");
    // Start-up moved the hull and the split itself, and such changes don't count as edits.
    EXPECT_FALSE(f->modified);

    // Closing at once asks nothing and creates no file.
    EXPECT_TRUE(f->userClose());
    EXPECT_EQ(rec.questions, 0);
    EXPECT_FALSE(f->lastCloseAsked());
    // Checked apart from the question count, so that a save made without asking would fail here
    // too.
    EXPECT_FALSE(fileExists());
}

} // namespace
} // namespace designer::testing
