#include "questionpicture.h"

#include "tables.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr QPoint barCorner{110, 90};
constexpr int coverTop = 94;
constexpr QSize coverSize{608, 130};
constexpr quint8 coverFade = 70;
constexpr QPoint veilCorner{50, 50};
constexpr QSize veilMargin{140, 115};
constexpr int veilFrame = 5;
constexpr int maxTokens = int(tokenX.size());

const QColor amber{255, 192, 0, 255};
const QColor shadowColour{5, 2, 0, 88};
const QColor questionColour{1, 19, 2, 255};
const QColor answerColour{25, 142, 160, 255};

struct TextLine
{
    QString prefix;
    int pixelSize;
    QPoint shadowCorner;
    QPoint lineCorner;
    QColor colour;
};

const TextLine questionLine{QStringLiteral("Calcule  "), 36, {153, 3}, {150, 1}, questionColour};
const TextLine answerLine{QStringLiteral("C'est  "), 65, {93, 159}, {90, 155}, answerColour};

QRect rectBetween(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1));
}

// Everything is laid premultiplied: that is the form QPainter blends without converting first.
QImage premultiplied(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct EmbeddedPictures
{
    QImage bar;
    QImage token;
    QImage cache;
};

EmbeddedPictures decodeEmbeddedPictures()
{
    // Read as BMP straight away: for a name without a suffix Qt would ask every image plugin first.
    return {premultiplied(QImage(QStringLiteral(":/bar0"), "BMP")),
            premultiplied(QImage(QStringLiteral(":/jeton"), "BMP")), QImage(QStringLiteral(":/cache"), "BMP")};
}

QImage barWithTokens(const EmbeddedPictures &pictures, qint32 a)
{
    QImage bar = pictures.bar.copy();
    QPainter painter(&bar);
    for (int i = 0; i < std::min(a, maxTokens); ++i)
        painter.drawImage(tokenX[std::size_t(i)], tokenTop, pictures.token);
    return bar;
}

// The fade covers the picture's own area, which in practice holds the whole cover.
QImage fadedCover(const EmbeddedPictures &pictures, QSize pictureSize)
{
    QImage cover = pictures.cache.scaled(coverSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    eraseAlpha(cover, QRect(QPoint(0, 0), pictureSize), coverFade);
    return premultiplied(cover);
}

QImage veil(QSize pictureSize, quint8 e)
{
    QImage veil(pictureSize - veilMargin, QImage::Format_ARGB32);
    veil.fill(amber);
    eraseAlpha(veil, rectBetween(veilFrame, veilFrame, veil.width() - veilFrame, veil.height() - veilFrame), e);
    return premultiplied(veil);
}

struct Layers
{
    QImage bar;
    QImage cover;
    QImage veil;
};

// A few values kept by key, made on first use; when full it starts again, which bounds what odd keys can cost.
template <typename Key, typename Value, std::size_t maxKept>
class KeptValues
{
public:
    template <typename Make>
    const Value &get(const Key &key, Make make)
    {
        auto found = m_values.find(key);
        if (found == m_values.end()) {
            if (m_values.size() >= maxKept)
                m_values.clear();
            found = m_values.emplace(key, make()).first;
        }
        return found->second;
    }

private:
    std::map<Key, Value> m_values;
};

// One glyph filled in one colour, premultiplied, and where its top-left corner lies from the pen.
struct GlyphPicture
{
    QImage image;
    QPoint offset;
};

GlyphPicture paintGlyph(const QRawFont &font, quint32 glyph, const QColor &colour)
{
    const QPainterPath outline = font.pathForGlyph(glyph);
    if (outline.isEmpty())
        return {};
    const QRect bounds = outline.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-bounds.topLeft());
    painter.fillPath(outline, colour);
    return {image, bounds.topLeft()};
}

// Qt fills letters as large as the answer line's from their outlines at every call, which is slow; here each
// glyph is filled once per colour and laid as a picture from then on. Kept glyphs also keep the text the same
// from call to call: Qt takes the outlines from a font face it shares with the window's own labels, and what
// those drew last nudges them.
class GlyphPictures
{
public:
    const GlyphPicture &glyph(const QRawFont &font, quint32 index, const QColor &colour)
    {
        return m_pictures.get({font.familyName(), font.styleName(), int(font.pixelSize()), index, colour.rgba()},
                              [&] { return paintGlyph(font, index, colour); });
    }

private:
    KeptValues<std::tuple<QString, QString, int, quint32, QRgb>, GlyphPicture, 1024> m_pictures;
};

struct PlacedGlyph
{
    QRawFont font;
    quint32 index;
    QPoint pen; // from the top-left corner of the line
};

std::vector<PlacedGlyph> placeGlyphs(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // The corners name the top of the line; the glyphs stand on the baseline.
    const int ascent = QFontMetrics(font).ascent();
    std::vector<PlacedGlyph> placed;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            placed.push_back({run.rawFont(), indexes[i], QPoint(qRound(positions[i].x()), ascent)});
    }
    return placed;
}

