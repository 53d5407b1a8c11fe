// Draws the seven pictures that Tirelune embeds, and the desktop icon that it installs. Run by hand from the checkout's top folder, never by the build:
//   cmake -S tools/picturegen -B /tmp/picturegen-build && cmake --build /tmp/picturegen-build
//   /tmp/picturegen-build/picturegen resources            writes the pictures into resources/
//   /tmp/picturegen-build/picturegen --check resources    reads them back through Qt and checks them
// The output is the same on every run: all randomness comes from fixed seeds.

#include <QByteArray>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Left x of each of the ten places: five on each side of the divider that makeBar draws at x 297
// to 309. checkBar requires the leftmost blue pixel of place i, on row tokenTop + 26, to sit
// exactly at tokenX[i]. tokenTop is the top row of each place's blue outline, and tokenSize is
// both the token's side and the span that paintPlace scans.
constexpr std::array<int, 10> tokenX{8, 66, 123, 181, 238, 316, 373, 431, 489, 546};
constexpr int tokenTop = 9;
constexpr int tokenSize = 53;
// The bar and the cover share this size.
constexpr QSize barSize(608, 70);

// The checks compare pixels against these same constants, several with zero tolerance, so a
// changed colour changes drawing and checking together.
const QColor barFill(255, 229, 203);
const QColor placeFill(255, 204, 153);
const QColor placeEdge(0, 0, 255);
const QColor maroon(128, 0, 0);
const QColor navy(12, 12, 112);
const QColor darkGreen(0, 100, 0);
const QColor yellowGreen(154, 205, 50);
const QColor panelColour(221, 221, 255);

// ---------------------------------------------------------------- randomness

// Only mt19937's raw output is fixed by the standard, so the distributions are our own.
class Grain {
public:
    // A fixed seed gives the same sequence on every platform. Each picture builds its own Grain,
    // so the order in which generate writes the files does not change their contents.
    explicit Grain(std::uint32_t seed) : engine(seed) {}
    // Maps the full 32-bit output onto [0, 1], both ends included: 0 gives 0.0 and 4294967295
    // gives 1.0.
    double unit() { return engine() / 4294967295.0; }
    double signedUnit() { return 2.0 * unit() - 1.0; }

private:
    std::mt19937 engine;
};

// Smooth value noise in [-1, 1] over a coarse lattice, for mottled backgrounds.
class Mottle {
public:
    // Draws (columns + 1) * (rows + 1) lattice values from grain, one per cell corner, in
    // row-major order. The values therefore depend on how many numbers grain has already handed
    // out.
    Mottle(Grain &grain, int columns, int rows, QSize area)
        : columns(columns), rows(rows), area(area), lattice(std::size_t(columns + 1) * (rows + 1))
    {
        for (double &value : lattice)
            value = grain.signedUnit();
    }

    // Bilinear interpolation between the four corners of the cell holding (x, y), with smoothstep
    // weights. The result stays within [-1, 1] because it is a weighted mean of corner values.
    // Example: width 240 with 10 columns gives 24 px cells, so x = 36 gives u = 1.5, i = 1 and fu
    // = 0.5.
    double at(double x, double y) const
    {
        const double u = x / area.width() * columns;
        const double v = y / area.height() * rows;
        // Clamping to the last cell lets x equal the area's width: u = columns, i = columns - 1
        // and fu = smooth(1) = 1, which is the right-hand corner.
        const int i = std::min(int(u), columns - 1);
        const int j = std::min(int(v), rows - 1);
        const double fu = smooth(u - i);
        const double fv = smooth(v - j);
        const double top = node(i, j) * (1 - fu) + node(i + 1, j) * fu;
        const double bottom = node(i, j + 1) * (1 - fu) + node(i + 1, j + 1) * fu;
        return top * (1 - fv) + bottom * fv;
    }

private:
    // 3t² - 2t³: 0 at 0, 1 at 1 and 0.5 at 0.5, with zero slope at both ends, so no creases show
    // along cell borders.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    double node(int i, int j) const { return lattice[std::size_t(j) * (columns + 1) + i]; }

    int columns;
    int rows;
    QSize area;
    std::vector<double> lattice;
};

// Rounds to the nearest integer and clamps to a byte, so 260.4 becomes 255 and -3 becomes 0.
int channel(double value)
{
    return std::clamp(int(std::lround(value)), 0, 255);
}

// Per-channel linear blend: t = 0 gives from and t = 1 gives to. The result is always opaque,
// whatever the inputs' alpha.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor(channel(from.red() + (to.red() - from.red()) * t),
                  channel(from.green() + (to.green() - from.green()) * t),
                  channel(from.blue() + (to.blue() - from.blue()) * t));
}

// ---------------------------------------------------------------- file formats

