// The hull row: the admissible hull mass range of each body type, the km/h display, the
// range that is reached in two runs, and the errors of the hull's texts.
#include "support/defaults.h"
#include "support/fixture.h"

namespace designer::testing {
namespace {

// ---- The range and the fields of each body type ----------------------------------------

// The range each type's built-in values give, and its maximum speed in km/h.
struct BodyTypeCase {
    int index;
    int min;
    int max;
    const char* kmh;
};

void PrintTo(const BodyTypeCase& c, std::ostream* os) {
    *os << bodyTypeDefaults[c.index].section;
}

class BodyTypeRange : public Started, public ::testing::WithParamInterface<BodyTypeCase> {};

TEST_P(BodyTypeRange, SelectingTheTypeShowsItsValuesAndRange) {
    const BodyTypeCase& c = GetParam();
    if (c.index == 0)
        f->userSelectBody(1); // the window opens on type 0: come back to it
    f->userSelectBody(c.index);
    ASSERT_EQ(errors(), Errors{});

    EXPECT_EQ(f->BodyType(), c.index);
    for (std::size_t k = 0; k < bodyTypeFields.size(); ++k)
        EXPECT_EQ(txt(*f->findTextField(bodyTypeFields[k])), bodyTypeDefaults[c.index].texts[k])
            << bodyTypeFields[k];
    EXPECT_EQ(f->LabelMaxSpeepKM.caption().toStdString(), c.kmh);
    EXPECT_EQ(f->tbBodyMass.min(), c.min);
    EXPECT_EQ(f->tbBodyMass.max(), c.max);
    // The hull field follows the slider.
    EXPECT_EQ(txt(f->massBody), std::to_string(f->tbBodyMass.position()));
}

INSTANTIATE_TEST_SUITE_P(AllTypes, BodyTypeRange,
                         ::testing::Values(BodyTypeCase{0, 100, 180, "( 18 км / ч )"},
                                           BodyTypeCase{1, 83, 163, "( 18 км / ч )"},
                                           BodyTypeCase{2, 167, 1067, "( 36 км / ч )"},
                                           BodyTypeCase{3, 167, 1067, "( 36 км / ч )"},
                                           BodyTypeCase{4, 150, 1083, "( 54 км / ч )"},
                                           BodyTypeCase{5, 83, 1033, "( 72 км / ч )"},
                                           BodyTypeCase{6, 69, 1029, "( 90 км / ч )"}),
                         [](const auto& row) {
                             return std::string(bodyTypeDefaults[row.param.index].section);
                         });

// ---- The maximum speed and its km/h text ------------------------------------------------

struct KmhCase {
    const char* name; // what the km/h text shows
    const char* maxSpeed;
    const char* kmh;
};

void PrintTo(const KmhCase& c, std::ostream* os) {
    *os << c.maxSpeed;
}

class MaxSpeedKmh : public Started, public ::testing::WithParamInterface<KmhCase> {};

TEST_P(MaxSpeedKmh, LabelShowsTheSpeedTimes3Point6) {
    edit(f->maxSpeed, GetParam().maxSpeed);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->LabelMaxSpeepKM.caption().toStdString(), GetParam().kmh);
    EXPECT_EQ(f->bodyTable.bodyMaxSpeeds[0], std::stoi(GetParam().maxSpeed));
    EXPECT_TRUE(f->modified);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MaxSpeedKmh,
                         ::testing::Values(KmhCase{"Whole", "15", "( 54 км / ч )"},
                                           KmhCase{"Zero", "0", "( 0 км / ч )"},
                                           KmhCase{"Fractional", "7", "( 25,2 км / ч )"},
                                           KmhCase{"Negative", "-3", "( -10,8 км / ч )"}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- How the range moves ----------------------------------------------------------------

using HullRange = Started;

TEST_F(HullRange, RangeWhollyAboveTheOldOneIsReachedInTwoRuns) {
    // Maximum speed 10: minimum 10 / 0,05 = 200 lies above the maximum 180 and is ignored;
    // the maximum (10 + 0,05 x 200 - 1) / 0,05 = 380 is applied.
    edit(f->maxSpeed, "10");
    EXPECT_EQ(f->tbBodyMass.min(), 100);
    EXPECT_EQ(f->tbBodyMass.max(), 380);
    EXPECT_EQ(f->tbBodyMass.position(), 180);
    EXPECT_EQ(txt(f->massBody), "180");

    // The next range update applies the minimum and lifts the hull to it.
    edit(f->koeffMaxSpeedRegress, "0,050");
    EXPECT_EQ(f->tbBodyMass.min(), 200);
    EXPECT_EQ(f->tbBodyMass.max(), 380);
    EXPECT_EQ(f->tbBodyMass.position(), 200);
    EXPECT_EQ(txt(f->massBody), "200");
    EXPECT_EQ(txt(f->enerBody), "-20");
    EXPECT_EQ(errors(), Errors{});
}

TEST_F(HullRange, NoRegressGivesTheMaximum1000AndLeavesTheSplitAsItWas) {
    edit(f->koeffMaxSpeedRegress, "0");
    EXPECT_EQ(f->tbBodyMass.min(), 100);
    EXPECT_EQ(f->tbBodyMass.max(), 1000);
    EXPECT_EQ(f->tbBodyMass.position(), 180);
    EXPECT_EQ(f->bodyTable.koeff(kgRegress, 0), 0.0);
    // The hull did not move, so the speed and payload are not recomputed.
    EXPECT_EQ(f->tbSpeedCargo.position(), 111);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "1");
    EXPECT_EQ(txt(f->bodyMaxCargo), "80");
    EXPECT_TRUE(f->modified);
    EXPECT_EQ(errors(), Errors{});
}

TEST_F(HullRange, RegressThatMovesTheHullRecomputesTheSplit) {
    // Maximum (5 + 0,1 x 100 - 1) / 0,1 = 140 pulls the hull down; the cap there is
    // 5 - 0,1 x 40 = 1, above the speed 0,5 x 14 x 0,111.
    edit(f->koeffMaxSpeedRegress, "0,1");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbBodyMass.max(), 140);
    EXPECT_EQ(txt(f->massBody), "140");
    EXPECT_EQ(txt(f->enerBody), "-14");
    EXPECT_EQ(f->tbSpeedCargo.position(), 111);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "0,78");
    EXPECT_EQ(txt(f->bodyMaxCargo), "62"); // Round(5 x 0,889 x 14)
}

