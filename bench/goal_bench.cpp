// Speed of goal seeking: the guide's example (the lightest tracked unit that reaches 10 m/s
// with 200 t of payload and no deficit, over every hull and split position and the
// reactor's 0 to 200) and the front of top speed against payload capacity over hull and
// split, on a pool of one and of two workers made for each search (as the driver does) and
// on a pool kept between searches (as the window keeps one). The counters give the runs of
// the handlers against the candidates of the space; the CPU time is the whole process's,
// workers included.
#include "goal/search.h"
#include "workers/workerpool.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace designer {
namespace {

const char* const example = "body 4\nvary tbBodyMass\nvary tbSpeedCargo\nvary tbReactor 0 200\n"
                            "require bodyMaxVelocity >= 10\nrequire bodyMaxCargo >= 200\n"
                            "require enerTotal >= 0\nminimise massTotal\n";
const char* const front = "body 4\nvary tbBodyMass\nvary tbSpeedCargo\n"
                          "pareto max bodyMaxVelocity max bodyMaxCargo\n";

void search(benchmark::State& state, const char* text, bool keptPool) {
    QTemporaryDir folder; // no world.ini: the built-in world
    const GoalSpace space = makeGoalSpace(*parseGoal(QString::fromUtf8(text)).goal,
                                          folder.filePath(QStringLiteral("world.ini")), u'.');
    const int threads = static_cast<int>(state.range(0));
    const Deadline never = std::chrono::steady_clock::now() + std::chrono::hours(1);
    SearchResult result;
    if (keptPool) {
        WorkerPool pool(static_cast<unsigned>(threads));
        for (auto _ : state) {
            result = searchGoal(space, pool, never);
            benchmark::DoNotOptimize(result.found.data());
        }
    } else {
        for (auto _ : state) {
            result = searchGoal(space, threads, never);
            benchmark::DoNotOptimize(result.found.data());
        }
    }
    GoalWorker counter(space);
    state.counters["runs"] = static_cast<double>(result.evaluated);
    state.counters["space"] = counter.spaceSize();
    state.counters["found"] = static_cast<double>(result.found.size());
    state.counters["proven"] = result.proven ? 1 : 0;
}

void Example(benchmark::State& state) {
    search(state, example, false);
}
BENCHMARK(Example)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void SpeedPayloadFront(benchmark::State& state) {
    search(state, front, false);
}
BENCHMARK(SpeedPayloadFront)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void ExampleOnAKeptPool(benchmark::State& state) {
    search(state, example, true);
}
BENCHMARK(ExampleOnAKeptPool)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
} // namespace designer

BENCHMARK_MAIN();
