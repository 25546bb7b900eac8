// The cost of one user action through the window: the core's cascade, every widget update
// it causes and, in the "painted" runs, the repaint of what changed. Runs on the offscreen
// platform unless another is chosen.
#include "designerbench.h"
#include "widgetbench.h"

#include <QApplication>
#include <QComboBox>
#include <QSlider>

#include <benchmark/benchmark.h>

namespace {

using namespace designer;

struct Bench : BenchWindow {
    Bench() {
        window->show();
        QCoreApplication::processEvents();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// One step of the hull-mass slider, as an arrow key or a drag step makes it; the thumb
// goes back and forth below its maximum.
void hullSliderStep(benchmark::State& state, bool paint) {
    auto* slider = qobject_cast<QSlider*>(bench().window->control("tbBodyMass"));
    bool down = true;
    for (auto _ : state) {
        slider->triggerAction(down ? QAbstractSlider::SliderSingleStepSub
                                   : QAbstractSlider::SliderSingleStepAdd);
        down = !down;
        if (paint)
            QCoreApplication::processEvents();
    }
    if (bench().dialogs.errors)
        state.SkipWithError("the cascade showed errors");
}

// A switch of the body type between wheels and tracks, as the user picks it.
void bodyTypeSwitch(benchmark::State& state, bool paint) {
    auto* selector = qobject_cast<QComboBox*>(bench().window->control("cbBody"));
    int index = 0;
    for (auto _ : state) {
        index = index == 0 ? 4 : 0;
        selector->setCurrentIndex(index);
        emit selector->activated(index);
        if (paint)
            QCoreApplication::processEvents();
    }
    if (bench().dialogs.errors)
        state.SkipWithError("the cascade showed errors");
}

void BM_HullSliderStep(benchmark::State& state) {
    hullSliderStep(state, false);
}
void BM_HullSliderStepPainted(benchmark::State& state) {
    hullSliderStep(state, true);
}
void BM_BodyTypeSwitch(benchmark::State& state) {
    bodyTypeSwitch(state, false);
}
void BM_BodyTypeSwitchPainted(benchmark::State& state) {
    bodyTypeSwitch(state, true);
}

BENCHMARK(BM_HullSliderStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_HullSliderStepPainted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_BodyTypeSwitch)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BodyTypeSwitchPainted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, [] { bench().window.reset(); });
}
