// Speed of the core: start-up and single user actions, with no window attached.
#include "designer/formdesigner.h"
#include "support/designer.h"

#include <benchmark/benchmark.h>

namespace designer {
namespace {

// A started designer with no settings file (every value at its default).
struct Started : testing::Designer {
    Started() : form(start()) {}
    TFormDesigner& form;
};

void StartUp(benchmark::State& state) {
    testing::Designer d; // only for its folder and recorder
    for (auto _ : state) {
        TFormDesigner form(d.rec, d.rec, u',');
        form.setSettingsPath(d.path());
        form.create();
        benchmark::DoNotOptimize(form.enerTotal.text());
    }
}
BENCHMARK(StartUp);

void HullSliderStep(benchmark::State& state) {
    Started s;
    int position = 100;
    for (auto _ : state) {
        s.form.userSlide(s.form.tbBodyMass, position);
        position = position == 180 ? 100 : position + 1;
    }
}
BENCHMARK(HullSliderStep);

void BodyTypeSwitch(benchmark::State& state) {
    Started s;
    int type = 0;
    for (auto _ : state) {
        type = (type + 1) % bodyTypeCount;
        s.form.userSelectBody(type);
    }
}
BENCHMARK(BodyTypeSwitch);

void ModuleSliderStep(benchmark::State& state) {
    Started s;
    int position = 0;
    for (auto _ : state) {
        s.form.userSlide(s.form.tbReactor, position);
        position = position == 40 ? 0 : position + 1;
    }
}
BENCHMARK(ModuleSliderStep);

void BarrelCountEdit(benchmark::State& state) {
    Started s;
    s.form.userSlide(s.form.tbGun, 10);
    bool two = false;
    for (auto _ : state) {
        two = !two;
        s.form.userEdit(s.form.barrelGunCount, two ? QStringLiteral("2") : QStringLiteral("1"));
    }
}
BENCHMARK(BarrelCountEdit);

// One keystroke in a coefficient field: "0,1" becomes "0,15" and back.
void TypingACoefficient(benchmark::State& state) {
    Started s;
    s.form.userSlide(s.form.tbZP, 10);
    bool longer = false;
    for (auto _ : state) {
        longer = !longer;
        s.form.userEdit(s.form.koeffZPRestoringRate,
                        longer ? QStringLiteral("0,15") : QStringLiteral("0,1"));
    }
}
BENCHMARK(TypingACoefficient);

} // namespace
} // namespace designer

BENCHMARK_MAIN();
