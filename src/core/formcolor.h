#pragma once

#include <QColor>

// The program writes its colours as 0xBBGGRR, red in the low byte; this makes one a QColor.
inline QColor formColor(unsigned value)
{
    return QColor::fromRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
