// The Qt plugin unit-designer-goal (see module.h).
#include "goalwindow/module.h"

#include <QObject>

namespace designer {
namespace {

// The root object QPluginLoader instantiates. GoalModule is no QObject, so Q_INTERFACES is what
// lets qobject_cast on that object reach it, by the identifier the interface was declared with.
class GoalPlugin : public QObject, public GoalModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID UD_GOAL_MODULE_IID)
    Q_INTERFACES(designer::GoalModule)

public:
    QWidget* create(QWidget& owner, DesignDocument& document, WorkerPool& pool,
                    qreal scale) override {
        return goalmodule::create(owner, document, pool, scale);
    }
};

} // namespace
} // namespace designer

#include "module.moc"
