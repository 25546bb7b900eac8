// The whole window as it opens after a start without a settings file: the cascades of
// start-up have clamped the hull, capped the speed and bounded the modules.
#include "calc_fixture.h"

#include <QFileInfo>

namespace designer::testing {
namespace {

using StartWithoutSettings = Started;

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
    EXPECT_EQ(f->tbSpeedCargo.position(), 111); // moved from 500 by the speed cap
    EXPECT_EQ(txt(f->bodyMaxVelocity), "1");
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
    for (Slider* s :
         {&f->tbZPBalance, &f->tbGunRangeVsETC, &f->tbGunPowerVsRate, &f->tbRocketBalance1}) {
        SCOPED_TRACE(s->name());
        EXPECT_EQ(s->min(), 0);
        EXPECT_EQ(s->max(), 1000);
        EXPECT_EQ(s->position(), 500);
    }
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
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(txt(*field), "0") << name;
    }
}

TEST_F(StartWithoutSettings, TotalsShowTheHullAloneOnADeficit) {
    EXPECT_EQ(txt(f->massTotal), "180");
    EXPECT_EQ(txt(f->buildTime), "360");
    EXPECT_EQ(txt(f->enerTotal), "-18");
    EXPECT_EQ(f->enerTotal.color(), Color::clRed);
    EXPECT_EQ(txt(f->akkLiveTime), "0"); // a deficit without accumulators
}

TEST_F(StartWithoutSettings, FieldsShowTheDefaultsAndNothingIsUnsaved) {
    const std::vector<std::pair<const char*, const char*>> texts{
        {"maxSpeed", "5"},
        {"koeffMaxSpeedRegress", "0,05"},
        {"koeffBodyEnergy", "-0,1"},
        {"koeffBodySpeed", "0,5"},
        {"koeffBodyCargo", "5"},
        {"koeffReactorEnergy", "20"},
        {"koeffAkkCapacity", "300"},
        {"koeffRadarEnergy", "-3"},
        {"koeffRadarRange", "50"},
        {"koeffKuzovEnergy", "-0,1"},
        {"koeffKuzovMaxCargo", "5"},
        {"koeffDobEnergy", "-0,3"},
        {"koeffMiningRate", "0,5"},
        {"koeffZPEnergy", "-0,2"},
        {"koeffZPCapacity", "10"},
        {"koeffZPRestoringRate", "0,2"},
        {"koeffGunEnergy", "-0,6"},
        {"barrelGunCount", "1"},
        {"koeffGunRange", "30"},
        {"koeffGunPower", "2"},
        {"koeffGunRestoringRate", "0,15"},
        {"koeffRocketEnergy", "-0,9"},
        {"barrelRocketCount", "1"},
        {"koeffRocketPower", "5"},
        {"koeffRocketRestoringRate", "0,05"},
        {"koeffBuildRate", "0,5"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(txt(*f->findTextField(name)), text) << name;
    EXPECT_FALSE(f->modified);

    // Closing at once asks nothing and creates no file.
    EXPECT_TRUE(f->userClose());
    EXPECT_EQ(rec.questions, 0);
    EXPECT_FALSE(QFileInfo::exists(settingsPath()));
}

} // namespace
} // namespace designer::testing
