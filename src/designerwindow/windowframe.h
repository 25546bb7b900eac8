// What the window tells the window manager about its frame beyond Qt's own hints.
#pragma once

class QWidget;

namespace designer {

// Tells the window manager that the window can be moved and closed but neither resized
// nor maximised: no resize handles, no maximise button, no such entries in the window
// menu. Qt gives a window of fixed size the fixed size hints, but still offers resizing
// in the frame's hints on X11. Call it after the native window exists and before it is
// mapped; elsewhere than on X11 it does nothing.
void fixFrame(QWidget* window);

} // namespace designer
