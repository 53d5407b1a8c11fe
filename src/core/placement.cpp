#include "placement.h"

#include <algorithm>

namespace placement {

namespace {

// The lowest edge wins over the highest: a window longer than the span starts where the span starts.
int keptWithin(int start, int length, int spanStart, int spanLength)
{
    return std::max(spanStart, std::min(start, spanStart + spanLength - length));
}

} // namespace

QPoint centred(QSize window, const QRect &area)
{
    return {area.x() + (area.width() - window.width()) / 2, area.y() + (area.height() - window.height()) / 2};
}

QPoint keptOnScreen(const QRect &window, const QRect &available)
{
    return {keptWithin(window.x(), window.width(), available.x(), available.width()),
            keptWithin(window.y(), window.height(), available.y(), available.height())};
}

} // namespace placement
