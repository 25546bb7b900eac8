// The compare window's cost during a drag: a step of the designer and one comparison of
// the pinned state with the live one (both characteristics tables, the rows matched, the
// table's cells set) and, in the "painted" run, the layout and drawing of what changed.
// Runs on the offscreen platform unless another is chosen.
#include "comparewindow/comparewindow.h"
#include "document/designdocument.h"
#include "support/designer.h"
#include "widgetbench.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace designer;
using testing::Designer;

// A tracked unit with modules and a gun, A pinned at a lighter hull, the window shown.
struct Bench {
    Bench() : form(d.start()), document(form) {
        document.takeStartup();
        form.userSelectBody(4);
        form.userSlide(form.tbBodyMass, 400);
        form.userSlide(form.tbReactor, 30);
        form.userSlide(form.tbRadar, 10);
        form.userEdit(form.barrelGunCount, QStringLiteral("2"));
        form.userSlide(form.tbGun, 15);
        window = std::make_unique<CompareWindow>(document, 1.25);
        window->pinCurrent();
        form.userSlide(form.tbBodyMass, 500);
        window->show();
        QCoreApplication::processEvents();
    }
    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    std::unique_ptr<CompareWindow> window;
};

Bench& bench() {
    static Bench b;
    return b;
}

// One step of a drag of the hull slider with the window open, as one frame has it: the
// designer's step, the comparison and, in the painted run, the layout and drawing. The
// hull goes back and forth, so every comparison shows new values.
void refresh(benchmark::State& state, bool paint) {
    TFormDesigner& form = bench().form;
    CompareWindow& window = *bench().window;
    bool down = true;
    for (auto _ : state) {
        form.userSlide(form.tbBodyMass, form.tbBodyMass.position() + (down ? -1 : 1));
        down = !down;
        window.refresh();
        if (paint)
            QCoreApplication::processEvents();
    }
    if (!bench().d.errors().isEmpty())
        state.SkipWithError("the design showed errors");
}

// The rows alone, without the window: what the comparison itself costs.
void BM_CompareRows(benchmark::State& state) {
    TFormDesigner& form = bench().form;
    Designer pinned;
    pinned.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(compareCharacteristics(pinned.form(), form));
}

void BM_CompareRefresh(benchmark::State& state) {
    refresh(state, false);
}
void BM_CompareRefreshPainted(benchmark::State& state) {
    refresh(state, true);
}

BENCHMARK(BM_CompareRows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CompareRefresh)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CompareRefreshPainted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, [] { bench().window.reset(); });
}
