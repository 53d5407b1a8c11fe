/*
 * Gives the gauge its geometry and canvas: a bar's top edge from a tick count, and a blank
 * frame-coloured image.
 */
#include "gauge.h"

#include "formcolor.h"
#include "tables.h"

qint32 gaugeBarTop(qint32 height, qint32 ticks)
{
    // Height 100 at 50 ticks gives 100 + 2 - 50 = 52.
    return height + 2 - (height * ticks) / 100;
}

QImage gaugeCanvas(QSize size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(formColor(gaugeFrameColor));
    return canvas;
}

void paintGaugeProgress(QImage &, qint32) {}

void paintScore(QImage &, qint32, qint32) {}
