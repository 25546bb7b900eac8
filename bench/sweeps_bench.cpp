// Speed of the charts window's data: the split and hull sweeps and the energy balance,
// each point a run of the real handlers on the scratch copy of the designer.
#include "sweeps/chartdata.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace designer {
namespace {

// A tracked unit with a hull of 500 t (range 150 to 1083, so both sliders give 200
// points), the split at the speed cap, a reactor, a radar and a two-barrel gun.
struct Design {
    Design() : form(silent, silent, u',') {
        form.setSettingsPath(dir.path() + QStringLiteral("/world.ini"));
        form.create();
        form.userSelectBody(4);
        form.userSlide(form.tbBodyMass, 500);
        form.userSlide(form.tbReactor, 30);
        form.userSlide(form.tbRadar, 10);
        form.userEdit(form.barrelGunCount, QStringLiteral("2"));
        form.userSlide(form.tbGun, 15);
    }
    QTemporaryDir dir;
    SilentReporter silent;
    TFormDesigner form;
};

void AllThreeCharts(benchmark::State& state) {
    Design design;
    ChartCalculator calculator;
    const int points = static_cast<int>(state.range(0));
    std::size_t drawn = 0;
    for (auto _ : state) {
        const ChartData data = calculator.compute(design.form, points);
        drawn = data.split.points.size() + data.hull.points.size();
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["points"] = static_cast<double>(drawn);
}
BENCHMARK(AllThreeCharts)->Arg(200)->Unit(benchmark::kMillisecond);

void SplitSweep(benchmark::State& state) {
    Design design;
    ChartCalculator calculator;
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator.sweep(design.form, u"tbSpeedCargo", 200));
}
BENCHMARK(SplitSweep)->Unit(benchmark::kMillisecond);

void HullSweep(benchmark::State& state) {
    Design design;
    ChartCalculator calculator;
    for (auto _ : state)
        benchmark::DoNotOptimize(calculator.sweep(design.form, u"tbBodyMass", 200));
}
BENCHMARK(HullSweep)->Unit(benchmark::kMillisecond);

void EnergyBars(benchmark::State& state) {
    Design design;
    for (auto _ : state)
        benchmark::DoNotOptimize(ChartCalculator::energy(design.form));
}
BENCHMARK(EnergyBars);

void Snapshot(benchmark::State& state) {
    Design design;
    for (auto _ : state)
        benchmark::DoNotOptimize(design.form.snapshot());
}
BENCHMARK(Snapshot);

} // namespace
} // namespace designer

BENCHMARK_MAIN();
