#include "gauge.h"

#include "formcolor.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

const QColor frameOutline{0, 128, 0};
const QColor barFill{0, 255, 0};
const QColor barOutline{255, 0, 0};
constexpr int frameOutlineWidth = 3;
constexpr int barOutlineWidth = 1;
constexpr int barInset = 2;
// 48 points on the 96-dpi screens the window is made for; a QImage alone would count points at 72 dpi.
constexpr int scorePixelSize = 48 * 96 / 72;

// A rectangle between two corners in either order holds x1 <= x < x2 and y1 <= y < y2 once they are put in
// order, and nothing when the corners share an x or a y; its outline runs inside it along the edges, as wide as
// given (a rectangle too thin for it is all outline); the canvas clips both.
void drawRectangle(QPainter &painter, QPoint corner1, QPoint corner2, const QColor &fill, const QColor &outline,
                   int outlineWidth)
{
    const QRect area(QPoint(std::min(corner1.x(), corner2.x()), std::min(corner1.y(), corner2.y())),
                     QPoint(std::max(corner1.x(), corner2.x()) - 1, std::max(corner1.y(), corner2.y()) - 1));
    if (area.isEmpty())
        return;
    painter.fillRect(area, outline);
    const QRect inside = area.adjusted(outlineWidth, outlineWidth, -outlineWidth, -outlineWidth);
    if (!inside.isEmpty())
        painter.fillRect(inside, fill);
}

QFont scoreFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(scorePixelSize);
    font.setBold(true);
    return font;
}

} // namespace

qint32 gaugeBarTop(qint32 height, qint32 ticks)
{
    return height + 2 - (height * ticks) / 100;
}

QImage gaugeCanvas(QSize size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(formColor(gaugeFrameColor));
    return canvas;
}

void paintGaugeProgress(QImage &canvas, qint32 ticks)
{
    const int width = canvas.width();
    const int height = canvas.height();
    QPainter painter(&canvas);
    drawRectangle(painter, {0, 0}, {width, height}, formColor(gaugeFrameColor), frameOutline, frameOutlineWidth);
    drawRectangle(painter, {barInset, gaugeBarTop(height, ticks)}, {width - barInset, height - barInset}, barFill,
                  barOutline, barOutlineWidth);
}

void paintScore(QImage &canvas, qint32 points, qint32 elapsedTicks)
{
    const QString text = QString::number(points);
    const QFont font = scoreFont();
    const QFontMetrics metrics(font, &canvas);
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    paintGaugeProgress(canvas, elapsedTicks);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QPoint corner((canvas.width() - textWidth) / 2, (canvas.height() - textHeight) / 2);
    painter.drawText(corner + QPoint(0, metrics.ascent()), text);
}

QImage gaugePicture(QSize size, qint32 ticks)
{
    QImage canvas = gaugeCanvas(size);
    paintGaugeProgress(canvas, ticks);
    return canvas;
}

QImage scorePicture(QSize size, qint32 points, qint32 elapsedTicks)
{
    QImage canvas = gaugeCanvas(size);
    paintScore(canvas, points, elapsedTicks);
    return canvas;
}
