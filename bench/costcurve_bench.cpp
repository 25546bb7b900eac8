// Speed of the cost curve: the fit and every design's deviation for a roster of 1,000
// designs, for each kind of curve, as the army window computes them after a table update.
#include "costcurve/costcurve.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace designer {
namespace {

// A roster scattered about a power law, with a few designs that can't enter a log-log fit.
std::vector<CurvePoint> roster(int count) {
    std::vector<CurvePoint> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Real cost = 10 + static_cast<Real>(i % 97) * 3.7L + static_cast<Real>(i) / 7;
        const Real scatter = 1 + 0.3L * std::sin(static_cast<Real>(i));
        const Real value = i % 250 == 0 ? 0 : 2.5L * std::pow(cost, 0.8L) * scatter;
        points.push_back({cost, value});
    }
    return points;
}

void fit(benchmark::State& state, CurveKind kind) {
    const std::vector<CurvePoint> points = roster(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CurveFit result = fitCurve(points, kind);
        benchmark::DoNotOptimize(result.points.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK_CAPTURE(fit, origin, CurveKind::Origin)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fit, line, CurveKind::Line)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fit, power, CurveKind::Power)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace designer

BENCHMARK_MAIN();
