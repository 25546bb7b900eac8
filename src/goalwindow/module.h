// The goal-seeking dialog "Подбор" is a module of its own, unit-designer-goal, that the
// program loads the first time the user presses Ctrl+G: its pareto chart draws with Qt
// Charts, which stays out of the program's start-up.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace designer {

class DesignDocument;

namespace goalmodule {

// The module's one entry, a function of this type: it creates the dialog over the design
// of document, a window of its own owned by owner and drawn at scale (the factor from the
// layout's coordinates to the screen's pixels).
using Create = QWidget* (*)(QWidget& owner, DesignDocument& document, qreal scale);
inline constexpr char entryName[] = "udCreateGoalWindow";

// The same, linked into a program: for the tests.
QWidget* create(QWidget& owner, DesignDocument& document, qreal scale);

} // namespace goalmodule
} // namespace designer
