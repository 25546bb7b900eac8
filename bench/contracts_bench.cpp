// Speed of the contracts of 200 designs with three requirements each: the check after an edit
// of a coefficient (what the army's column waits for) and the margins of all 54 coefficients.
// The wall time is what the user waits for; the CPU time is that of the whole process, every
// worker included.
#include "contracts/margins.h"
#include "support/variedexamples.h"

#include <benchmark/benchmark.h>

namespace designer {
namespace {

Requirement require(const char* line) {
    const ParsedGoal parsed = parseGoal(
        QStringLiteral("require %1\nminimise buildTime\n").arg(QString::fromLatin1(line)));
    return parsed.goal->requirements.front();
}

// The examples, each again with its slider lines moved by a few steps: 200 designs, each with
// three requirements that hold under the built-in world with some room.
Contracts contracts() {
    const QStringList designs = support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), 200);
    auto all = std::make_shared<std::vector<Contract>>();
    for (int i = 0; i < designs.size(); ++i) {
        const QString& varied = designs[i];
        all->push_back(makeContract(QStringLiteral("design%1.ud").arg(i), varied,
                                    {require("bodyMaxVelocity >= 0,3"),
                                     require("buildTime <= 1500"), require("enerTotal >= -300")}));
    }
    return all;
}

void ContractsAfterACoefficientEdit(benchmark::State& state) {
    WorkerPool pool(static_cast<unsigned>(state.range(0)));
    const Contracts roster = contracts();
    const IniDocument worlds[] = {IniDocument("[main]\nkoeffReactorEnergy=20\n"),
                                  IniDocument("[main]\nkoeffReactorEnergy=21\n")};
    std::size_t edits = 0;
    for (auto _ : state) {
        const auto checks = checkContracts(pool, roster, worlds[++edits % 2], u',');
        benchmark::DoNotOptimize(checks->data());
    }
    state.counters["designs"] = static_cast<double>(roster->size());
}
BENCHMARK(ContractsAfterACoefficientEdit)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void MarginsOfEveryCoefficient(benchmark::State& state) {
    WorkerPool pool(2);
    const Contracts roster = contracts();
    MarginOptions options;
    options.sidesAtOnce = static_cast<std::size_t>(state.range(0));
    std::uint64_t replays = 0;
    int bounded = 0;
    for (auto _ : state) {
        const Margins margins = findMargins(pool, roster, IniDocument(), u',', options);
        replays = margins.replays;
        bounded = 0;
        for (const Margin& margin : margins.margins)
            bounded += margin.below.has_value() + margin.above.has_value();
    }
    state.counters["replays"] = static_cast<double>(replays);
    state.counters["boundaries"] = bounded;
}
// On two workers: the sides of every coefficient searched together (0), or one coefficient's
// two sides at a time (2).
BENCHMARK(MarginsOfEveryCoefficient)
    ->Arg(0)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace designer

BENCHMARK_MAIN();