void putU16(QByteArray &out, quint32 value)
{
    // Little-endian, low byte first. Only the low 16 bits of value are written.
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void putU32(QByteArray &out, quint32 value)
{
    // Low half first, so 0x12345678 goes out as the bytes 78 56 34 12.
    putU16(out, value & 0xffff);
    putU16(out, value >> 16);
}

// BMP files and ICO DIBs both keep their rows bottom-up, each pixel as blue, green, red, alpha.
void putBottomUpBgra(QByteArray &out, const QImage &image)
{
    // ARGB32 is not premultiplied, so the bytes written are straight colour values next to their
    // alpha. At 4 bytes per pixel each row is a multiple of 4 bytes long and needs no padding.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = argb.height() - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
}

// QImage::save writes BMPs at 24 bits; a V5 header with an alpha mask keeps the alpha for Qt's reader.
QByteArray bmpWithAlpha(const QImage &image)
{
    // Example: the 53 x 53 token has 11236 pixel bytes, giving a file size of 14 + 124 + 11236 =
    // 11374.
    constexpr quint32 fileHeaderSize = 14;
    constexpr quint32 v5HeaderSize = 124;
    const quint32 pixelBytes = quint32(image.width()) * quint32(image.height()) * 4;
    QByteArray out;
    out.append("BM");
    putU32(out, fileHeaderSize + v5HeaderSize + pixelBytes);
    // Two reserved 16-bit fields, written as one zero word.
    putU32(out, 0);
    // Offset of the pixels from the start of the file: just after both headers.
    putU32(out, fileHeaderSize + v5HeaderSize);
    putU32(out, v5HeaderSize);
    putU32(out, quint32(image.width()));
    // A positive height marks the rows as bottom-up, which matches putBottomUpBgra.
    putU32(out, quint32(image.height()));
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, 3); // BI_BITFIELDS: the masks below say where each channel lies
    putU32(out, pixelBytes);
    putU32(out, 2835); // 72 dpi
    putU32(out, 2835);
    putU32(out, 0);
    putU32(out, 0);
    // Red, green, blue, alpha. Read as a little-endian word, the bytes blue, green, red, alpha put
    // blue in the lowest byte, hence 0x000000ff for blue.
    for (const quint32 mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
        putU32(out, mask);
    putU32(out, 0x73524742); // 'sRGB': the end points and gammas that follow are unused
    // Nine end-point words and three gamma words.
    for (int i = 0; i < 12; ++i)
        putU32(out, 0);
    putU32(out, 4); // LCS_GM_IMAGES
    // Profile offset, profile size and a reserved word. With these the header totals 124 bytes,
    // the size written above and the one checkBmpBits expects.
    putU32(out, 0);
    putU32(out, 0);
    putU32(out, 0);
    putBottomUpBgra(out, image);
    return out;
}

// Qt's ICO writer is not relied on: this writes exactly one 32-bit DIB entry.
QByteArray icoWithOneImage(const QImage &image)
{
    const quint32 width = quint32(image.width());
    const quint32 height = quint32(image.height());
    // The AND mask holds 1 bit per pixel, with rows padded to 32 bits. For 99 px: (99 + 31) / 32 =
    // 4 words, i.e. 16 bytes a row, so imageBytes = 99 * 99 * 4 + 16 * 99 = 40788.
    const quint32 maskStride = (width + 31) / 32 * 4;
    const quint32 imageBytes = width * height * 4 + maskStride * height;
    constexpr quint32 infoHeaderSize = 40;
    // The directory header (reserved, type, count), then one 16-byte entry. The image data starts
    // right after them at offset 22.
    constexpr quint32 directorySize = 6 + 16;
    QByteArray out;
    putU16(out, 0);
    putU16(out, 1); // icon
    putU16(out, 1); // one image
    // Single bytes for width and height. checkIcon reads them back at offsets 6 and 7 and expects
    // 99.
    out.append(char(width));
    out.append(char(height));
    out.append(char(0)); // no palette
    out.append(char(0));
    putU16(out, 1);
    // Bits per pixel, at offset 12, where checkIcon looks.
    putU16(out, 32);
    putU32(out, infoHeaderSize + imageBytes);
    putU32(out, directorySize);
    putU32(out, infoHeaderSize);
    putU32(out, width);
    putU32(out, height * 2); // colour rows, then the mask's
    putU16(out, 1);
    putU16(out, 32);
    // BI_RGB: no compression.
    putU32(out, 0);
    putU32(out, imageBytes);
    for (int i = 0; i < 4; ++i)
        putU32(out, 0);
    putBottomUpBgra(out, image);
    out.append(QByteArray(qsizetype(maskStride * height), '\0')); // the alpha decides; the mask hides nothing
    return out;
}

// ---------------------------------------------------------------- the bar

// Drawn pixel by pixel so that the leftmost blue pixel of place i is exactly tokenX[i].
void paintPlace(QImage &bar, int left)
{
    // Horizontal radius 25.5 around left + 25 puts the leftmost inside pixel at left (dx = -25)
    // and excludes left - 1 (dx = -26). Vertical radius 26.5 around tokenTop + 26 puts the top
    // inside row at tokenTop. A place is therefore 51 px wide and 53 px tall.
    const double centreX = left + 25.0;
    const double centreY = tokenTop + 26.0;
    const auto inside = [&](int x, int y) {
        const double dx = (x - centreX) / 25.5;
        const double dy = (y - centreY) / 26.5;
        return dx * dx + dy * dy <= 1.0;
    };
    // The scan starts one pixel before the ellipse on each side, though that pixel always tests
    // outside.
    for (int y = tokenTop - 1; y <= tokenTop + tokenSize; ++y) {
        for (int x = left - 1; x <= left + tokenSize; ++x) {
            if (!inside(x, y))
                continue;
            // An inside pixel with any of its four neighbours outside is outline. At the middle
            // row, x = left is outline because left - 1 is outside.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            bar.setPixelColor(x, y, edge ? placeEdge : placeFill);
        }
    }
}

QImage makeBar()
{
    // RGB32 has no alpha, so QImage::save writes the 24-bit BMP with a 40-byte header that
    // checkBar expects.
    QImage bar(barSize, QImage::Format_RGB32);
    bar.fill(Qt::white);
    {
        // The painter is scoped so that it ends before paintPlace sets single pixels over the
        // finished panels.
        QPainter painter(&bar);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(barFill);
        for (const int left : {0, 311})
            painter.drawRoundedRect(QRectF(left + 1, 1, 294, 68), 14, 14);
        // Without antialiasing the divider gets hard edges: black at x 297 and maroon from 298 to
        // 308, which checkBar tests exactly.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(297, 10, 13, 51), Qt::black);
        painter.fillRect(QRect(298, 11, 11, 49), maroon);
    }
    for (const int left : tokenX)
        paintPlace(bar, left);
    return bar;
}

// ---------------------------------------------------------------- the token

QImage makeToken()
{
    // 26: pixel centres lie symmetrically around it on a 53 px grid.
    constexpr double centre = (tokenSize - 1) / 2.0;
    constexpr double halfAlphaRadius = 26.0;
    constexpr double softness = 1.5;
    constexpr double rimWidth = 4.0;
    QImage token(tokenSize, tokenSize, QImage::Format_ARGB32);
    for (int y = 0; y < tokenSize; ++y) {
        for (int x = 0; x < tokenSize; ++x) {
            const double distance = std::hypot(x - centre, y - centre);
            // Alpha is 1 up to distance 25.25, 0.5 at 26 and 0 from 26.75 on. Example: pixel (0,
            // 26) is 26 away, so alpha is 0.5 and is stored as 128, the soft edge that checkToken
            // tests.
            const double alpha = std::clamp((halfAlphaRadius - distance) / softness + 0.5, 0.0, 1.0);
            // rim is 0 inside distance 21.5 and 1 beyond 22.5. This gives a navy disc with a blue
            // ring about 4 px wide. Pixel (26, 2), 24 away, gets rim 1 and full alpha.
            const double rim = std::clamp(distance - (halfAlphaRadius - rimWidth) + 0.5, 0.0, 1.0);
            const QColor colour = mix(navy, placeEdge, rim);
            // Fully transparent pixels are written as transparent black, not as the blended
            // colour.
            token.setPixel(x, y, alpha > 0 ? qRgba(colour.red(), colour.green(), colour.blue(), channel(alpha * 255))
                                           : qRgba(0, 0, 0, 0));
        }
    }
    return token;
}

// ---------------------------------------------------------------- the cover

QImage makeCover()
{
    const std::array<double, 3> average{144, 113, 163};
    const std::array<double, 3> pinkShift{14, -2, -7}; // its opposite is the bluer band
    Grain grain(20240611);
    std::vector<std::array<double, 3>> values(std::size_t(barSize.width()) * barSize.height());
    std::array<double, 3> sum{};
    for (int y = 0; y < barSize.height(); ++y) {
        for (int x = 0; x < barSize.width(); ++x) {
            // x + y constant along a band, so the bands rise to the right; pink and blue alternate every 150 px
            const double band = std::sin(std::numbers::pi * (x + y) / 150.0);
            // Drawn once per pixel and added to all three channels, so it varies lightness, not
            // hue. The order of the draws from grain fixes the result.
            const double light = grain.signedUnit() * 20;
            auto &value = values[std::size_t(y) * barSize.width() + x];
            for (int c = 0; c < 3; ++c) {
                // The largest offset is 14 + 20 + 6 = 40, so red stays within about 104 to 184 and
                // the other channels keep well inside 0 to 255 as well.
                value[c] = average[c] + band * pinkShift[c] + light + grain.signedUnit() * 6;
                sum[c] += value[c];
            }
        }
    }
    QImage cover(barSize, QImage::Format_ARGB32);
    // The second pass takes out the measured mean of each channel and puts back the target. The
    // unrounded mean is then exactly average, and checkCover allows 2 for rounding.
    const double count = double(values.size());
    for (int y = 0; y < barSize.height(); ++y) {
        for (int x = 0; x < barSize.width(); ++x) {
            const auto &value = values[std::size_t(y) * barSize.width() + x];
            std::array<int, 3> rgb{};
            for (int c = 0; c < 3; ++c)
                rgb[c] = channel(value[c] - sum[c] / count + average[c]);
            // Fully opaque, yet saved through bmpWithAlpha as 32-bit; checkCover asserts both.
            cover.setPixel(x, y, qRgba(rgb[0], rgb[1], rgb[2], 255));
        }
    }
    return cover;
}

// ---------------------------------------------------------------- the start picture

QColor startBackground(double t)
{
    // Four evenly spaced colour stops, from left to right.
    const std::array<QColor, 4> stops{QColor(150, 138, 176), QColor(236, 160, 196), QColor(146, 206, 138),
                                      QColor(246, 232, 104)};
    const double scaled = std::clamp(t, 0.0, 1.0) * (stops.size() - 1);
    // Capped at stops.size() - 2 so that t = 1 (scaled = 3) blends stops[2] into stops[3] with
    // weight 1 rather than reading past the end. t = 0.5 gives scaled 1.5: halfway between the
    // second and third stops.
    const std::size_t i = std::min(std::size_t(scaled), stops.size() - 2);
    return mix(stops[i], stops[i + 1], scaled - double(i));
}

void paintMottledBackground(QImage &image)
{
    Grain grain(77031);
    // Both lattices and the per-pixel grain come from the same generator in this order, so
    // building them in another order changes the picture.
    const Mottle coarse(grain, 10, 5, image.size());
    const Mottle fine(grain, 36, 18, image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Dividing by width - 1 gives the last column t = 1, the final stop.
            const QColor base = startBackground(double(x) / (image.width() - 1));
            // The same shade goes onto all three channels and stays within ±35, which darkens or
            // lightens without shifting hue.
            const double shade = coarse.at(x, y) * 22 + fine.at(x, y) * 10 + grain.signedUnit() * 3;
            image.setPixel(x, y, qRgba(channel(base.red() + shade), channel(base.green() + shade),
                                       channel(base.blue() + shade), 255));
        }
    }
}

