// The army's cost curve after a table update: the curve and its fit of 1,000 designs with
// each design's mark handed to the table (the tab hidden), and the same with the chart
// drawn anew (the tab shown), and a coefficient edit that moves every point. Runs on the
// offscreen platform unless another is chosen.
#include "armywindow/armywindow.h"
#include "chartswindow/module.h"
#include "document/designdocument.h"
#include "support/designer.h"
#include "support/variedexamples.h"
#include "widgetbench.h"

#include <QCoreApplication>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace designer;
using testing::Designer;

struct Army {
    explicit Army(int designs) : form(d.start()), document(form) {
        document.takeStartup();
        const QStringList texts = support::variedExamples(QStringLiteral(UD_EXAMPLES_DIR), designs);
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QFile file(folder.filePath(QStringLiteral("unit-%1.ud").arg(i, 4, 10, QChar(u'0'))));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("can't write a design");
            file.write(texts[i].toUtf8());
        }
        window = std::make_unique<ArmyWindow>(
            document, pool, 1.0, nullptr,
            ArmyWindow::Options{settings.filePath(QStringLiteral("army.ini"))});
        window->setCurveChartFactory([](QWidget& parent, qreal scale, QString&) {
            return chartsmodule::createCostCurve(parent, scale);
        });
        window->chooseFolder(folder.path());
        settle();
        // A rocket coefficient edited: every design with rockets has an old position.
        form.userEdit(form.koeffRocketRestoringRate, QStringLiteral("0,06"));
        settle();
    }
    void settle() {
        while (window->model().busy())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    Designer d;
    TFormDesigner& form;
    DesignDocument document;
    WorkerPool pool;
    QTemporaryDir folder;
    QTemporaryDir settings;
    std::unique_ptr<ArmyWindow> window;
};

std::unique_ptr<Army>& armyHolder() {
    static std::unique_ptr<Army> a;
    return a;
}

Army& army() {
    if (!armyHolder())
        armyHolder() = std::make_unique<Army>(1000);
    return *armyHolder();
}

// The curve of 1,000 designs, its fit and the marks of the table's column.
void BM_CurveOf1000(benchmark::State& state) {
    Army& a = army();
    a.window->tabs()->setCurrentWidget(a.window->table());
    for (auto _ : state)
        a.window->curve().refresh();
    state.counters["points"] = static_cast<double>(a.window->curve().curve().chart.points.size());
}

// The same with the chart shown and drawn anew.
void BM_CurveOf1000Drawn(benchmark::State& state) {
    Army& a = army();
    a.window->show();
    a.window->tabs()->setCurrentWidget(&a.window->curve());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        a.window->curve().refresh();
        QCoreApplication::processEvents();
    }
    a.window->hide();
}

BENCHMARK(BM_CurveOf1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveOf1000Drawn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv, [] { armyHolder().reset(); });
}
