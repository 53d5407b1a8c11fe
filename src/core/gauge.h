#pragma once

#include <QImage>
#include <QtGlobal>

// The gauge's ground and the inside of its frame, 0xBBGGRR: the widget that shows the gauge is filled with it too.
inline constexpr unsigned gaugeFrameColor = 0xAA10AA;

// The top edge of the gauge's bar after the given number of game-clock ticks, for a gauge of the given height.
qint32 gaugeBarTop(qint32 height, qint32 ticks);

// A blank canvas for a gauge of the given size, in the gauge's background colour.
QImage gaugeCanvas(QSize size);

// Paints the frame over the whole canvas and the bar for the ticks elapsed; everything before is covered.
void paintGaugeProgress(QImage &canvas, qint32 ticks);

// Paints the gauge afresh for elapsedTicks and writes the points over it in black, centred by their own
// measured width and height.
void paintScore(QImage &canvas, qint32 points, qint32 elapsedTicks);

// The gauge of the given size for the ticks elapsed, and the same with the points over it, each on a canvas of
// its own.
QImage gaugePicture(QSize size, qint32 ticks);
QImage scorePicture(QSize size, qint32 points, qint32 elapsedTicks);
