// Speed of the contracts of 200 designs with three requirements each: the check after an edit
// of a coefficient (what the army's column waits for), the margins and the mends of all 54
// coefficients, and the driver's --check (alone, with --margins, with --mend) of the design
// files as a game's CI runs it, the whole process. Run it on two cores as the figures are
// meant: `taskset -c 0,1 contracts_bench` (the driver inherits the cores).
// The wall time is what the user waits for; the CPU time is that of the whole process, every
// worker included (for the driver, only the benchmark's own).
#include "contracts/margins.h"
#include "designer/scratch.h"
#include "script/design.h"
#include "script/requirement.h"
#include "support/variedexamples.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace designer {
namespace {

Requirement require(const char* line) {
    return parseRequirement(QString::fromLatin1(line));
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

// The requirement of the design broken now: its build time 3 % shorter than it is, which a
// faster build rate mends (and a heavier reactor does not).
QString brokenRequirement(const QString& design) {
    ScratchDesigner scratch(u',');
    TFormDesigner& form = scratch.start(IniDocument());
    runDesign(form, design);
    const Real time = readReal(form.buildTime.text(), u',');
    return QStringLiteral("buildTime <= ") +
           QString::number(static_cast<double>(time * 0.97L), 'f', 2).replace(u'.', u',');
}

// One design more, broken now.
Contracts withOneBroken(const Contracts& roster) {
    auto all = std::make_shared<std::vector<Contract>>(*roster);
    const QString& design = roster->front().design.text;
    all->push_back(makeContract(QStringLiteral("broken.ud"), design,
                                {parseRequirement(brokenRequirement(design))}));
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
    Contracts roster = contracts();
    MarginOptions options;
    options.sidesAtOnce = static_cast<std::size_t>(state.range(0));
    // As the driver searches: the coefficients that move no slider over their whole range.
    options.reach = MarginOptions::wholeRange;
    if (state.range(1) != 0) {
        // One design more, broken now: the margins and the mends of every coefficient.
        roster = withOneBroken(roster);
        options.mends = true;
    }
    std::uint64_t replays = 0;
    int bounded = 0;
    int mends = 0;
    for (auto _ : state) {
        const Margins margins = findMargins(pool, roster, IniDocument(), u',', options);
        replays = margins.replays;
        bounded = 0;
        mends = 0;
        for (const Margin& margin : margins.margins) {
            bounded += margin.below.has_value() + margin.above.has_value();
            mends += margin.mendBelow.has_value() + margin.mendAbove.has_value();
        }
    }
    state.counters["replays"] = static_cast<double>(replays);
    state.counters["boundaries"] = bounded;
    state.counters["mends"] = mends;
}
// On two workers: the sides of every coefficient searched together (0), or one coefficient's
// two sides at a time (2); with every contract holding (0), or one design more broken now and
// the mends searched too (1).
BENCHMARK(MarginsOfEveryCoefficient)
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The design files of the roster in a folder, each with its three requirement lines, and
// with `broken` one more whose requirement is broken now.
QStringList writeDesigns(const QTemporaryDir& folder, bool broken) {
    QStringList paths;
    const QStringList designs = support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), 200);
    QStringList texts;
    for (const QString& design : designs)
        texts << support::withRequirements(design, QStringLiteral("require bodyMaxVelocity >= 0,3\n"
                                                                  "require buildTime <= 1500\n"
                                                                  "require enerTotal >= -300\n"));
    if (broken)
        texts << support::withRequirements(designs.front(), QStringLiteral("require ") +
                                                                brokenRequirement(designs.front()) +
                                                                u'\n');
    for (int i = 0; i < texts.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("design%1.ud").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(texts[i].toUtf8());
        paths << path;
    }
    return paths;
}

// The driver run as a CI job runs it: `unit-designer-script --check designs/*.ud`, 200 design
// files with three requirement lines each, every one of which holds; with --margins (and its
// sensitivities) or --mend, one design more broken now.
void CheckOfTheDesignFiles(benchmark::State& state) {
    QTemporaryDir folder;
    QStringList arguments{QStringLiteral("--check"), QStringLiteral("--separator"),
                          QStringLiteral(",")};
    if (state.range(0) == 1)
        arguments << QStringLiteral("--margins");
    if (state.range(0) == 2)
        arguments << QStringLiteral("--mend");
    const QStringList paths = writeDesigns(folder, state.range(0) != 0);
    if (paths.isEmpty()) {
        state.SkipWithError("can't write the designs");
        return;
    }
    arguments << paths;
    const int expected = state.range(0) == 0 ? 0 : 1;
    for (auto _ : state) {
        QProcess driver;
        driver.setWorkingDirectory(folder.path());
        driver.start(QStringLiteral(UD_SCRIPT_PROGRAM), arguments);
        if (!driver.waitForFinished(60000) || driver.exitCode() != expected) {
            state.SkipWithError(driver.readAllStandardOutput().constData());
            return;
        }
        const QByteArray out = driver.readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        state.SetLabel(lines.back().constData());
    }
    state.counters["designs"] = static_cast<double>(paths.size());
}
BENCHMARK(CheckOfTheDesignFiles)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What the driver's process costs before it checks anything, beside the figure above.
void DriverStartAndExit(benchmark::State& state) {
    for (auto _ : state) {
        QProcess driver;
        driver.start(QStringLiteral(UD_SCRIPT_PROGRAM), {QStringLiteral("--version")});
        if (!driver.waitForFinished(60000)) {
            state.SkipWithError("the driver did not end");
            return;
        }
    }
}
BENCHMARK(DriverStartAndExit)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace designer

BENCHMARK_MAIN();
