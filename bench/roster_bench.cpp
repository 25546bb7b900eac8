// Speed of a roster recomputed after a change of the world: 200 designs, each replayed on a
// worker's scratch designer from start-up under the new coefficients, with its
// characteristics table. The wall time is what the user waits for after an edit; the CPU
// time is that of the whole process, every worker included.
#include "roster/roster.h"
#include "support/variedexamples.h"

#include <benchmark/benchmark.h>

namespace designer {
namespace {

// The examples, each again with its slider lines moved by a few steps: 200 designs.
QStringList designs() {
    return support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), 200);
}

void RosterAfterACoefficientChange(benchmark::State& state) {
    WorkerPool pool(static_cast<unsigned>(state.range(0)));
    const Roster roster = std::make_shared<const std::vector<RosterDesign>>(checkRoster(designs()));
    const IniDocument worlds[] = {IniDocument("[main]\nkoeffReactorEnergy=20\n"),
                                  IniDocument("[main]\nkoeffReactorEnergy=21\n")};
    std::size_t changed = 0;
    for (auto _ : state) {
        const std::vector<DesignOutcome> outcomes =
            evaluateRoster(pool, roster, worlds[++changed % 2], u',');
        benchmark::DoNotOptimize(outcomes.data());
    }
    state.counters["designs"] = static_cast<double>(roster->size());
}
BENCHMARK(RosterAfterACoefficientChange)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace designer

BENCHMARK_MAIN();
