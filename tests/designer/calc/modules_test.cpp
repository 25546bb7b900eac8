// The support modules: reactor, accumulator, radar, cargo body and mining device turn
// their mass into their characteristics by their coefficients.
#include "support/fixture.h"

#include <map>

namespace designer::testing {
namespace {

using Outputs = std::map<std::string, const char*>;

// Compares each named field's displayed text with the expected one. The checks are non-fatal, so
// one wrong field doesn't hide the others, and the streamed name tells which field failed. Every
// key must name an existing text field, because the lookup result is dereferenced directly.
void expectOutputs(const TFormDesigner& f, const Outputs& outputs) {
    for (const auto& [name, text] : outputs)
        EXPECT_EQ(txt(*f.findTextField(name)), text) << name;
}

// ---- The default coefficients -------------------------------------------------------

struct ModuleCase {
    const char* slider;
    int mass;
    Outputs outputs; // the mass field and the module's outputs
    // Text of enerTotal with only this module fitted: the hull's -18, less 0,1 for each tonne of
    // module, plus the module's own flow. For 3 t of radar that is -18 - 0,3 - 9 = -27,3.
    const char* total;
    // Text of akkLiveTime: "-" when the balance is a surplus, "0" for a deficit with no
    // accumulator, otherwise capacity over deficit, as in 600 / 18,2 = 32,97.
    const char* life;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ModuleCase.
void PrintTo(const ModuleCase& c, std::ostream* os) {
    *os << c.slider << " at " << c.mass;
}

class Module : public Started, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(Module, MassTimesTheDefaultCoefficients) {
    const ModuleCase& c = GetParam();
    Slider& slider = *f->findSlider(c.slider);
    slide(slider, c.mass);
    EXPECT_EQ(errors(), Errors{});
    expectOutputs(*f, c.outputs);
    // The hull starts at 180 t and no other module is fitted.
    EXPECT_EQ(txt(f->massTotal), std::to_string(180 + c.mass));
    EXPECT_EQ(txt(f->enerTotal), c.total);
    EXPECT_EQ(txt(f->akkLiveTime), c.life);
    EXPECT_FALSE(f->modified); // a module's mass is not saved

