#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the window goes on a screen. The program's own places assume a screen larger than the window; these keep
// it reachable on any other.
namespace placement {

// The top-left corner that centres a window of this size on the area; it may lie off the area.
QPoint centred(QSize window, const QRect &area);

// The place asked for, moved just enough that the window lies inside the available area. Where the area is
// narrower or shorter than the window, the window's left or top edge lies on the area's, so that its top-left
// corner, and the menu bar with it, stays on the screen. A place that fits is returned as it is.
QPoint keptOnScreen(const QRect &window, const QRect &available);

} // namespace placement
