// The entry of the module unit-designer-charts (see module.h).
#include "chartswindow/module.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT QWidget* udCreateChartsWindow(QWidget& owner,
                                                       designer::TFormDesigner& core, qreal scale) {
    return designer::chartsmodule::create(owner, core, scale);
}

static_assert(std::is_same_v<decltype(&udCreateChartsWindow), designer::chartsmodule::Create>);
