// The entry of the module unit-designer-goal (see module.h).
#include "goalwindow/module.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT QWidget*
udCreateGoalWindow(QWidget& owner, designer::DesignDocument& document, qreal scale) {
    return designer::goalmodule::create(owner, document, scale);
}

static_assert(std::is_same_v<decltype(&udCreateGoalWindow), designer::goalmodule::Create>);
