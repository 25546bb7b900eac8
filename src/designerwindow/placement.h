// Where the charts window opens: beside the designer window where the screen has room,
// otherwise where it hides the least of it and leaves its characteristics in sight. A
// function of rectangles alone, so that any screen can be tried without one.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace designer::placement {

struct ChartsPlace {
    // The screen's available area, in global coordinates.
    QRect available;
    // The designer window with its frame, in global coordinates.
    QRect designerFrame;
    // The part of the designer window that should stay in sight, in global coordinates;
    // an empty rectangle for none.
    QRect keepVisible;
    // The charts window's client size as it would like to be, and the frame the window
    // system draws around it.
    QSize chartsSize;
    QMargins chartsFrame;
    // The space left between the two windows when they stand side by side.
    int gap = 0;
    // The narrowest client width the window still works at: where its asked width finds no
    // room beside the designer window, it stands there narrowed to the room, down to this
    // width; 0 for a window that is never narrowed.
    int narrowest = 0;
};

// The charts window's frame geometry: on the screen, as large as asked where the screen
// allows; beside the designer window on the right, else on the left, where the screen has
// room, else there narrowed (down to narrowest); otherwise where it covers the least of the
// designer window, over keepVisible only when every place covers it.
QRect placeCharts(const ChartsPlace& in);

// The space between the two windows side by side, in the layout's coordinates.
inline constexpr int chartsGap = 8;

// The characteristics column of the designer window (its heading, and under it the
// characteristics' names, output fields and units), in the layout's coordinates.
QRect characteristicsColumn();

} // namespace designer::placement
