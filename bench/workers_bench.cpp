// Speed of a roster recomputed after a change of the world: 200 designs, each replayed on a
// worker's scratch designer from start-up under the new coefficients, with its
// characteristics table. The wall time is what the user waits for after an edit; the CPU
// time is that of the whole process, every worker included.
#include "workers/roster.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>

namespace designer {
namespace {

// The examples, each again with its slider lines moved by a few steps: 200 designs.
QStringList designs() {
    QStringList examples;
    const QDir folder(QStringLiteral(UD_EXAMPLES_DIR));
    for (const QString& name : folder.entryList({QStringLiteral("*.ud")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            examples << QString::fromUtf8(file.readAll());
    }
    static const QRegularExpression slide(QStringLiteral("^slide (\\w+) (-?\\d+)$"),
                                          QRegularExpression::MultilineOption);
    QStringList texts;
    for (int i = 0; examples.size() > 0 && texts.size() < 200; ++i) {
        QString text = examples[i % examples.size()];
        const int shift = (i / static_cast<int>(examples.size())) % 21 - 10;
        QString varied;
        qsizetype from = 0;
        for (auto it = slide.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            varied += text.mid(from, match.capturedStart() - from);
            const int position = std::max(0, match.captured(2).toInt() + shift);
            varied += QStringLiteral("slide %1 %2").arg(match.captured(1)).arg(position);
            from = match.capturedEnd();
        }
        texts << varied + text.mid(from);
    }
    return texts;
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
