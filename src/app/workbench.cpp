#include "app/workbench.h"

#include "armywindow/armywindow.h"
#include "chartswindow/module.h"
#include "comparewindow/comparewindow.h"
#include "designerwindow/modules.h"
#include "goalwindow/module.h"
#include "requirementspanel/requirementspanel.h"
#include "workers/workerpool.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QStandardPaths>

namespace designer {

Workbench::Workbench(DesignerWindowOptions options) {
    if (options.autosaveFolder.isEmpty())
        options.autosaveFolder = autosaveFolder();
    settingsFile_ = options.recentFile;
    window_ = std::make_unique<DesignerWindow>(std::move(options));
    connect(window_->compareAction(), &QAction::toggled, this, &Workbench::showCompare);
    connect(window_->armyAction(), &QAction::toggled, this, &Workbench::showArmy);
    connect(window_->goalAction(), &QAction::triggered, this, [this] { showGoal(); });
    connect(window_->requirementsAction(), &QAction::triggered, this, &Workbench::showRequirements);
}

Workbench::~Workbench() {
    // Each window cancels its work on the pool as it goes; the pool, the first member, goes
    // last.
    requirements_.reset();
    goal_.reset();
    army_.reset();
    compare_.reset();
}

WorkerPool& Workbench::pool() {
    if (!pool_)
        pool_ = std::make_unique<WorkerPool>();
    return *pool_;
}

void Workbench::showArmy(bool on) {
    if (!on) {
        if (army_)
            army_->close();
        return;
    }
    if (!army_) {
        army_ = std::make_unique<ArmyWindow>(window_->document(), pool(), window_->scale(),
                                             window_.get(), ArmyWindow::Options{settingsFile_});
        army_->installEventFilter(this);
        army_->addAction(window_->armyAction());
        // A design of the army opens in the designer window with its usual questions, and
        // the designer window comes to the front with it.
        army_->setOpenRequested([this](const QString& path) {
            if (!window_->openDesign(path))
                return;
            window_->show();
            window_->raise();
            window_->activateWindow();
        });
        // The chart of the cost curve from the charts module, loaded the first time its tab
        // shows (modules.h).
        army_->setCurveChartFactory(
            [](QWidget& parent, qreal scale, QString& error) -> CostCurveChart* {
                ChartsModule* module = loadModule<ChartsModule>(UD_CHARTS_MODULE, error);
                return module ? module->createCostCurve(parent, scale) : nullptr;
            });
        // A coefficient chosen in the margins: its field in the designer window, selected.
        connect(&army_->margins(), &MarginsView::coefficientChosen, window_.get(),
                &DesignerWindow::showCoefficient);
        // A mend applied in the margins: typed into its field, one step of the history.
        connect(&army_->margins(), &MarginsView::coefficientApplied, window_.get(),
                &DesignerWindow::applyCoefficient);
    }
    army_->show();
    army_->raise();
    army_->activateWindow();
}

bool Workbench::showGoal() {
    if (!goal_) {
        // The dialog from its module (modules.h); the pool is built once the module is in.
        QString error;
        GoalModule* module = loadModule<GoalModule>(UD_GOAL_MODULE, error);
        QWidget* dialog =
            module ? module->create(*window_, window_->document(), pool(), window_->scale())
                   : nullptr;
        if (!dialog) {
            window_->reportError(
                QCoreApplication::translate("GoalWindow", "Окно подбора не открылось: %1")
                    .arg(error));
            return false;
        }
        goal_.reset(dialog);
    }
    goal_->show();
    goal_->raise();
    goal_->activateWindow();
    return true;
}

void Workbench::showRequirements() {
    if (!requirements_) {
        requirements_ = std::make_unique<RequirementsPanel>(window_->document(), window_->scale(),
                                                            window_.get());
        // Narrowed to the room beside the window rather than over it: its buttons go on two
        // rows, a long requirement ends in "…".
        window_->placeBeside(*requirements_, requirements_->minimumSizeHint().width());
    }
    requirements_->show();
    requirements_->raise();
    requirements_->activateWindow();
}

void Workbench::showCompare(bool on) {
    if (!on) {
        if (compare_)
            compare_->close();
        return;
    }
    if (!compare_) {
        compare_ =
            std::make_unique<CompareWindow>(window_->document(), window_->scale(), window_.get());
        compare_->installEventFilter(this);
        // F4 closes it again from its own keyboard too.
        compare_->addAction(window_->compareAction());
    }
    compare_->show();
    compare_->raise();
    compare_->activateWindow();
}

// The toggle follows the compare window when the user closes it.
bool Workbench::eventFilter(QObject* watched, QEvent* event) {
    if (compare_ && watched == compare_.get() && event->type() == QEvent::Hide)
        window_->compareAction()->setChecked(false);
    if (army_ && watched == army_.get() && event->type() == QEvent::Hide)
        window_->armyAction()->setChecked(false);
    return QObject::eventFilter(watched, event);
}

QString Workbench::autosaveFolder() {
    const QString state = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return state.isEmpty() ? QString() : QDir(state).filePath(QStringLiteral("autosave"));
}

void Workbench::start(const QString& designPath) {
    window_->show();
    window_->offerRecovery();
    // A design named on the command line opens as if the user had opened it.
    if (!designPath.isEmpty())
        window_->openDesign(designPath);
}

} // namespace designer