// Returns the part of the picture the glyphs were laid on.
QRect writeGlyphs(QPainter &painter, GlyphPictures &pictures, const std::vector<PlacedGlyph> &glyphs, QPoint corner,
                  const QColor &colour, int pixelSize)
{
    const int right = painter.device()->width();
    QRect written;
    for (const PlacedGlyph &glyph : glyphs) {
        const QPoint pen = corner + glyph.pen;
        // No glyph reaches back further left than its own size: whatever starts further right is cut off anyway.
        if (pen.x() - pixelSize >= right)
            continue;
        const GlyphPicture &picture = pictures.glyph(glyph.font, glyph.index, colour);
        if (picture.image.isNull())
            continue;
        painter.drawImage(pen + picture.offset, picture.image);
        written |= QRect(pen + picture.offset, picture.image.size());
    }
    return written;
}

QRect writeLine(QPainter &painter, GlyphPictures &pictures, const TextLine &line, const QString &text)
{
    const std::vector<PlacedGlyph> glyphs = placeGlyphs(questionPictureFont(line.pixelSize), line.prefix + text);
    const QRect shadow = writeGlyphs(painter, pictures, glyphs, line.shadowCorner, shadowColour, line.pixelSize);
    return shadow | writeGlyphs(painter, pictures, glyphs, line.lineCorner, line.colour, line.pixelSize);
}

// Everything but the answer line, which lies over all the rest: the picture a key press starts from.
void layAllButAnswer(QImage &picture, QSize size, const Layers &layers, GlyphPictures &glyphs,
                     const QuestionScene &scene)
{
    if (picture.size() != size || picture.format() != QImage::Format_RGB32)
        picture = QImage(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(barCorner, layers.bar);
    if (scene.showCover)
        painter.drawImage(coverX(scene.a, scene.b), coverTop, layers.cover);
    painter.drawImage(veilCorner, layers.veil);
    writeLine(painter, glyphs, questionLine, scene.questionText);
}

// The part of the picture the answer line was laid on.
QRect writeAnswer(QImage &picture, GlyphPictures &glyphs, const QString &answerText)
{
    QPainter painter(&picture);
    return writeLine(painter, glyphs, answerLine, answerText) & picture.rect();
}

QImage layPicture(QSize size, const Layers &layers, GlyphPictures &glyphs, const QuestionScene &scene)
{
    QImage picture;
    layAllButAnswer(picture, size, layers, glyphs, scene);
    writeAnswer(picture, glyphs, scene.answerText);
    return picture;
}

// Copies the pixels of area from one picture to another of the same size and format.
void copyArea(const QImage &from, QImage &to, const QRect &area)
{
    const QRect copied = area & from.rect() & to.rect();
    if (copied.isEmpty())
        return;
    const int bytesPerPixel = from.depth() / 8;
    const qsizetype lineBytes = qsizetype(copied.width()) * bytesPerPixel;
    uchar *toBits = to.bits();
    for (int y = copied.top(); y <= copied.bottom(); ++y)
        std::memcpy(toBits + y * to.bytesPerLine() + copied.left() * bytesPerPixel,
                    from.constScanLine(y) + copied.left() * bytesPerPixel, std::size_t(lineBytes));
}

// The layers that do not depend on the texts, kept for each value a game uses: while the pupil types only the
// texts change, and a new question only picks other tokens and another veil. Keeping them changes no pixel, and
// only the GUI thread draws.
class LayerCache
{
public:
    Layers layers(QSize size, qint32 a, quint8 e)
    {
        static const EmbeddedPictures pictures = decodeEmbeddedPictures();
        const qint32 tokens = std::clamp(a, 0, maxTokens);
        return {m_bars.get(tokens, [&] { return barWithTokens(pictures, tokens); }),
                m_covers.get({size.width(), size.height()}, [&] { return fadedCover(pictures, size); }),
                m_veils.get({size.width(), size.height(), e}, [&] { return veil(size, e); })};
    }

private:
    KeptValues<qint32, QImage, maxTokens + 1> m_bars;
    KeptValues<std::pair<int, int>, QImage, 2> m_covers;
    KeptValues<std::tuple<int, int, quint8>, QImage, 8> m_veils;
};

LayerCache &keptLayers()
{
    static LayerCache cache;
    return cache;
}

GlyphPictures &keptGlyphs()
{
    static GlyphPictures glyphs;
    return glyphs;
}

} // namespace

