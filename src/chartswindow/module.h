// The charts window is a module of its own, unit-designer-charts, that the designer window
// loads the first time the user opens the charts: Qt Charts, and what it draws with, stay
// out of the program's start-up.
#pragma once

#include <QtGlobal>
#include <QtPlugin>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace designer {

class TFormDesigner;
class CostCurveChart;

// The module's entry: the root object of the Qt plugin unit-designer-charts implements
// this interface. The designer and the window it gets are the program's own objects, of
// the one core library that the program and the module share, so the interface's
// identifier carries a version: change the interface or what crosses it, and raise the
// number, so that a module of another version is refused rather than called.
class ChartsModule {
public:
    virtual ~ChartsModule() = default;
    // Creates the charts window of the designer window owner, a window of its own that
    // follows core and draws at scale (the factor from the layout's coordinates to the
    // screen's pixels).
    virtual QWidget* create(QWidget& owner, TFormDesigner& core, qreal scale) = 0;
    // Creates the chart of the army's cost curve (costcurve/curvechart.h), a widget of
    // parent drawn at scale; only plain data crosses to it.
    virtual CostCurveChart* createCostCurve(QWidget& parent, qreal scale) = 0;
};

namespace chartsmodule {

// The same, linked into a program: for the tests and the benchmarks.
QWidget* create(QWidget& owner, TFormDesigner& core, qreal scale);
CostCurveChart* createCostCurve(QWidget& parent, qreal scale);

} // namespace chartsmodule
} // namespace designer

#define UD_CHARTS_MODULE_IID "unit-designer.ChartsModule/4"
Q_DECLARE_INTERFACE(designer::ChartsModule, UD_CHARTS_MODULE_IID)
