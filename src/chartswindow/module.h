// The charts window is a module of its own, unit-designer-charts, that the designer window
// loads the first time the user opens the charts: Qt Charts, and what it draws with, stay
// out of the program's start-up.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace designer {

class TFormDesigner;

namespace chartsmodule {

// The module's one entry, a function of this type: it creates the charts window of the
// designer window owner, a window of its own that follows core and draws at scale (the
// factor from the layout's coordinates to the screen's pixels).
using Create = QWidget* (*)(QWidget& owner, TFormDesigner& core, qreal scale);
inline constexpr char entryName[] = "udCreateChartsWindow";

// The same, linked into a program: for the tests and the benchmarks.
QWidget* create(QWidget& owner, TFormDesigner& core, qreal scale);

} // namespace chartsmodule
} // namespace designer
