// Speed of the roster as a workbook: 1,000 designs of 60 columns (the file and the body
// type as texts, 50 numbers, 8 derived columns as formulas with their values), written
// into a file at once, as the army window's export and the driver's --format xlsx do.
#include "workbook/workbook.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace designer {
namespace {

WorkbookTable roster(int designs) {
    constexpr int numbers = 50;
    constexpr int formulas = 8;
    WorkbookTable table;
    table.sheet = QStringLiteral("Армия");
    table.headers << QStringLiteral("Файл") << QStringLiteral("Тип кузова");
    for (int c = 0; c < numbers + formulas; ++c)
        table.headers << QStringLiteral("Характеристика %1, ед.").arg(c);
    for (int d = 0; d < designs; ++d) {
        std::vector<WorkbookCell> row;
        row.push_back(WorkbookCell::plain(QStringLiteral("design-%1.ud").arg(d)));
        row.push_back(WorkbookCell::plain(QStringLiteral("Гусеничный")));
        for (int c = 0; c < numbers; ++c)
            row.push_back(WorkbookCell::numeric(static_cast<Real>(d + 1) * (c + 1) / 7));
        for (int f = 0; f < formulas; ++f) {
            const Real value = (static_cast<Real>(d + 1) * (f + 3) / 7) / ((d + 1) * 2.0L / 7);
            row.push_back(WorkbookCell::formula(QStringLiteral("{%1}/{3}").arg(f + 4), value));
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

void writeRoster(benchmark::State& state) {
    const WorkbookTable table = roster(static_cast<int>(state.range(0)));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("army.xlsx"));
    for (auto _ : state)
        writeWorkbook(file, table);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(writeRoster)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace designer

BENCHMARK_MAIN();
