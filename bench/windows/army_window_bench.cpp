// The army window's costs: re-evaluating 200 designs after a change of a coefficient on the
// workers (wall and process CPU time), what an edit of a coefficient and a step of a slider
// drag cost the window's thread while the army of 200 designs is open, and opening a
// folder of 1,000 designs until every value is shown. Runs on the offscreen platform unless
// another is chosen.
#include "armywindow/armywindow.h"
#include "document/designdocument.h"
#include "script/design.h"
#include "support/designer.h"
#include "widgetbench.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace designer;
using testing::Designer;

// n designs: tracked and wheeled units of several hulls, with modules and weapons.
void writeDesigns(const QString& folder, int n) {
    for (int i = 0; i < n; ++i) {
        QFile file(folder + QStringLiteral("/unit-%1.ud").arg(i, 4, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("can't write a design");
        const QString text = QStringLiteral("select %1\nslide tbBodyMass %2\nslide tbReactor %3\n"
                                            "slide tbAkk 3\nedit barrelGunCount 2\n"
                                            "slide tbGun %4\nslide tbRocket %5\ndump\n")
                                 .arg(i % 2 ? 4 : 0)
                                 .arg(200 + i % 300)
                                 .arg(10 + i % 20)
                                 .arg(5 + i % 10)
                                 .arg(3 + i % 7);
        file.write(text.toUtf8());
    }
}

struct Bench {
    explicit Bench(int designs) : form(d.start()), document(form) {
        document.takeStartup();
        writeDesigns(folder.path(), designs);
    }
    // Lets the window's thread run until every value is shown.
    static void settle(ArmyModel& model) {
        while (model.busy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    WorkerPool pool; // the workbench's one pool, as the program runs the army
    QTemporaryDir folder;
    QTemporaryDir settings;
};

// The army of 200 designs open, under world.ini.
struct OpenArmy : Bench {
    OpenArmy() : Bench(200) {
        window = std::make_unique<ArmyWindow>(
            document, pool, 1.0, nullptr,
            ArmyWindow::Options{settings.filePath(QStringLiteral("army.ini"))});
        window->chooseFolder(folder.path());
        settle(window->model());
    }
    std::unique_ptr<ArmyWindow> window;
};

std::unique_ptr<OpenArmy>& armyHolder() {
    static std::unique_ptr<OpenArmy> a;
    return a;
}

OpenArmy& army() {
    if (!armyHolder())
        armyHolder() = std::make_unique<OpenArmy>();
    return *armyHolder();
}

// The 200 designs evaluated anew under another reactor coefficient on the workers: the
// files are read and the values under world.ini known, as after the first evaluation.
void BM_ArmyReevaluate200(benchmark::State& state) {
    Bench b(200);
    WorkerPool pool(static_cast<unsigned>(state.range(0)));
    const QChar separator = b.form.decimalSeparator();
    ArmyBatch batch;
    batch.saved =
        std::make_shared<const DesignerState>(DesignerState{b.document.startup(), separator});
    batch.reads = std::make_shared<std::atomic<int>>(0);
    auto entries = std::make_shared<std::vector<ArmyEntry>>();
    for (int i = 0; i < 200; ++i) {
        ArmyEntry entry;
        entry.path = b.folder.filePath(QStringLiteral("unit-%1.ud").arg(i, 4, 10, QChar(u'0')));
        entries->push_back(std::move(entry));
    }
    batch.entries = entries;
    // The first evaluation reads the files and the values under world.ini.
    batch.entries = std::make_shared<const std::vector<ArmyEntry>>(
        *submitArmy(pool, batch, {}, nullptr).wait());
    bool up = true;
    for (auto _ : state) {
        state.PauseTiming();
        b.form.userEdit(b.form.koeffReactorEnergy,
                        up ? QStringLiteral("21") : QStringLiteral("20,5"));
        up = !up;
        batch.live =
            std::make_shared<const DesignerState>(DesignerState{startupUnder(b.form), separator});
        state.ResumeTiming();
        benchmark::DoNotOptimize(submitArmy(pool, batch, {}, nullptr).wait());
    }
}

// What a coefficient edit costs the window's thread with the army open: the designer's own
// handlers, start-up under the new coefficients and the batch handed to the workers.
void BM_ArmyCoefficientEdit(benchmark::State& state) {
    OpenArmy& a = army();
    bool up = true;
    for (auto _ : state) {
        a.form.userEdit(a.form.koeffReactorEnergy,
                        up ? QStringLiteral("21") : QStringLiteral("20"));
        up = !up;
    }
    Bench::settle(a.window->model());
}

// A step of a slider drag with the army open: the army sees that no coefficient changed.
void BM_ArmySliderStep(benchmark::State& state) {
    OpenArmy& a = army();
    bool down = true;
    for (auto _ : state) {
        a.form.userSlide(a.form.tbBodyMass, a.form.tbBodyMass.position() + (down ? -1 : 1));
        down = !down;
    }
}

// A coefficient edit until the table shows the new values of all 200 designs, frame
// coalescing included.
void BM_ArmyEditShown(benchmark::State& state) {
    OpenArmy& a = army();
    bool up = true;
    for (auto _ : state) {
        a.form.userEdit(a.form.koeffReactorEnergy,
                        up ? QStringLiteral("22") : QStringLiteral("20"));
        up = !up;
        Bench::settle(a.window->model());
    }
}

// A folder of 1,000 designs opened until every value is shown.
void BM_ArmyOpen1000(benchmark::State& state) {
    Bench b(1000);
    for (auto _ : state) {
        ArmyModel model(b.document, b.pool);
        model.setFolder(b.folder.path());
        Bench::settle(model);
        if (model.rowCount() != 1000)
            state.SkipWithError("not every design shown");
    }
}

BENCHMARK(BM_ArmyReevaluate200)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(BM_ArmyCoefficientEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmySliderStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArmyEditShown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArmyOpen1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, [] { armyHolder().reset(); });
}