    // Back at 0 every output reads "0", also those with a negative coefficient.
    slide(slider, 0);
    // The parameter is const, so a copy keeps the field names while its texts are replaced.
    Outputs zero = c.outputs;
    for (auto& [name, text] : zero)
        text = "0";
    expectOutputs(*f, zero);
    // Both the module's flow and its payload share must be gone, leaving the hull alone.
    EXPECT_EQ(txt(f->enerTotal), "-18");
}

// The slider name becomes the test name, so each slider can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Defaults, Module,
    ::testing::Values(
        ModuleCase{"tbReactor", 5, {{"massReactor", "5"}, {"enerReactor", "100"}}, "81,5", "-"},
        ModuleCase{"tbAkk", 2, {{"massAkk", "2"}, {"akkCapacity", "600"}}, "-18,2", "32,97"},
        ModuleCase{"tbRadar",
                   3,
                   {{"massRadar", "3"}, {"enerRadar", "-9"}, {"radarRange", "150"}},
                   "-27,3",
                   "0"},
        ModuleCase{"tbKuzov",
                   7,
                   {{"massKuzov", "7"}, {"enerKuzov", "-0,7"}, {"kuzovMaxCargo", "35"}},
                   "-19,4",
                   "0"},
        ModuleCase{"tbDob",
                   4,
                   {{"massDob", "4"}, {"enerDob", "-1,2"}, {"miningRate", "2"}},
                   "-19,6",
                   "0"}),
    [](const auto& row) { return std::string(row.param.slider); });

// ---- Each coefficient recomputes its module ---------------------------------------------

struct CoefficientCase {
    const char* slider;
    int mass;
    const char* coefficient;
    const char* text;
    const char* output;
    // Text of the output at this mass with the new coefficient. It has to differ from the default
    // result, or an edit that recomputed nothing would pass: 5 t of reactor gives 75 at 15, but
    // 100 by default.
    const char* value;
};

void PrintTo(const CoefficientCase& c, std::ostream* os) {
    *os << c.coefficient << " " << c.text;
}

class Coefficient : public Started, public ::testing::WithParamInterface<CoefficientCase> {};

TEST_P(Coefficient, RecomputesItsOutputAndCountsAsAChange) {
    const CoefficientCase& c = GetParam();
    slide(*f->findSlider(c.slider), c.mass);
    TextField& coefficient = *f->findTextField(c.coefficient);
    // A reference to the live field, so each check below sees the text left by the latest edit.
    const TextField& output = *f->findTextField(c.output);

    edit(coefficient, c.text);
    EXPECT_EQ(txt(output), c.value);
    EXPECT_TRUE(f->modified);

    // Emptied: "0" takes its place and the output follows.
    f->modified = false;
    edit(coefficient, "");
    EXPECT_EQ(txt(coefficient), "0");
    EXPECT_EQ(txt(output), "0");
    EXPECT_TRUE(f->modified);
    // Covers the slide and both edits, as the errors are not read earlier in this test.
    EXPECT_EQ(errors(), Errors{});
}

INSTANTIATE_TEST_SUITE_P(
    All, Coefficient,
    ::testing::Values(
        CoefficientCase{"tbReactor", 5, "koeffReactorEnergy", "15", "enerReactor", "75"},
        CoefficientCase{"tbAkk", 2, "koeffAkkCapacity", "250", "akkCapacity", "500"},
        CoefficientCase{"tbRadar", 3, "koeffRadarEnergy", "-2", "enerRadar", "-6"},
        CoefficientCase{"tbRadar", 3, "koeffRadarRange", "60", "radarRange", "180"},
        CoefficientCase{"tbKuzov", 7, "koeffKuzovEnergy", "-0,2", "enerKuzov", "-1,4"},
        CoefficientCase{"tbKuzov", 7, "koeffKuzovMaxCargo", "6", "kuzovMaxCargo", "42"},
        CoefficientCase{"tbDob", 4, "koeffDobEnergy", "-0,5", "enerDob", "-2"},
        CoefficientCase{"tbDob", 4, "koeffMiningRate", "1,5", "miningRate", "6"}),
    [](const auto& row) { return std::string(row.param.coefficient); });

// ---- A coefficient that is not a number -----------------------------------------------

using ModuleErrors = Started;

TEST_F(ModuleErrors, LoneMinusStopsTheModuleAfterTheBudgetCheck) {
    slide(f->tbRadar, 3);
    edit(f->massTotal, "999"); // the user may type here; the next check rewrites it
    ASSERT_EQ(txt(f->enerRadar), "-9");

    erase(f->koeffRadarEnergy, 1); // "-3" becomes "-"
    EXPECT_EQ(errors(), Errors{notReal("-")});
    EXPECT_EQ(txt(f->koeffRadarEnergy), "-");
    // 180 + 3 replaces the typed 999, which proves that the budget check ran before the
    // coefficient failed to convert.
    EXPECT_EQ(txt(f->massTotal), "183");
    EXPECT_EQ(txt(f->enerRadar), "-9");
    EXPECT_EQ(txt(f->radarRange), "150");
    EXPECT_EQ(txt(f->enerTotal), "-27,3");
    EXPECT_FALSE(f->modified);

    // Appended to the remaining "-", this makes "-5": the flow is 3 x -5 = -15 and the balance -18
    // - 0,3 - 15 = -33,3.
    type(f->koeffRadarEnergy, "5");
    EXPECT_EQ(errors(), Errors{});
    EXPECT_EQ(txt(f->enerRadar), "-15");
    EXPECT_EQ(txt(f->enerTotal), "-33,3");
    EXPECT_TRUE(f->modified);
}

} // namespace
} // namespace designer::testing
