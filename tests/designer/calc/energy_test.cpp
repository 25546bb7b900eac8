// The energy balance: the extended-precision sum of the flows, its colour, the battery
// life, and how the window recovers from a balance that can't be computed.
#include "support/fixture.h"

#include <map>

namespace designer::testing {
namespace {

// ---- The balance of given flows ---------------------------------------------------------

struct BalanceCase {
    const char* name;
    std::map<std::string, const char*> flows; // every other flow field reads "0"
    const char* capacity;                     // akkCapacity
    const char* total;                        // enerTotal
    Color color;
    const char* life;  // akkLiveTime, which reads "12,34" before
    const char* error; // the message raised, "" for none
};

void PrintTo(const BalanceCase& c, std::ostream* os) {
    *os << c.name;
}

class Balance : public Started, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(Balance, OfTheFlowFields) {
    const BalanceCase& c = GetParam();
    for (const char* name :
         {"enerBody", "enerCargo", "enerReactor", "enerRadar", "enerKuzov", "enerDob", "enerZP",
          "enerGun", "enerGunAll", "enerRocket", "enerRocketAll"}) {
        const auto flow = c.flows.find(name);
        f->findTextField(name)->setText(
            QString::fromUtf8(flow == c.flows.end() ? "0" : flow->second));
    }
    f->akkCapacity.setText(QString::fromUtf8(c.capacity));
    f->akkLiveTime.setText(QStringLiteral("12,34"));

