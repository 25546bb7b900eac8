// The army's contracts column after a coefficient edit: 200 designs (the examples varied),
// each with three requirements, evaluated anew on the workers under the edited world with
// each requirement read from the design's replay and judged; beside it the same roster
// without requirements, so that the cost of the column itself shows. Wall time and process
// CPU time on one and two workers; and what the requirements of one design add to its
// replay.
#include "armywindow/armycontracts.h"
#include "armywindow/armyevaluator.h"
#include "document/designdocument.h"
#include "script/design.h"
#include "support/designer.h"
#include "support/variedexamples.h"
#include "widgetbench.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace designer;
using testing::Designer;

// The requirements hold under the built-in world with some room.
constexpr const char* requirementLines = "require bodyMaxVelocity >= 0,3\n"
                                         "require buildTime <= 1500\n"
                                         "require enerTotal >= -300\n";

// 200 design files in folder, with the requirement lines after each comment header in place of
// the examples' own, or without any.
QStringList writeDesigns(const QString& folder, bool withRequirements) {
    const QStringList designs = support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), 200);
    QStringList paths;
    for (qsizetype i = 0; i < designs.size(); ++i) {
        const QString text = support::withRequirements(
            designs[i], withRequirements ? QString::fromLatin1(requirementLines) : QString());
        const QString path = folder + QStringLiteral("/design-%1.ud").arg(i, 3, 10, QChar(u'0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            qFatal("can't write a design");
        paths << path;
    }
    return paths;
}

// Arguments: the workers, and whether the designs carry requirements.
void BM_ArmyContractsAfterEdit200(benchmark::State& state) {
    Designer d;
    TFormDesigner& form = d.start();
    DesignDocument document(form);
    document.takeStartup();
    QTemporaryDir folder;
    const bool withRequirements = state.range(1) != 0;
    const QStringList paths = writeDesigns(folder.path(), withRequirements);
    WorkerPool pool(static_cast<unsigned>(state.range(0)));
    const QChar separator = form.decimalSeparator();
    ArmyBatch batch;
    batch.saved =
        std::make_shared<const DesignerState>(DesignerState{document.startup(), separator});
    batch.reads = std::make_shared<std::atomic<int>>(0);
    auto entries = std::make_shared<std::vector<ArmyEntry>>();
    for (const QString& path : paths) {
        ArmyEntry entry;
        entry.path = path;
        entries->push_back(std::move(entry));
    }
    batch.entries = entries;
    // The first evaluation reads the files, their requirements and the values under
    // world.ini, as the open army holds them.
    batch.entries = std::make_shared<const std::vector<ArmyEntry>>(
        *submitArmy(pool, batch, {}, nullptr).wait());
    std::size_t checks = 0;
    for (const ArmyEntry& entry : *batch.entries)
        checks += entry.savedChecks.size();
    if (checks != (withRequirements ? 600u : 0u))
        state.SkipWithError("the requirements were not read");
    bool up = true;
    for (auto _ : state) {
        state.PauseTiming();
        form.userEdit(form.koeffReactorEnergy, up ? QStringLiteral("21") : QStringLiteral("20,5"));
        up = !up;
        batch.live =
            std::make_shared<const DesignerState>(DesignerState{startupUnder(form), separator});
        state.ResumeTiming();
        benchmark::DoNotOptimize(submitArmy(pool, batch, {}, nullptr).wait());
    }
}

// What the column adds to one design's replay: its three requirements read from the fields
// and judged.
void BM_ArmyReadRequirements(benchmark::State& state) {
    const QString text = support::withRequirements(
        support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), 1).front(), QString());
    const RosterDesign design{text, std::nullopt};
    const std::vector<Requirement> requirements =
        designRequirements(QString::fromLatin1(requirementLines));
    if (requirements.size() != 3)
        state.SkipWithError("the requirements were not read");
    ScratchDesigner scratch(u',');
    scratch.start(QString());
    const DesignOutcome outcome = evaluateDesign(scratch, design);
    for (auto _ : state)
        benchmark::DoNotOptimize(readRequirements(scratch, outcome, requirements));
}

BENCHMARK(BM_ArmyReadRequirements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmyContractsAfterEdit200)
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->ArgNames({"workers", "requirements"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, [] {});
}
