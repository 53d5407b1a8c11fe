#pragma once

#include <QColor>

// Colours in the window's own notation: 0xBBGGRR, red in the low byte.
inline QColor formColor(unsigned value)
{
    return QColor::fromRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
