// Speed of goal seeking: the guide's example (the lightest tracked unit that reaches 10 m/s
// with 200 t of payload and no deficit, over every hull and split position and the
// reactor's 0 to 200) and the front of top speed against payload capacity over hull and
// split, on a pool of one and of two workers made for each search (as the driver does) and
// on a pool kept between searches (as the window keeps one). The counters give the runs of
// the handlers against the candidates of the space; the CPU time is the whole process's,
// workers included.
//
// A search over a space of 140 million hulls (a world whose speed cap hardly falls) under a
// deadline of 1 s, which must end within about 1,2 s with its peak memory well under 100 MB
// (the counter peakMB, the process's peak: run it alone with --benchmark_filter), and the
// time from a cancel to the search's return on that space and on a front over every body
// type.
#include "goal/search.h"
#include "workers/workerpool.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <thread>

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

const char* const hugeWorld = "[track]\nkoeffMaxSpeedRegress=0.0000001\n";
const char* const hugeGoal = "body 4\nvary tbBodyMass\nminimise massTotal\n";
const char* const everyBodyFront = "body 0 1 2 3 4 5 6\nvary tbBodyMass\nvary tbSpeedCargo\n"
                                   "pareto max bodyMaxVelocity max bodyMaxCargo\n";

GoalSpace spaceUnder(const QTemporaryDir& folder, const char* goal, const char* ini) {
    const QString path = folder.filePath(QStringLiteral("world.ini"));
    if (ini) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(ini);
    }
    return makeGoalSpace(*parseGoal(QString::fromUtf8(goal)).goal, path, u'.');
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void HugeSpaceUnderADeadline(benchmark::State& state) {
    QTemporaryDir folder;
    const GoalSpace space = spaceUnder(folder, hugeGoal, hugeWorld);
    SearchResult result;
    for (auto _ : state) {
        const Deadline deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        result = searchGoal(space, 2, deadline);
        benchmark::DoNotOptimize(result.found.data());
    }
    state.counters["peakMB"] = peakMegabytes();
    state.counters["chunksDone"] = static_cast<double>(result.chunksDone);
    state.counters["chunksTotal"] = static_cast<double>(result.chunksTotal);
    state.counters["runs"] = static_cast<double>(result.evaluated);
}
BENCHMARK(HugeSpaceUnderADeadline)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The time from setting cancel, once a few chunks are done, to the search's return.
void CancelLatency(benchmark::State& state) {
    QTemporaryDir folder;
    const bool huge = state.range(0) == 0;
    const GoalSpace space =
        spaceUnder(folder, huge ? hugeGoal : everyBodyFront, huge ? hugeWorld : nullptr);
    const Deadline never = std::chrono::steady_clock::now() + std::chrono::hours(1);
    for (auto _ : state) {
        SearchControl control;
        std::atomic<bool> ended{false};
        std::chrono::steady_clock::time_point returned;
        std::thread search([&] {
            searchGoal(space, 2, never, &control);
            returned = std::chrono::steady_clock::now();
            ended = true;
        });
        while (control.chunksDone < 20 && !ended)
            std::this_thread::yield();
        const auto cancelled = std::chrono::steady_clock::now();
        control.cancel = true;
        search.join();
        state.SetIterationTime(std::chrono::duration<double>(returned - cancelled).count());
    }
}
BENCHMARK(CancelLatency)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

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