    std::string error;
    try {
        f->calcEnergy();
    } catch (const DesignerError& e) {
        error = e.message().toStdString();
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(txt(f->enerTotal), c.total);
    EXPECT_EQ(f->enerTotal.color(), c.color);
    EXPECT_EQ(txt(f->akkLiveTime), c.life);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, Balance,
    ::testing::Values(
        BalanceCase{"NoFlows", {}, "300", "0", Color::clWindow, "-", ""},
        BalanceCase{"ExactlyZero",
                    {{"enerBody", "-18"}, {"enerReactor", "18"}},
                    "300",
                    "0",
                    Color::clWindow,
                    "-",
                    ""},
        BalanceCase{"Surplus", {{"enerReactor", "100"}}, "0", "100", Color::clWindow, "-", ""},
        // 300 MJ against -7 MJ/s: 42,857 s
        BalanceCase{"Deficit", {{"enerBody", "-7"}}, "300", "-7", Color::clRed, "42,86", ""},
        BalanceCase{
            "DeficitWithoutAccumulator", {{"enerBody", "-7"}}, "0", "-7", Color::clRed, "0", ""},
        // Only the flows of all barrels count, not those of one barrel.
        BalanceCase{"AllBarrels",
                    {{"enerGun", "-6"},
                     {"enerGunAll", "-18"},
                     {"enerRocket", "-9"},
                     {"enerRocketAll", "-27"}},
                    "0",
                    "-45",
                    Color::clRed,
                    "0",
                    ""},
        // Summed in extended precision 0,9 - 0,6 - 0,3 leaves -2^-64; in double precision
        // it would have been positive.
        BalanceCase{"ExtendedSumWithoutAccumulator",
                    {{"enerReactor", "0,9"}, {"enerKuzov", "-0,6"}, {"enerDob", "-0,3"}},
                    "0",
                    "-5,42101086242752E-20",
                    Color::clRed,
                    "0",
                    ""},
        // 300 MJ over that deficit is beyond 64 bits: the life keeps its text.
        BalanceCase{"ExtendedSumTooSmallForTheLife",
                    {{"enerReactor", "0,9"}, {"enerKuzov", "-0,6"}, {"enerDob", "-0,3"}},
                    "300",
                    "-5,42101086242752E-20",
                    Color::clRed,
                    "12,34",
                    "Invalid floating point operation"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The battery life as the user sets it ---------------------------------------------

using BatteryLife = Started;

TEST_F(BatteryLife, HalvesRoundToTheEvenHundredth) {
    // Hull 100 (-10), reactor 1 t at 2,2 and accumulator 1 t (payload -0,2): -8 MJ/s.
    slide(f->tbBodyMass, 100);
    slide(f->tbReactor, 1);
    slide(f->tbAkk, 1);
    edit(f->koeffReactorEnergy, "2,2");
    ASSERT_EQ(txt(f->enerTotal), "-8");
    EXPECT_EQ(txt(f->akkLiveTime), "37,5");

    edit(f->koeffAkkCapacity, "1"); // 12,5 hundredths
    EXPECT_EQ(txt(f->akkCapacity), "1");
    EXPECT_EQ(txt(f->akkLiveTime), "0,12");

    edit(f->koeffAkkCapacity, "3"); // 37,5 hundredths
    EXPECT_EQ(txt(f->akkLiveTime), "0,38");
    EXPECT_EQ(f->enerTotal.color(), Color::clRed);
    EXPECT_EQ(errors(), Errors{});
}

TEST_F(BatteryLife, FollowsTheAccumulatorInTheSameStep) {
    slide(f->tbAkk, 1); // 300 MJ against -18,1 MJ/s
    EXPECT_EQ(txt(f->akkCapacity), "300");
    EXPECT_EQ(txt(f->enerTotal), "-18,1");
    EXPECT_EQ(txt(f->akkLiveTime), "16,57");

    slide(f->tbReactor, 1); // +20 - 0,1: a surplus
    EXPECT_EQ(txt(f->enerTotal), "1,8");
    EXPECT_EQ(f->enerTotal.color(), Color::clWindow);
    EXPECT_EQ(txt(f->akkLiveTime), "-");
    EXPECT_EQ(errors(), Errors{});
}

// ---- A balance that can't be computed does not block its module --------------------------

using BalanceRecovery = Started;

TEST_F(BalanceRecovery, FlowBeyondTheDoubleRangeIsRewrittenByTheNextChange) {
    slide(f->tbReactor, 5);
    ASSERT_EQ(txt(f->enerTotal), "81,5");

    edit(f->koeffReactorEnergy, "1e400");
    EXPECT_EQ(errors(), Errors{overflow});
    EXPECT_EQ(txt(f->enerReactor), "5E400");
    EXPECT_EQ(txt(f->enerTotal), "81,5");
    EXPECT_FALSE(f->modified); // the change stopped before its last step

    // The reactor still moves and shows its values; the balance fails before and after.
    slide(f->tbReactor, 4);
    EXPECT_EQ(errors(), (Errors{overflow, overflow}));
    EXPECT_EQ(txt(f->massReactor), "4");
    EXPECT_EQ(txt(f->enerReactor), "4E400");

    // A usable coefficient: the balance before the reactor's own write fails once more,
    // then the new flow is written and the balance is right again.
    edit(f->koeffReactorEnergy, "20");
    EXPECT_EQ(errors(), Errors{overflow});
    EXPECT_EQ(txt(f->enerReactor), "80");
    EXPECT_EQ(txt(f->enerTotal), "61,6");
    EXPECT_EQ(f->enerTotal.color(), Color::clWindow);
    EXPECT_EQ(txt(f->akkLiveTime), "-");
    EXPECT_TRUE(f->modified);
}

TEST_F(BalanceRecovery, DeficitTooSmallForTheLifeIsRewrittenByTheNextChange) {
    // Hull 101 (-10,1), reactor 1 t and accumulator 2 t (payload -0,3, 600 MJ).
    slide(f->tbBodyMass, 101);
    slide(f->tbReactor, 1);
    slide(f->tbAkk, 2);
    ASSERT_EQ(txt(f->enerTotal), "9,6");

    // 10,4 cancels the rest in decimals but not in binary. The balance reads each flow's
    // text into 80-bit extended precision (64-bit significand) and sums in the order hull,
    // payload, reactor (the zero flows between add nothing). With u = 2^-60, the unit in
    // the last place from 8 to 16:
    //   -10,1 reads as -10,1 - 0,4u; -0,3 as -0,3 - 0,0125u; 10,4 as R = 10,4 - 0,4u;
    //   hull + payload = -10,4 - 0,8125u = -R - 0,8125u, which rounds to -R - u;
    //   adding the reactor's R leaves -u = -2^-60 exactly.
    // (Payload + reactor first would give -13 * 2^-64.) The field shows the double -2^-60 =
    // -8,673617379884035472...E-19 with 15 significant digits: -8,67361737988404E-19.
    edit(f->koeffReactorEnergy, "10,4");
    EXPECT_EQ(errors(), Errors{invalidOperation});
    EXPECT_EQ(txt(f->enerReactor), "10,4");
    EXPECT_EQ(txt(f->enerTotal), "-8,67361737988404E-19");
    EXPECT_EQ(f->enerTotal.color(), Color::clRed);
    EXPECT_EQ(txt(f->akkLiveTime), "-");

    edit(f->koeffReactorEnergy, "20");
    EXPECT_EQ(errors(), Errors{invalidOperation});
    EXPECT_EQ(txt(f->enerReactor), "20");
    EXPECT_EQ(txt(f->enerTotal), "9,6");
    EXPECT_EQ(f->enerTotal.color(), Color::clWindow);
    EXPECT_EQ(txt(f->akkLiveTime), "-");
}

} // namespace
} // namespace designer::testing