TEST_F(HullRange, EnergyCoefficientMovesTheRangeAndTheHullEnergy) {
    // Minimum 5 / (-0,2 x 0,5) = 50, maximum (5 + 0,05 x 50 - 1) / 0,05 = 130.
    edit(f->koeffBodyEnergy, "-0,2");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbBodyMass.min(), 50);
    EXPECT_EQ(f->tbBodyMass.max(), 130);
    EXPECT_EQ(txt(f->massBody), "130");
    EXPECT_EQ(txt(f->enerBody), "-26");
    EXPECT_EQ(f->bodyTable.koeff(kgEnergy, 0), -0.2);
    // Cap 5 - 0,05 x 80 = 1: the split goes to Round(1000 / 13) = 77, where the speed
    // is 1,00; cargo Round(5 x 0,923 x 26).
    EXPECT_EQ(f->tbSpeedCargo.position(), 77);
    EXPECT_EQ(txt(f->bodyMaxVelocity), "1");
    EXPECT_EQ(txt(f->bodyMaxCargo), "120");
    EXPECT_EQ(txt(f->massTotal), "130");
    EXPECT_EQ(txt(f->enerTotal), "-26");
    EXPECT_TRUE(f->modified);
}

TEST_F(HullRange, NoSpeedCoefficientGivesTheMinimum0) {
    // Minimum 0; maximum (5 + 0 - 1) / 0,05 = 80 pulls the hull down to 80.
    edit(f->koeffBodySpeed, "0");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbBodyMass.min(), 0);
    EXPECT_EQ(f->tbBodyMass.max(), 80);
    EXPECT_EQ(f->tbBodyMass.position(), 80);
    EXPECT_EQ(txt(f->massBody), "80");
    EXPECT_EQ(txt(f->enerBody), "-8");
    // No speed coefficient: no speed, and the cap 5 - 0,05 x 80 = 1 is kept.
    EXPECT_EQ(txt(f->bodyMaxVelocity), "0");
    EXPECT_EQ(txt(f->bodyMaxCargo), "36"); // Round(5 x 0,889 x 8)
}

TEST_F(HullRange, ZeroProductDoesNotReadTheMaximumSpeed) {
    edit(f->koeffMaxSpeedRegress, "0"); // so that the maximum does not read it either
    edit(f->maxSpeed, "x");
    EXPECT_EQ(errors(), Errors{notInteger("x")});

    edit(f->koeffBodySpeed, "0");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbBodyMass.min(), 0);
    EXPECT_EQ(f->tbBodyMass.max(), 1000);
    EXPECT_EQ(f->bodyTable.koeff(kgSpeed, 0), 0.0);
}

TEST_F(HullRange, ZeroMaximumSpeedKeepsTheOldMaximum) {
    // Minimum 0 / -0,05 = 0; the maximum (0 + 0 - 1) / 0,05 = -20 lies below it.
    edit(f->maxSpeed, "0");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(f->tbBodyMass.min(), 0);
    EXPECT_EQ(f->tbBodyMass.max(), 180);
    EXPECT_EQ(f->tbBodyMass.position(), 180);
}

