// The goal-seeking dialog "Подбор" is a module of its own, unit-designer-goal, that the
// program loads the first time the user presses Ctrl+G: its pareto chart draws with Qt
// Charts, which stays out of the program's start-up.
#pragma once

#include <QtGlobal>
#include <QtPlugin>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace designer {

class DesignDocument;
class WorkerPool;

// The module's entry: the root object of the Qt plugin unit-designer-goal implements this
// interface. The document it gets is the program's own object, of the one core library
// that the program and the module share, so the interface's identifier carries a version:
// change the interface or what crosses it, and raise the number, so that a module of
// another version is refused rather than called.
class GoalModule {
public:
    virtual ~GoalModule() = default;
    // Creates the dialog over the design of document, a window of its own owned by owner
    // and drawn at scale (the factor from the layout's coordinates to the screen's pixels),
    // its searches run on the program's pool, which outlives the dialog.
    virtual QWidget* create(QWidget& owner, DesignDocument& document, WorkerPool& pool,
                            qreal scale) = 0;
};

namespace goalmodule {

// The same, linked into a program: for the tests.
QWidget* create(QWidget& owner, DesignDocument& document, WorkerPool& pool, qreal scale);

} // namespace goalmodule
} // namespace designer

#define UD_GOAL_MODULE_IID "unit-designer.GoalModule/2"
Q_DECLARE_INTERFACE(designer::GoalModule, UD_GOAL_MODULE_IID)
