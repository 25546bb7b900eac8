// The Qt plugin unit-designer-charts (see module.h).
#include "chartswindow/module.h"

#include <QObject>

namespace designer {
namespace {

// Both methods only forward to the chartsmodule functions, so the plugin makes the same widgets as
// a program that links them directly. Q_OBJECT inside a .cpp needs module.moc included at the end.
class ChartsPlugin : public QObject, public ChartsModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID UD_CHARTS_MODULE_IID)
    Q_INTERFACES(designer::ChartsModule)

public:
    QWidget* create(QWidget& owner, TFormDesigner& core, qreal scale) override {
        return chartsmodule::create(owner, core, scale);
    }
    CostCurveChart* createCostCurve(QWidget& parent, qreal scale) override {
        return chartsmodule::createCostCurve(parent, scale);
    }
};

} // namespace
} // namespace designer

#include "module.moc"