TEST_F(HullRange, TypedHullMassIsClampedIntoTheRange) {
    edit(f->massBody, "250");
    EXPECT_EQ(txt(f->massBody), "180");
    EXPECT_EQ(f->tbBodyMass.position(), 180);

    edit(f->massBody, "120");
    EXPECT_EQ(txt(f->massBody), "120");
    EXPECT_EQ(f->tbBodyMass.position(), 120);
    EXPECT_EQ(txt(f->enerBody), "-12");

    // Emptied: the "0" written in its place is clamped to the minimum.
    edit(f->massBody, "");
    EXPECT_EQ(txt(f->massBody), "100");
    EXPECT_EQ(f->tbBodyMass.position(), 100);
    EXPECT_EQ(txt(f->enerBody), "-10");
    EXPECT_EQ(errors(), Errors{});
}

TEST_F(HullRange, MovingTheHullRecomputesEverythingAfterIt) {
    slide(f->tbBodyMass, 150);
    EXPECT_EQ(errors(), Errors{});
    EXPECT_TRUE(f->modified); // through the hull mass field
    EXPECT_EQ(txt(f->massBody), "150");
    EXPECT_EQ(txt(f->enerBody), "-15");
    EXPECT_EQ(txt(f->massTotal), "150");
    EXPECT_EQ(txt(f->buildTime), "300");
    EXPECT_EQ(txt(f->enerTotal), "-15");
}

// ---- Errors of the hull's texts -------------------------------------------------------

using HullErrors = Started;

TEST_F(HullErrors, BadSpeedCoefficientIsShownTwiceOnOneHullMove) {
    edit(f->koeffBodySpeed, "x");
    EXPECT_EQ(errors(), Errors{notReal("x")});
    EXPECT_EQ(f->bodyTable.koeff(kgSpeed, 0), 0.5); // not stored

    slide(f->tbBodyMass, 150);
    // Once in the hull field's handler run by the slider's write, once in the split
    // that the slider's handler calls after it.
    EXPECT_EQ(errors(), (Errors{notReal("x"), notReal("x")}));
    EXPECT_EQ(txt(f->massBody), "150");
    EXPECT_EQ(txt(f->enerBody), "-15"); // written between the two
    EXPECT_EQ(txt(f->bodyMaxVelocity), "1");
}

TEST_F(HullErrors, DecimalHullMassIsRejectedAfterTheRangeUpdate) {
    edit(f->massBody, "150,5");
    EXPECT_EQ(errors(), Errors{notInteger("150,5")});
    EXPECT_EQ(txt(f->massBody), "150,5");
    EXPECT_EQ(f->tbBodyMass.position(), 180);
    EXPECT_FALSE(f->modified);
}

TEST_F(HullErrors, DecimalMaximumSpeedIsRejectedBeforeTheStore) {
    edit(f->maxSpeed, "7,5");
    EXPECT_EQ(errors(), Errors{notInteger("7,5")});
    EXPECT_EQ(txt(f->maxSpeed), "7,5"); // the typed text stays
    EXPECT_EQ(f->bodyTable.bodyMaxSpeeds[0], 5);
    EXPECT_EQ(f->LabelMaxSpeepKM.caption().toStdString(), "( 18 км / ч )");
    EXPECT_EQ(f->tbBodyMass.max(), 180);
    EXPECT_FALSE(f->modified);
}

TEST_F(HullErrors, EmptiedRegressIsAConversionError) {
    edit(f->koeffMaxSpeedRegress, "");
    EXPECT_EQ(errors(), Errors{notReal("")});
    EXPECT_EQ(txt(f->koeffMaxSpeedRegress), "");
    EXPECT_EQ(f->bodyTable.koeff(kgRegress, 0), 0.05);
    EXPECT_FALSE(f->modified);
}

// A minimum or maximum too large for the slider is an invalid operation, not a wrapped
// value; the range stays as it was.
struct RangeOverflowCase {
    const char* field;
    const char* text;
};

class HullRangeOverflow : public Started,
                          public ::testing::WithParamInterface<RangeOverflowCase> {};

TEST_P(HullRangeOverflow, IsAnInvalidOperation) {
    edit(*f->findTextField(GetParam().field), GetParam().text);
    EXPECT_EQ(errors(), Errors{invalidOperation});
    EXPECT_EQ(f->tbBodyMass.min(), 100);
    EXPECT_EQ(f->tbBodyMass.max(), 180);
    EXPECT_EQ(f->tbBodyMass.position(), 180);
    EXPECT_FALSE(f->modified);
}

INSTANTIATE_TEST_SUITE_P(TooLarge, HullRangeOverflow,
                         ::testing::Values(
                             // minimum 5 / (-0,1 x 1e-12) = 5E13, beyond 32 bits
                             RangeOverflowCase{"koeffBodySpeed", "1e-12"},
                             // minimum 5E31, beyond even 64 bits
                             RangeOverflowCase{"koeffBodySpeed", "1e-30"},
                             // maximum (5 + 1e-12 x 100 - 1) / 1e-12 = 4E12
                             RangeOverflowCase{"koeffMaxSpeedRegress", "1e-12"}),
                         [](const auto& row) {
                             // e.g. koeffBodySpeed_1e_12
                             std::string name = std::string(row.param.field) + "_" + row.param.text;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace designer::testing
