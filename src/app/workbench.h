// The program's windows and how they are wired: the designer window, and the secondary
// windows that show its document, each built the first time the user asks for it. The
// secondary windows know the core and the document, never the designer window; this is
// the one place that knows them all.
#pragma once

#include "designerwindow/designerwindow.h"

#include <QObject>
#include <QString>
#include <memory>

namespace designer {

class ArmyWindow;
class CompareWindow;
class RequirementsPanel;
class WorkerPool;

class Workbench : public QObject {
public:
    // The designer window with the given options; by default its unsaved work is kept in
    // the user's state folder against a crash.
    explicit Workbench(DesignerWindowOptions options = {});
    ~Workbench() override;

    DesignerWindow& window() { return *window_; }
    // The compare window, built the first time F4 opens it; nullptr until then.
    CompareWindow* compareWindow() const { return compare_.get(); }
    // The army window, built the first time F3 opens it; nullptr until then.
    ArmyWindow* armyWindow() const { return army_.get(); }
    // The goal dialog "Подбор", built from its module (goalwindow/module.h) the first time
    // Ctrl+G opens it; nullptr until then.
    QWidget* goalWindow() const { return goal_.get(); }
    // Opens the goal dialog, loading its module first; false, with the error shown, when
    // the module can't be loaded.
    bool showGoal();
    // The panel of the design's requirements, built the first time Ctrl+R opens it;
    // nullptr until then.
    RequirementsPanel* requirementsPanel() const { return requirements_.get(); }
    void showRequirements();
    // The program's one pool of workers, built the first time a window needs it: the army
    // window's designs and the goal dialog's searches run on it (the driver has its own).
    WorkerPool& pool();

    // Shows the designer window, offers the work a window left behind when it did not
    // close cleanly, then opens the design named on the command line (empty for none).
    void start(const QString& designPath);

    // Where the unsaved work is kept: the program's folder of the user's state, never the
    // folder of world.ini.
    static QString autosaveFolder();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showCompare(bool on);
    void showArmy(bool on);

    // First: it outlives every window that hands it work.
    std::unique_ptr<WorkerPool> pool_;
    std::unique_ptr<DesignerWindow> window_;
    std::unique_ptr<CompareWindow> compare_; // goes before the window, whose core it follows
    std::unique_ptr<ArmyWindow> army_;       // likewise
    std::unique_ptr<QWidget> goal_;          // likewise; its module stays loaded
    std::unique_ptr<RequirementsPanel> requirements_; // likewise
    QString settingsFile_; // the program's user settings; empty: the default
};

} // namespace designer
