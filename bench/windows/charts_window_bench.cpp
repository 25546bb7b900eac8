// The charts window's cost during a drag: a step of the designer window and one refresh
// of the charts (the three charts' data at 200 points each, the curves and bars replaced)
// and, in the "painted" run, the layout and drawing of what changed.
// Runs on the offscreen platform unless another is chosen.
#include "chartswindow/chartswindow.h"
#include "chartswindow/module.h"
#include "designerbench.h"
#include "widgetbench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace designer;

// A tracked unit with modules, as in the chart data benchmark, both windows shown.
struct Bench : BenchWindow {
    Bench()
        : BenchWindow([](DesignerWindowOptions& options) {
              options.chartsWindow = &chartsmodule::create;
          }) {
        TFormDesigner& core = window->core();
        core.userSelectBody(4);
        core.userSlide(core.tbBodyMass, 500);
        core.userSlide(core.tbReactor, 30);
        core.userSlide(core.tbRadar, 10);
        core.userEdit(core.barrelGunCount, QStringLiteral("2"));
        core.userSlide(core.tbGun, 15);
        window->show();
        window->chartsAction()->trigger();
        QCoreApplication::processEvents();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// One step of a drag of the hull slider with the charts open, as one frame has it: the
// designer's step, the charts' refresh and, in the painted run, the layout and drawing of
// both windows. The hull goes back and forth, so every refresh draws new curves.
void refresh(benchmark::State& state, bool paint) {
    auto* charts = static_cast<ChartsWindow*>(bench().window->chartsWindow());
    TFormDesigner& core = bench().window->core();
    bool down = true;
    for (auto _ : state) {
        core.userSlide(core.tbBodyMass, core.tbBodyMass.position() + (down ? -1 : 1));
        down = !down;
        charts->refresh();
        if (paint)
            QCoreApplication::processEvents();
    }
    if (bench().dialogs.errors)
        state.SkipWithError("the design showed errors");
}

void BM_ChartsRefresh(benchmark::State& state) {
    refresh(state, false);
}
void BM_ChartsRefreshPainted(benchmark::State& state) {
    refresh(state, true);
}

BENCHMARK(BM_ChartsRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_ChartsRefreshPainted)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, [] { bench().window.reset(); });
}