QImage composeQuestionPicture(QSize size, const QuestionScene &scene)
{
    return layPicture(size, keptLayers().layers(size, scene.a, scene.e), keptGlyphs(), scene);
}

QImage composeQuestionPictureAfresh(QSize size, const QuestionScene &scene)
{
    const EmbeddedPictures pictures = decodeEmbeddedPictures();
    const Layers layers{barWithTokens(pictures, scene.a), fadedCover(pictures, size), veil(size, scene.e)};
    GlyphPictures glyphs;
    return layPicture(size, layers, glyphs, scene);
}

QRect QuestionPicturePainter::paint(QImage &picture, QSize size, const QuestionScene &scene)
{
    QuestionScene allButAnswer = scene;
    allButAnswer.answerText.clear();
    const bool sceneKept = m_allButAnswer.size() == size && m_size == size && m_allButAnswerScene == allButAnswer;
    if (!sceneKept) {
        layAllButAnswer(m_allButAnswer, size, keptLayers().layers(size, scene.a, scene.e), keptGlyphs(), scene);
        m_size = size;
        m_allButAnswerScene = std::move(allButAnswer);
    }
    // Anything else that changed the picture since it was painted here makes it start again from scratch.
    const bool pictureKept = sceneKept && !picture.isNull() && picture.cacheKey() == m_paintedKey;
    if (pictureKept && scene.answerText == m_answerText)
        return {};
    // Outside the last answer line the picture already is the picture without it.
    const QRect restored = pictureKept ? m_answerArea : QRect(QPoint(0, 0), size);
    if (picture.size() == size && picture.format() == m_allButAnswer.format())
        copyArea(m_allButAnswer, picture, restored);
    else
        picture = m_allButAnswer.copy();
    m_answerArea = writeAnswer(picture, keptGlyphs(), scene.answerText);
    m_answerText = scene.answerText;
    m_paintedKey = picture.cacheKey();
    return restored | m_answerArea;
}

QFont questionPictureFont(int pixelSize)
{
    QFont font(QStringLiteral("Ubuntu"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    // Whole-pixel advances, so that every glyph lands on the pixel grid and one picture of it serves anywhere.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

qint32 coverX(qint32 a, qint32 b)
{
    if (a > 5 && b > a - 5 && b <= 9)
        return tokenX[std::size_t(b)] - 498;
    return tokenX[std::size_t(a - b)] + 106;
}

void eraseAlpha(QImage &image, const QRect &rect, quint8 e)
{
    if (image.format() != QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32);
    const QRect area = rect & image.rect();
    const quint32 keep = 256u - e;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const quint32 alpha = quint32(qAlpha(line[x])) * keep / 256u;
            line[x] = alpha == 0 ? 0u : (line[x] & 0x00FFFFFFu) | (alpha << 24);
        }
    }
}