QFont wordFont(const QString &word, double maxWidth)
{
    QFont font("DejaVu Sans");
    font.setBold(true);
    // Tries sizes from 60 px down and keeps the first at which word fits in maxWidth. If none
    // fits, the loop ends with the last size tried, 11 px.
    for (int pixels = 60; pixels > 10; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(word) <= maxWidth)
            break;
    }
    return font;
}

QImage makeStart()
{
    const QString word = QStringLiteral("Commencer");
    QImage start(240, 128, QImage::Format_ARGB32);
    paintMottledBackground(start);
    QPainter painter(&start);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(darkGreen, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The 5 px pen is centred on a rectangle inset by 2.5, so the frame covers exactly the outer 5
    // px on every side. Square caps and miter joins keep the corners filled.
    painter.drawRect(QRectF(2.5, 2.5, 235, 123));

    QPainterPath path;
    // The text path is built at the origin on its baseline. The transforms below move its bounding
    // box, not the baseline, to the image centre.
    path.addText(0, 0, wordFont(word, 196), word);
    // Applied in reverse to the path: its box centre goes to the origin, turns 10 degrees
    // counter-clockwise on screen, then moves to the picture's centre.
    painter.translate(start.width() / 2.0, start.height() / 2.0);
    painter.rotate(-10);
    painter.translate(-path.boundingRect().center());
    // Stroking before filling leaves a pale halo of 2.5 px outside the black letters.
    painter.strokePath(path, QPen(QColor(255, 250, 170), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::black);
    return start;
}

// ---------------------------------------------------------------- the emblem: a crescent moon dropping into a piggy bank

void paintPiggyBank(QPainter &painter)
{
    const QColor pink(244, 162, 186);
    const QColor snoutPink(234, 128, 160);
    const QColor line(140, 52, 86);
    painter.setPen(QPen(line, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(pink);
    // Legs are drawn before the body so that the body covers their tops. The ear is drawn before
    // the body for the same reason.
    for (const double legX : {26.0, 40.0, 56.0, 69.0})
        painter.drawRoundedRect(QRectF(legX, 80, 9, 13), 3, 3);
    QPainterPath ear;
    ear.moveTo(56, 50);
    ear.lineTo(63, 35);
    ear.lineTo(72, 52);
    painter.drawPath(ear);
    painter.drawEllipse(QRectF(13, 44, 72, 46));
    painter.setBrush(snoutPink);
    // The snout goes on after the body, so it overlaps the body's right side.
    painter.drawEllipse(QRectF(78, 57, 14, 18));
    painter.setBrush(Qt::NoBrush);
    QPainterPath tail;
    tail.moveTo(14, 64);
    tail.cubicTo(2, 58, 4, 74, 11, 68);
    painter.drawPath(tail);
    // Eye, nostrils and slot are solid shapes in the outline colour, with no pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(line);
    painter.drawEllipse(QPointF(70, 58), 2.6, 2.6);
    painter.drawEllipse(QPointF(84, 63), 1.5, 2);
    painter.drawEllipse(QPointF(84, 69), 1.5, 2);
    // Just below the top of the body at y 44, under the moon, whose lowest point is y 41.
    painter.drawRoundedRect(QRectF(38, 47, 22, 4.5), 2, 2); // the coin slot
}

void paintMoon(QPainter &painter)
{
    QPainterPath outer;
    outer.addEllipse(QPointF(47, 22), 19, 19);
    QPainterPath bite;
    bite.addEllipse(QPointF(57, 15), 16, 16);
    painter.setPen(QPen(QColor(180, 128, 16), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(252, 212, 72));
    // Removing the offset disc from the larger one leaves a crescent open toward the upper right.
    painter.drawPath(outer.subtracted(bite));
    // Four-pointed sparkles reaching 6 units out, pinched to 1.5 units at their waists, drawn with
    // the moon's pen and brush.
    for (const QPointF &star : {QPointF(80, 14), QPointF(20, 16)}) {
        QPainterPath sparkle;
        sparkle.moveTo(star + QPointF(0, -6));
        sparkle.lineTo(star + QPointF(1.5, -1.5));
        sparkle.lineTo(star + QPointF(6, 0));
        sparkle.lineTo(star + QPointF(1.5, 1.5));
        sparkle.lineTo(star + QPointF(0, 6));
        sparkle.lineTo(star + QPointF(-1.5, 1.5));
        sparkle.lineTo(star + QPointF(-6, 0));
        sparkle.lineTo(star + QPointF(-1.5, -1.5));
        sparkle.closeSubpath();
        painter.drawPath(sparkle);
    }
}

// The emblem is designed on a 100 x 100 grid and scaled into box.
void paintEmblem(QPainter &painter, const QRectF &box)
{
    // save and restore return the caller's transform, render hints, pen and brush.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // A non-square box stretches the emblem. Example: makeIcon's 50 x 50 box at (49, 49) gives
    // scale 0.5, so grid point (100, 100) lands at (99, 99).
    painter.scale(box.width() / 100.0, box.height() / 100.0);
    paintPiggyBank(painter);
    paintMoon(painter);
    painter.restore();
}

// Box blur of a premultiplied image along one axis; premultiplied channels blur independently.
QImage blurredAlong(const QImage &source, int radius, bool horizontal)
{
    // For a premultiplied image QImage::pixel and setPixel pass the stored values through
    // unchanged, so the sums below are of premultiplied channels.
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    const int length = horizontal ? source.width() : source.height();
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            std::array<int, 4> sum{};
            int taken = 0;
            for (int d = -radius; d <= radius; ++d) {
                const int at = (horizontal ? x : y) + d;
                // Taps beyond the image are skipped and the mean is taken over the taps that
                // remain. Example: with radius 2, x = 0 averages 3 pixels instead of 5, so the
                // border is not dimmed by missing neighbours.
                if (at < 0 || at >= length)
                    continue;
                const QRgb p = horizontal ? source.pixel(at, y) : source.pixel(x, at);
                sum[0] += qRed(p);
                sum[1] += qGreen(p);
                sum[2] += qBlue(p);
                sum[3] += qAlpha(p);
                ++taken;
            }
            // Integer division rounds each mean down.
            out.setPixel(x, y, qRgba(sum[0] / taken, sum[1] / taken, sum[2] / taken, sum[3] / taken));
        }
    }
    return out;
}

QImage emblemShadow(QSize size, const QRectF &box)
{
    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter painter(&shadow);
        paintEmblem(painter, box);
        // SourceIn keeps each drawn pixel's coverage but replaces its colour, giving an
        // emblem-shaped grey whose alpha is 150/255 of the emblem's own.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), QColor(96, 96, 104, 150));
    }
    // Two passes of a 5-tap box blur, each horizontal then vertical, spread the shadow up to 4 px
    // and give a softer falloff than a single pass.
    for (int pass = 0; pass < 2; ++pass)
        shadow = blurredAlong(blurredAlong(shadow, 2, true), 2, false);
    return shadow;
}

QImage makeLogo()
{
    // RGB32 gives the 24-bit BMP that check expects for logo.bmp.
    QImage logo(126, 126, QImage::Format_RGB32);
    logo.fill(panelColour);
    const QRectF box(9, 8, 104, 104);
    QPainter painter(&logo);
    // The shadow sits 5 px right and below the emblem and is drawn first, so the emblem covers it.
    // Even blurred it stays well clear of (1, 1), which check expects in the panel colour.
    painter.drawImage(0, 0, emblemShadow(logo.size(), box.translated(5, 5)));
    paintEmblem(painter, box);
    return logo;
}

// ---------------------------------------------------------------- the icon

// A miniature exercise window: frame, sum caption, filled square, answer square with its dot, two boxes.
void paintExerciseWindow(QPainter &painter)
{
    // Coordinates are in icon pixels. A 4 px green frame surrounds a white page.
    painter.fillRect(QRect(2, 2, 95, 72), darkGreen);
    painter.fillRect(QRect(6, 6, 87, 64), Qt::white);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(6, 7, 87, 15), Qt::AlignCenter, QStringLiteral("5 - 2"));
    painter.fillRect(QRect(14, 28, 24, 24), yellowGreen);
    // Antialiasing is on only for the answer square and its dot, then off again so the two boxes
    // below get crisp 1 px outlines.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(yellowGreen, 2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(62, 29, 22, 22));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(73, 40), 3.5, 3.5);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(80, 80, 80));
    painter.setBrush(QColor(236, 236, 236));
    painter.drawRect(QRect(8, 78, 22, 10));
    painter.drawRect(QRect(36, 78, 22, 10));
}

QImage makeIcon()
{
    // ARGB32 filled white: every pixel is opaque, and the emblem's transparent parts show white.
    // checkIcon tests both.
    QImage icon(99, 99, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    QPainter painter(&icon);
    paintExerciseWindow(painter);
    // The emblem fills the lower-right quarter, over the window's corner. The lower-left corner
    // stays white, as checkIcon expects.
    paintEmblem(painter, QRectF(49, 49, 50, 50));
    return icon;
}

// The installed icon: the program's own, at the nearest size that the hicolor theme lists.
QImage desktopIcon(const QImage &programIcon)
{
    // Dropping alpha first makes the PNG truecolour without alpha (colour type 2). checkIcon
    // recomputes this function from the decoded ICO and demands exact equality, so the result must
    // depend only on the pixels.
    return programIcon.convertToFormat(QImage::Format_RGB32)
        .scaled(96, 96, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage makePlaceholder()
{
    QImage placeholder(46, 46, QImage::Format_RGB32);
    placeholder.fill(Qt::white);
    return placeholder;
}

// ---------------------------------------------------------------- writing

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if opening, writing every byte and flushing all succeed. A short write counts as a
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
           && file.flush();
}

int generate(const QString &folder)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        qCritical("cannot create %s", qPrintable(folder));
        return 1;
    }
    const QDir dir(folder);
    // Each entry builds its picture and writes it. The ICO and the desktop PNG each rebuild the
    // icon, which gives the same pixels each time.
    const std::vector<std::pair<QString, std::function<bool(const QString &)>>> outputs{
        {"bar0.bmp", [](const QString &path) { return makeBar().save(path, "BMP"); }},
        {"jeton.bmp", [](const QString &path) { return writeBytes(path, bmpWithAlpha(makeToken())); }},
        {"cache.bmp", [](const QString &path) { return writeBytes(path, bmpWithAlpha(makeCover())); }},
        {"commencer.png", [](const QString &path) { return makeStart().save(path, "PNG"); }},
        {"logo.bmp", [](const QString &path) { return makeLogo().save(path, "BMP"); }},
        {"placeholder.png", [](const QString &path) { return makePlaceholder().save(path, "PNG"); }},
        {"mainicon.ico", [](const QString &path) { return writeBytes(path, icoWithOneImage(makeIcon())); }},
        {"tirelune.png", [](const QString &path) { return desktopIcon(makeIcon()).save(path, "PNG"); }},
    };
    int failures = 0;
    // A failed write is reported and the loop goes on, so the other files are still written. The
    // exit code is 1 if any failed.
    for (const auto &[name, write] : outputs) {
        if (!write(dir.filePath(name))) {
            qCritical("cannot write %s", qPrintable(dir.filePath(name)));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

// ---------------------------------------------------------------- checking what Qt reads back

class Checker {
public:
    explicit Checker(const QString &folder) : dir(folder) {}

    // Logs each check and counts its failures. Checks never stop the run.
    void expect(bool ok, const QString &what)
    {
        qInfo("  %s %s", ok ? "ok  " : "FAIL", qPrintable(what));
        failures += ok ? 0 : 1;
    }

    // Logs what Qt decoded, but only the size is checked. A missing or unreadable file decodes as
    // a null 0 x 0 image and fails that check.
    QImage read(const QString &name, QSize size)
    {
        QImageReader reader(dir.filePath(name));
        const QByteArray kind = reader.format();
        const int count = reader.imageCount();
        const QImage image = reader.read();
        QString format;
        QDebug(&format).nospace() << image.format();
        qInfo("%s: %s %dx%d, %s, depth %d, alpha channel %s, %d image(s) in file", qPrintable(name),
              kind.constData(), image.width(), image.height(), qPrintable(format), image.depth(),
              image.hasAlphaChannel() ? "yes" : "no", count);
        expect(image.size() == size, QString("decodes at %1x%2").arg(size.width()).arg(size.height()));
        return image;
    }

    QByteArray bytes(const QString &name) const
    {
        QFile file(dir.filePath(name));
        // An unreadable file gives empty bytes, and the header checks then see zeros.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int failures = 0;

private:
    QDir dir;
};

// Builds the value from the highest byte down. Bytes past the end read as zero. Example: bytes 20
// 00 at offset 28 give 32.
quint32 littleEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(at + i < bytes.size() ? bytes[at + i] : 0);
    return value;
}

// Stops at the first pixel whose alpha is below 255. An empty image counts as opaque.
bool allOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 255)
                return false;
    return true;
}

// Compares red, green and blue only, ignoring alpha. A tolerance of 0 means an exact match.
bool near(QRgb pixel, const QColor &colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

void checkBmpBits(Checker &checker, const QString &name, quint32 bits, quint32 headerSize)
{
    const QByteArray file = checker.bytes(name);
    // Offset 14 holds the info header's size: 40 for what QImage::save writes, 124 for
    // bmpWithAlpha. Offset 28 holds bits per pixel.
    checker.expect(file.startsWith("BM") && littleEndian(file, 28, 2) == bits && littleEndian(file, 14, 4) == headerSize,
                   QString("BMP of %1 bits, info header of %2 bytes").arg(bits).arg(headerSize));
}

void checkPngKind(Checker &checker, const QString &name, int colourType, const QString &kind)
{
    const QByteArray file = checker.bytes(name);
    // After the 8-byte signature and the IHDR chunk's length, type, width and height, byte 24 is
    // the bit depth and byte 25 the colour type: 2 for truecolour, 6 for truecolour with alpha.
    checker.expect(file.size() > 25 && file[24] == 8 && file[25] == colourType, "PNG, 8 bits per channel, " + kind);
}

void checkBar(Checker &checker)
{
    const QImage bar = checker.read("bar0.bmp", barSize);
    checkBmpBits(checker, "bar0.bmp", 24, 40);
    checker.expect(!bar.hasAlphaChannel(), "opaque");
    for (std::size_t i = 0; i < tokenX.size(); ++i) {
        const int x = tokenX[i];
        const int middle = tokenTop + 26;
        // Exact blue at x and at the top centre row, and nothing close to blue (within 60) one
        // pixel further out. Together these pin each outline to tokenX[i] and tokenTop.
        checker.expect(near(bar.pixel(x + 26, middle), placeFill, 8) && near(bar.pixel(x, middle), placeEdge, 0)
                           && !near(bar.pixel(x - 1, middle), placeEdge, 60)
                           && near(bar.pixel(x + 25, tokenTop), placeEdge, 0)
                           && !near(bar.pixel(x + 25, tokenTop - 1), placeEdge, 60),
                       QString("place %1: peach at (%2, %3), blue left edge at x %4, top at y %5")
                           .arg(i + 1).arg(x + 26).arg(middle).arg(x).arg(tokenTop));
    }
    // Maroon inside the divider, black on its left edge, white above it at y 5, and white outside
    // the rounded corner at (0, 0).
    checker.expect(near(bar.pixel(303, 35), maroon, 0) && near(bar.pixel(297, 35), Qt::black, 0)
                       && near(bar.pixel(303, 5), Qt::white, 0) && near(bar.pixel(0, 0), Qt::white, 0),
                   "maroon divider with black edge, white gap and corner");
}

void checkToken(Checker &checker)
{
    const QImage token = checker.read("jeton.bmp", QSize(tokenSize, tokenSize));
    checkBmpBits(checker, "jeton.bmp", 32, 124);
    checker.expect(token.hasAlphaChannel(), "has an alpha channel");
    // The corner is 36.8 px from the centre, so makeToken made it fully transparent. The centre
    // pixel is fully opaque.
    checker.expect(qAlpha(token.pixel(0, 0)) == 0, QString("alpha at (0, 0) is %1").arg(qAlpha(token.pixel(0, 0))));
    checker.expect(qAlpha(token.pixel(26, 26)) == 255,
                   QString("alpha at (26, 26) is %1").arg(qAlpha(token.pixel(26, 26))));
    const int edgeAlpha = qAlpha(token.pixel(0, 26));
    checker.expect(edgeAlpha > 0 && edgeAlpha < 255, QString("soft edge: alpha at (0, 26) is %1").arg(edgeAlpha));
    checker.expect(near(token.pixel(26, 26), navy, 0) && near(token.pixel(26, 2), placeEdge, 0),
                   "navy centre, blue rim");
}

void checkCover(Checker &checker)
{
    const QImage cover = checker.read("cache.bmp", barSize);
    checkBmpBits(checker, "cache.bmp", 32, 124);
    checker.expect(allOpaque(cover), "every pixel opaque");
    std::array<double, 3> sum{};
    for (int y = 0; y < cover.height(); ++y) {
        for (int x = 0; x < cover.width(); ++x) {
            sum[0] += qRed(cover.pixel(x, y));
            sum[1] += qGreen(cover.pixel(x, y));
            sum[2] += qBlue(cover.pixel(x, y));
        }
    }
    const double count = double(cover.width()) * cover.height();
    // The target matches makeCover's average. The tolerance of 2 absorbs rounding to whole channel
    // values.
    checker.expect(near(qRgb(channel(sum[0] / count), channel(sum[1] / count), channel(sum[2] / count)),
                        QColor(144, 113, 163), 2),
                   QString("average colour %1, %2, %3")
                       .arg(sum[0] / count, 0, 'f', 1).arg(sum[1] / count, 0, 'f', 1).arg(sum[2] / count, 0, 'f', 1));
}

void checkIcon(Checker &checker)
{
    const QImage icon = checker.read("mainicon.ico", QSize(99, 99));
    const QByteArray file = checker.bytes("mainicon.ico");
    // Type 1 (icon), one entry, 99 x 99, 32 bits per pixel, at the ICO header offsets that
    // icoWithOneImage writes.
    checker.expect(littleEndian(file, 2, 2) == 1 && littleEndian(file, 4, 2) == 1 && quint8(file[6]) == 99
                       && quint8(file[7]) == 99 && littleEndian(file, 12, 2) == 32,
                   "icon file with one entry, 99x99 at 32 bits");
    checker.expect(allOpaque(icon), "every pixel opaque");
    checker.expect(near(icon.pixel(1, 97), Qt::white, 0), "white lower-left corner");
    const QImage installed = checker.read("tirelune.png", QSize(96, 96));
    checkPngKind(checker, "tirelune.png", 2, "red, green and blue, no alpha");
    // Equality holds only if the ICO decodes exactly to the pixels that were drawn, since the PNG
    // was made from the drawn icon and this comparison uses the decoded one.
    checker.expect(installed.convertToFormat(QImage::Format_RGB32) == desktopIcon(icon),
                   "the desktop icon is the program's icon scaled to 96x96");
}

int check(const QString &folder)
{
    Checker checker(folder);
    checkBar(checker);
    checkToken(checker);
    checkCover(checker);
    const QImage start = checker.read("commencer.png", QSize(240, 128));
    // commencer.png is ARGB32 when saved, so it carries an alpha channel even though every pixel
    // is opaque.
    checkPngKind(checker, "commencer.png", 6, "red, green, blue and alpha");
    checker.expect(allOpaque(start), "every pixel opaque");
    const QImage logo = checker.read("logo.bmp", QSize(126, 126));
    checkBmpBits(checker, "logo.bmp", 24, 40);
    checker.expect(near(logo.pixel(1, 1), panelColour, 0), "panel colour around the emblem");
    const QImage placeholder = checker.read("placeholder.png", QSize(46, 46));
    checkPngKind(checker, "placeholder.png", 2, "red, green and blue, no alpha");
    // Compares against a fresh placeholder in the decoded format, so an exact match means the file
    // is plain white at 46 x 46.
    checker.expect(placeholder == makePlaceholder().convertToFormat(placeholder.format()), "plain white");
    checkIcon(checker);
    qInfo("%s", checker.failures == 0 ? "all checks passed" : "some checks FAILED");
    return checker.failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets the tool run without a display. A platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication also takes Qt's own options out of the arguments. mid(1) then drops the
    // program name.
    const QGuiApplication app(argc, argv); // fonts need a GUI application
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == "--check")
        return check(arguments[1]);
    // A lone argument starting with "--" is refused as a folder, so a mistyped option is not taken
    // for a path. Usage errors exit with 2, failed writes or checks with 1.
    if (arguments.size() == 1 && !arguments[0].startsWith("--"))
        return generate(arguments[0]);
    qCritical("usage: picturegen FOLDER | picturegen --check FOLDER");
    return 2;
}
