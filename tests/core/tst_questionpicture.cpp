// The question picture on its own: the cover's place, the erase, each layer as it is laid, and the two lines.

#include "questionpicture.h"
#include "tables.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <cmath>

namespace {

// Each composed picture has this size unless a test passes another; tolerance is the largest gap
// per channel that near accepts.
const QSize pictureSize{911, 315};
constexpr int tolerance = 3;
// The veil's colour; its blue is 0, so over white the blue channel shows how far the veil lets
// white through.
const QRgb amber = qRgb(255, 192, 0);

// A colour mixed in floating point, so that the expectation does not share the painter's integer rounding.
struct Mix
{
    double red;
    double green;
    double blue;
};

Mix mixOf(QRgb colour)
{
    return {double(qRed(colour)), double(qGreen(colour)), double(qBlue(colour))};
}

// Straight-alpha source over, in doubles; for example, amber at alpha 186 over white gives green
// 192 * 0.729 + 255 * 0.271 ≈ 209.1 and blue ≈ 69.0.
Mix over(const Mix &below, QRgb colour, int alpha)
{
    const double share = alpha / 255.0;
    return {qRed(colour) * share + below.red * (1 - share), qGreen(colour) * share + below.green * (1 - share),
            qBlue(colour) * share + below.blue * (1 - share)};
}

bool near(QRgb actual, const Mix &expected)
{
    return std::abs(qRed(actual) - expected.red) <= tolerance && std::abs(qGreen(actual) - expected.green) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue) <= tolerance;
}

QString describe(QRgb actual, const Mix &expected)
{
    return QStringLiteral("got (%1, %2, %3), expected (%4, %5, %6)")
        .arg(qRed(actual))
        .arg(qGreen(actual))
        .arg(qBlue(actual))
        .arg(expected.red, 0, 'f', 1)
        .arg(expected.green, 0, 'f', 1)
        .arg(expected.blue, 0, 'f', 1);
}

// Builds a picture through the same entry point the game uses, at pictureSize unless a size is
// given.
QImage compose(const QuestionScene &q, QSize size = pictureSize)
{
    return composeQuestionPicture(size, q);
}

// The layers as the pictures give them, straight alpha, laid by hand: the model the picture is checked against.
class LayerModel
{
public:
    explicit LayerModel(const QuestionScene &q) : m_q(q)
    {
        // Scaled to 608 by 130 without keeping the aspect ratio, as the picture lays it, and
        // converted to ARGB32 so that pixel() gives straight alpha.
        m_cover = QImage(QStringLiteral(":/cache"))
                      .scaled(608, 130, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
    }

    // Builds a pixel from the bottom up: a white ground; then the bar at (110, 90), which replaces
    // the ground by its RGB alone; then one token per unit of a; then the cover at coverX and y
    // 94; and last the veil at (50, 50), whose 5-pixel frame is opaque.
    Mix at(int x, int y) const
    {
        Mix colour = mixOf(qRgb(255, 255, 255));
        const QPoint inBar(x - 110, y - 90);
        if (m_bar.rect().contains(inBar)) {
            colour = mixOf(m_bar.pixel(inBar));
            for (int i = 0; i < m_q.a; ++i) {
                const QPoint inToken = inBar - QPoint(tokenX[std::size_t(i)], 9);
                if (m_token.rect().contains(inToken))
                    colour = over(colour, m_token.pixel(inToken), qAlpha(m_token.pixel(inToken)));
            }
        }
        const QPoint inCover(x - coverX(m_q.a, m_q.b), y - 94);
        if (m_q.showCover && m_cover.rect().contains(inCover)) {
            const QRgb pixel = m_cover.pixel(inCover);
            // The cover's own alpha times 186/256, in integers: a fully opaque cover pixel gives
            // 255 * 186 / 256 = 185.
            colour = over(colour, pixel, qAlpha(pixel) * 186 / 256);
        }
        const QPoint inVeil(x - 50, y - 50);
        if (QRect(0, 0, 771, 200).contains(inVeil)) {
            const bool inside = QRect(5, 5, 761, 190).contains(inVeil);
            // Inside alpha is 255 * (256 - e) / 256, truncated: e 70 gives 185, e 88 gives 167, e
            // 120 gives 135, e 2 gives 253 and e 255 gives 0, the values veilKeepsItsFrame
            // expects.
            colour = over(colour, amber, inside ? 255 * (256 - m_q.e) / 256 : 255);
        }
        return colour;
    }

private:
    QuestionScene m_q;
    // The bar is read through pixel() and only its RGB is kept; the token is converted so that its
    // alpha can weigh each mix.
    QImage m_bar{QStringLiteral(":/bar0")};
    QImage m_token = QImage(QStringLiteral(":/jeton")).convertToFormat(QImage::Format_ARGB32);
    QImage m_cover;
};

// A text line as the picture must show it: its colour, where it lies, and its shadow's offset from it.
struct LineModel
{
    QString prefix;
    int pixelSize;
    QPoint lineCorner;
    QPoint shadowCorner;
    QRgb colour;
};

// The question line in a very dark green, the answer line in teal, each over a faint shadow 3 pixels to the right
// and 2 or 4 down.
const LineModel questionLineModel{QStringLiteral("Calcule  "), 36, {150, 1}, {153, 3}, qRgb(1, 19, 2)};
const LineModel answerLineModel{QStringLiteral("C'est  "), 65, {90, 155}, {93, 159}, qRgb(25, 142, 160)};
// Both lines share this shadow colour and alpha; the lines differ only by the offsets held in
// their corners.
const QRgb shadowColour = qRgb(5, 2, 0);
constexpr int shadowAlpha = 88;

// Where a line and its shadow may leave ink, from the given part of its text on; a little wider than the
// advance for the glyphs' overhang.
QRect lineBox(const LineModel &line, const QString &before, const QString &part)
{
    // The box starts at the advance of the text before the part and is as wide as the part's
    // advance; it is joined with its copy at the shadow offset and widened by 3 on every side.
    const QFontMetrics metrics(questionPictureFont(line.pixelSize));
    const int start = metrics.horizontalAdvance(before);
    const QRect box(line.lineCorner + QPoint(start, 0), QSize(metrics.horizontalAdvance(part), metrics.height()));
    return box.united(box.translated(line.shadowCorner - line.lineCorner)).adjusted(-3, -3, 3, 3);
}

QRect questionBox(const QString &before, const QString &part)
{
    return lineBox(questionLineModel, before, part);
}

QRect answerBox(const QString &before, const QString &part)
{
    return lineBox(answerLineModel, before, part);
}

// A sum from 0 to 765, used only to ask whether a pixel got darker.
int brightness(QRgb colour)
{
    return qRed(colour) + qGreen(colour) + qBlue(colour);
}

// The veil as the picture builds it: amber, its inside erased.
QImage erasedVeil(quint8 e)
{
    QImage veil(771, 200, QImage::Format_ARGB32);
    veil.fill(amber);
    // The corners are inclusive, so the erased rectangle is 761 by 190, the same as the inside
    // QRect(5, 5, 761, 190) in LayerModel and the x < 766 and y < 195 bounds in veilKeepsItsFrame.
    eraseAlpha(veil, QRect(QPoint(5, 5), QPoint(765, 194)), e);
    return veil;
}

// Where Qt's own text drawing, in the line's face and size at the line's place, leaves ink: 255 where a pixel is
// covered whole.
QImage inkOf(const LineModel &line, const QString &text)
{
    // An alpha-only image painted in black, so each pixel's alpha is the coverage of Qt's glyphs;
    // the baseline sits at the corner plus the ascent, so the corner marks the top of the line.
    QImage ink(pictureSize, QImage::Format_Alpha8);
    ink.fill(0);
    QFont font(QStringLiteral("Ubuntu"));
    font.setPixelSize(line.pixelSize);
    font.setBold(true);
    QPainter painter(&ink);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(line.lineCorner + QPoint(0, QFontMetrics(font).ascent()), line.prefix + text);
    return ink;
}

// True when the test holds for the pixel and its eight neighbours that lie in the image.
template <typename Test>
bool allAround(const QImage &image, QPoint at, Test test)
{
    // Neighbours outside the image are skipped, so an edge or corner pixel is judged on fewer than
    // nine pixels.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint near = at + QPoint(dx, dy);
            if (image.rect().contains(near) && !test(near))
                return false;
        }
    return true;
}

} // namespace

// Registers QuestionScene so it can serve as a QTest data column.
Q_DECLARE_METATYPE(QuestionScene)

class QuestionPictureTest : public QObject
{
    Q_OBJECT
private slots:
    void coverHidesExactlyTheSubtrahend_data();
    void coverHidesExactlyTheSubtrahend();
    void eraseLowersAlphaInsideTheRectangle_data();
    void eraseLowersAlphaInsideTheRectangle();
    void veilKeepsItsFrame_data();
    void veilKeepsItsFrame();
    void layersMixSourceOver_data();
    void layersMixSourceOver();
    void coverLiesUnveiledBesideTheVeil_data();
    void coverLiesUnveiledBesideTheVeil();
    void withoutCoverNoCoverIsDrawn();
    void beforeAnyQuestionTheBarIsEmpty();
    // Compares a picture with and without text, both with the same scene otherwise.
    void textLinesDarkenOnlyTheirBoxes();
    void longAnswerIsCutAtTheRightEdge();
    void keptLayersGiveTheSamePixels();
    // Next to the test above: like it, this one compares with pictures built afresh.
    void painterRedrawsOnlyWhatChanged();
    void samePictureWhateverWasDrawnBefore();
    // Last: Qt's own text drawing in the picture's face nudges the outlines that a picture built afresh is given,
    // so no comparison with one may come after it.
    void textLinesHaveTheirColoursAndShadow_data();
    void textLinesHaveTheirColoursAndShadow();
};

void QuestionPictureTest::coverHidesExactlyTheSubtrahend_data()
{
    QTest::addColumn<qint32>("a");
    QTest::addColumn<qint32>("b");
    QTest::addColumn<qint32>("expected");
    // Row a, columns b = 1..a; the negative ones and 48 hide the leftmost tokens.
    const std::array<std::array<qint32, 10>, 10> table{{
        {114},
        {172, 114},
        {229, 172, 114},
        {287, 229, 172, 114},
        {344, 287, 229, 172, 114},
        {422, -375, -317, -260, -182, -125},
        {479, 422, -317, -260, -182, -125, -67},
        {537, 479, 422, -260, -182, -125, -67, -9},
        {595, 537, 479, 422, -182, -125, -67, -9, 48},
        {652, 595, 537, 479, 422, -125, -67, -9, 48, 114},
    }};
    // Row a - 1, column b - 1; because b never exceeds a, the zeros that fill out each row are
    // never read, and the 55 cases plus 0-0 make 56 rows.
    for (qint32 a = 1; a <= 10; ++a)
        for (qint32 b = 1; b <= a; ++b)
            QTest::addRow("%d-%d", a, b) << a << b << table[std::size_t(a - 1)][std::size_t(b - 1)];
    QTest::newRow("no question yet") << 0 << 0 << 114;
}

void QuestionPictureTest::coverHidesExactlyTheSubtrahend()
{
    QFETCH(qint32, a);
    QFETCH(qint32, b);
    QFETCH(qint32, expected);
    QCOMPARE(coverX(a, b), expected);
}

void QuestionPictureTest::eraseLowersAlphaInsideTheRectangle_data()
{
    QTest::addColumn<QRgb>("pixel");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("e");
    QTest::addColumn<QRgb>("insideAfter");
    const QRect whole(0, 0, 6, 4);
    // The expected alphas follow alpha * (256 - e) / 256, truncated: 100 * 186 / 256 = 72 and 255
    // * 255 / 256 = 254; when the result is 0, as with 1 * 255 / 256, the colour is cleared too.
    QTest::newRow("alpha 100 by 70") << qRgba(10, 20, 30, 100) << whole << 70 << qRgba(10, 20, 30, 72);
    QTest::newRow("opaque by 1") << qRgba(10, 20, 30, 255) << whole << 1 << qRgba(10, 20, 30, 254);
    QTest::newRow("alpha 1 by 1 clears colour") << qRgba(10, 20, 30, 1) << whole << 1 << qRgba(0, 0, 0, 0);
    QTest::newRow("opaque by 255 clears colour") << qRgba(10, 20, 30, 255) << whole << 255 << qRgba(0, 0, 0, 0);
    QTest::newRow("by 0 keeps all") << qRgba(10, 20, 30, 77) << whole << 0 << qRgba(10, 20, 30, 77);
    // For each rectangle, pixels inside it take insideAfter and pixels outside keep the fill; a
    // rectangle is clipped to the 6 by 4 image, so these rows check both ends of the clip.
    QTest::newRow("part of the image") << qRgba(10, 20, 30, 255) << QRect(1, 1, 3, 2) << 70
                                       << qRgba(10, 20, 30, 185);
    QTest::newRow("clipped at the bottom right") << qRgba(10, 20, 30, 255) << QRect(4, 2, 10, 10) << 70
                                                 << qRgba(10, 20, 30, 185);
    QTest::newRow("clipped at the top left") << qRgba(10, 20, 30, 255) << QRect(-5, -5, 7, 6) << 70
                                             << qRgba(10, 20, 30, 185);
    // Column 6 is just past the image, so no pixel is inside and insideAfter is never used.
    QTest::newRow("wholly outside") << qRgba(10, 20, 30, 255) << QRect(6, 0, 3, 3) << 70 << qRgba(10, 20, 30, 185);
}

void QuestionPictureTest::eraseLowersAlphaInsideTheRectangle()
{
    QFETCH(QRgb, pixel);
    QFETCH(QRect, rect);
    QFETCH(int, e);
    QFETCH(QRgb, insideAfter);
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(pixel);
    eraseAlpha(image, rect, quint8(e));
    // The erase must not convert the image, or pixel() would read another layout.
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected = rect.contains(x, y) ? insideAfter : pixel;
            QVERIFY2(image.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("(%1, %2): %3 instead of %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(image.pixel(x, y), 8, 16)
                                    .arg(expected, 8, 16)));
        }
}

void QuestionPictureTest::veilKeepsItsFrame_data()
{
    QTest::addColumn<int>("e");
    QTest::addColumn<int>("insideAlpha");
    QTest::newRow("display mode 2") << 2 << 253;
    QTest::newRow("display modes 1 and 12") << 70 << 185;
    QTest::newRow("before any question") << 88 << 167;
    QTest::newRow("wrong answer") << 120 << 135;
    QTest::newRow("right answer") << 255 << 0;
}

// The veil alone, every pixel, then the same veil as the picture shows it over the white background, where the
// blue channel tells its alpha: amber has none, white all.
void QuestionPictureTest::veilKeepsItsFrame()
{
    QFETCH(int, e);
    QFETCH(int, insideAlpha);
    const QImage veil = erasedVeil(quint8(e));
    // The expected inside is amber's RGB under alpha insideAlpha, or a pixel that is zero
    // throughout when alpha reaches 0, as the erase clears the colour.
    const QRgb insideColour = insideAlpha == 0 ? 0u : (amber & 0xFFFFFFu) | (QRgb(insideAlpha) << 24);
    for (int y = 0; y < veil.height(); ++y)
        for (int x = 0; x < veil.width(); ++x) {
            const bool inside = x >= 5 && x < 766 && y >= 5 && y < 195;
            if (veil.pixel(x, y) != (inside ? insideColour : amber))
                QFAIL(qPrintable(QStringLiteral("veil pixel (%1, %2) is %3").arg(x).arg(y).arg(veil.pixel(x, y), 8, 16)));
        }

    // a and b of 0 pose no question; only e and the cover change between rows.
    const QImage picture = compose({{}, {}, 0, 0, quint8(e), true});
    // In picture coordinates the frame covers x 50 to 54 and 816 to 820 and y 50 to 54 and 245 to
    // 249, so 52 and 818 fall in it and 60 and 810 fall inside it.
    for (const int y : {55, 100, 244}) {
        QCOMPARE(picture.pixel(52, y), amber);
        QCOMPARE(picture.pixel(818, y), amber);
        // Over white, amber's blue becomes 255 - alpha, allowing one unit for rounding.
        QVERIFY(std::abs(qBlue(picture.pixel(60, y)) - (255 - insideAlpha)) <= 1);
        QVERIFY(std::abs(qBlue(picture.pixel(810, y)) - (255 - insideAlpha)) <= 1);
    }
    for (const int x : {52, 400, 818}) {
        QCOMPARE(picture.pixel(x, 52), amber);
        QCOMPARE(picture.pixel(x, 247), amber);
    }
}

void QuestionPictureTest::layersMixSourceOver_data()
{
    QTest::addColumn<QuestionScene>("question");
    QTest::newRow("before any question") << QuestionScene{{}, {}, 0, 0, 88, true};
    QTest::newRow("5-1 posed, cover right of the veil") << QuestionScene{{}, {}, 5, 1, 70, true};
    QTest::newRow("6-2 posed, cover left of the veil") << QuestionScene{{}, {}, 6, 2, 70, true};
    QTest::newRow("3-2 display mode 2") << QuestionScene{{}, {}, 3, 2, 2, true};
    QTest::newRow("7-3 wrong answer") << QuestionScene{{}, {}, 7, 3, 120, true};
    QTest::newRow("9-9 right answer, first rule") << QuestionScene{{}, {}, 9, 9, 255, true};
    QTest::newRow("10-10 right answer") << QuestionScene{{}, {}, 10, 10, 255, true};
    QTest::newRow("10-1 cover to the picture's edge") << QuestionScene{{}, {}, 10, 1, 255, true};
    QTest::newRow("8-3 display mode 12, no cover") << QuestionScene{{}, {}, 8, 3, 70, false};
}

// Every third pixel outside the two text lines matches the layers mixed by hand.
void QuestionPictureTest::layersMixSourceOver()
{
    QFETCH(QuestionScene, question);
    const QImage picture = compose(question);
    QCOMPARE(picture.size(), pictureSize);
    const LayerModel model(question);
    // Every row has empty texts, so only the prefixes are drawn, and these boxes cover just them.
    const QRect questionArea = questionBox({}, QStringLiteral("Calcule  "));
    const QRect answer = answerBox({}, QStringLiteral("C'est  "));
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) {
            if (questionArea.contains(x, y) || answer.contains(x, y))
                continue;
            const QRgb pixel = picture.pixel(x, y);
            // Every sampled pixel must be opaque, whatever the layers above the white ground.
            QCOMPARE(qAlpha(pixel), 255);
            if (!near(pixel, model.at(x, y)))
                QFAIL(qPrintable(QStringLiteral("(%1, %2): ").arg(x).arg(y) + describe(pixel, model.at(x, y))));
        }
}

void QuestionPictureTest::coverLiesUnveiledBesideTheVeil_data()
{
    QTest::addColumn<qint32>("a");
    QTest::addColumn<qint32>("b");
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("toX");
    // Cover left edges come from coverX: 5-1 starts at 344 and runs past 910, which clips it; 3-1
    // starts at 229 and ends at 836; 6-2 starts at -375; 9-9 starts at 48, leaving only 48 and 49
    // left of the veil at 50.
    QTest::newRow("5-1 right of the veil") << 5 << 1 << 821 << 910;
    QTest::newRow("3-1 right of the veil") << 3 << 1 << 821 << 836;
    QTest::newRow("6-2 left of the veil") << 6 << 2 << 0 << 49;
    QTest::newRow("9-9 left of the veil") << 9 << 9 << 48 << 49;
}

// Beside the veil and below the bar the cover lies straight on the white background, at 185/255.
void QuestionPictureTest::coverLiesUnveiledBesideTheVeil()
{
    QFETCH(qint32, a);
    QFETCH(qint32, b);
    QFETCH(int, fromX);
    QFETCH(int, toX);
    const QImage cover = QImage(QStringLiteral(":/cache")).scaled(608, 130, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Mix white = mixOf(qRgb(255, 255, 255));
    const int cx = coverX(a, b);
    const QImage picture = compose({{}, {}, a, b, 70, true});
    // 94 and 223 are the cover's first and last rows, since 94 + 130 - 1 = 223.
    for (const int y : {94, 200, 223}) {
        for (int x = fromX; x <= toX; ++x) {
            const Mix expected = over(white, cover.pixel(x - cx, y - 94), 185);
            QVERIFY2(near(picture.pixel(x, y), expected), qPrintable(describe(picture.pixel(x, y), expected)));
            QVERIFY(picture.pixel(x, y) != qRgb(255, 255, 255));
        }
        // The column just past a cover that ends short of both the picture's edge and the veil
        // must be plain white; for 3-1 that is x 837.
        if (toX < 910 && fromX > 50)
            QCOMPARE(picture.pixel(toX + 1, y), qRgb(255, 255, 255));
        // Likewise, the column just before a cover that starts inside the picture, left of the
        // veil, must be white; for 9-9 that is x 47.
        if (fromX > 0 && fromX < 50)
            QCOMPARE(picture.pixel(fromX - 1, y), qRgb(255, 255, 255));
    }
}

void QuestionPictureTest::withoutCoverNoCoverIsDrawn()
{
    // Both scenes are the same but for showCover, so any difference must lie in the cover's
    // rectangle, which starts at x 344.
    const QImage covered = compose({QStringLiteral("5 - 1"), {}, 5, 1, 70, true});
    const QImage uncovered = compose({QStringLiteral("5 - 1"), {}, 5, 1, 70, false});
    const QRect coverArea(coverX(5, 1), 94, 608, 130);
    int changed = 0;
    for (int y = 0; y < covered.height(); ++y)
        for (int x = 0; x < covered.width(); ++x) {
            if (!coverArea.contains(x, y))
                QCOMPARE(uncovered.pixel(x, y), covered.pixel(x, y));
            else if (uncovered.pixel(x, y) != covered.pixel(x, y))
                ++changed;
        }
    // More than half of the cover's 608 by 130 pixels must differ, which shows the cover was
    // really drawn in the covered picture.
    QVERIFY(changed > coverArea.width() * coverArea.height() / 2);
    // With no cover, the strip right of the veil at row 200 is bare white.
    for (int x = 821; x < 911; ++x)
        QCOMPARE(uncovered.pixel(x, 200), qRgb(255, 255, 255));
}

// No token on any place, and the cover from x 114 on.
void QuestionPictureTest::beforeAnyQuestionTheBarIsEmpty()
{
    const QImage picture = compose({{}, {}, 0, 0, 88, true});
    // With a = 10, every token place is filled, so it serves to check that each place is empty
    // before any question.
    const QImage withTokens = compose({{}, {}, 10, 10, 88, true});
    const LayerModel model({{}, {}, 0, 0, 88, true});
    for (std::size_t i = 0; i < tokenX.size(); ++i) {
        // A token's top-left corner lies at 110 + tokenX[i] in x and 90 + 9 in y; 26 pixels
        // further in each direction lands near its centre.
        const QPoint centre(110 + tokenX[i] + 26, 99 + 26);
        QVERIFY(picture.pixel(centre) != withTokens.pixel(centre));
        QVERIFY(near(picture.pixel(centre), model.at(centre.x(), centre.y())));
    }
    const LayerModel uncovered({{}, {}, 0, 0, 88, false});
    // The cover starts at x 114: at 113 the picture matches the model without a cover, and at 114
    // it no longer does but matches the model with one.
    for (const int y : {94, 120, 150}) {
        QVERIFY(near(picture.pixel(113, y), uncovered.at(113, y)));
        QVERIFY(!near(picture.pixel(114, y), uncovered.at(114, y)));
        QVERIFY(near(picture.pixel(114, y), model.at(114, y)));
    }
}

void QuestionPictureTest::textLinesDarkenOnlyTheirBoxes()
{
    const QString questionText = QStringLiteral("10 - 3");
    const QString answerText = QStringLiteral("7");
    const QImage blank = compose({{}, {}, 10, 3, 120, true});
    const QImage written = compose({questionText, answerText, 10, 3, 120, true});
    // The boxes start after the prefixes, because both pictures draw the same prefixes and only
    // the text after them differs.
    const QRect questionPart = questionBox(QStringLiteral("Calcule  "), questionText);
    const QRect answerPart = answerBox(QStringLiteral("C'est  "), answerText);
    int inQuestion = 0;
    int inAnswer = 0;
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x) {
            const QRgb before = blank.pixel(x, y);
            const QRgb after = written.pixel(x, y);
            if (before == after)
                continue;
            QVERIFY2(questionPart.contains(x, y) || answerPart.contains(x, y),
                     qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
            // The faintest edge pixels may trade a unit between channels.
            QVERIFY(brightness(after) <= brightness(before));
            if (brightness(after) < brightness(before))
                ++(questionPart.contains(x, y) ? inQuestion : inAnswer);
        }
    // More than 100 darker pixels in each box shows both lines were really drawn.
    QVERIFY(inQuestion > 100);
    QVERIFY(inAnswer > 100);
}

void QuestionPictureTest::longAnswerIsCutAtTheRightEdge()
{
    // 300 eights are far wider than the picture.
    const QString answerText(300, QLatin1Char('8'));
    const QImage blank = compose({QStringLiteral("3 - 1"), {}, 3, 1, 255, true});
    const QImage written = compose({QStringLiteral("3 - 1"), answerText, 3, 1, 255, true});
    QCOMPARE(written.size(), pictureSize);
    const QRect answerRows = answerBox({}, QStringLiteral("C'est  "));
    bool reachesTheEdge = false;
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x) {
            if (blank.pixel(x, y) == written.pixel(x, y))
                continue;
            // Every change stays within the rows of the answer line, so the text is neither
            // wrapped onto other rows nor moved elsewhere.
            QVERIFY2(y >= answerRows.top() && y <= answerRows.bottom(),
                     qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
            // Some change must touch the last column, so the text runs to the right edge and is
            // cut there rather than stopping short.
            reachesTheEdge = reachesTheEdge || x == blank.width() - 1;
        }
    QVERIFY(reachesTheEdge);
}

// Calls in the order a game makes them, sizes and values changing, each against a picture built afresh.
void QuestionPictureTest::keptLayersGiveTheSamePixels()
{
    // Each step changes one thing from the step before: the question, the answer, e, showCover or
    // the size, down to 120 by 100, which is smaller than the layers' own positions.
    const std::vector<std::pair<QSize, QuestionScene>> calls{
        {pictureSize, {{}, {}, 0, 0, 88, true}},
        {pictureSize, {QStringLiteral("6 - 2"), {}, 6, 2, 70, true}},
        {pictureSize, {QStringLiteral("6 - 2"), QStringLiteral("4"), 6, 2, 70, true}},
        {pictureSize, {QStringLiteral("6 - 2"), QStringLiteral("4"), 6, 2, 255, true}},
        {pictureSize, {QStringLiteral("7 - 5"), {}, 7, 5, 2, true}},
        {pictureSize, {QStringLiteral("7 - 5"), QStringLiteral("3"), 7, 5, 120, true}},
        {pictureSize, {QStringLiteral("8 - 3"), {}, 8, 3, 70, false}},
        {QSize(500, 200), {QStringLiteral("8 - 3"), QStringLiteral("5"), 8, 3, 70, false}},
        {QSize(500, 200), {QStringLiteral("8 - 3"), QStringLiteral("5"), 8, 3, 70, true}},
        {pictureSize, {QStringLiteral("8 - 3"), QStringLiteral("5"), 8, 3, 70, true}},
        {QSize(120, 100), {QStringLiteral("8 - 3"), QStringLiteral("5"), 8, 3, 70, true}},
    };
    for (const auto &[size, q] : calls) {
        // The two builds are compared bit for bit, not within a tolerance.
        const QImage kept = composeQuestionPicture(size, q);
        const QImage afresh = composeQuestionPictureAfresh(size, q);
        QCOMPARE(kept.size(), size);
        QVERIFY2(kept == afresh, qPrintable(QStringLiteral("%1 - %2, e %3").arg(q.a).arg(q.b).arg(q.e)));
    }
}

// The text of one call must not depend on the glyphs rendered before it, by other pictures or by the window's
// labels in the same face at their own sizes.
void QuestionPictureTest::samePictureWhateverWasDrawnBefore()
{
    const QuestionScene posed{QStringLiteral("10 - 3"), QStringLiteral("7"), 10, 3, 120, true};
    const QImage first = compose(posed);
    // A label is drawn in bold Ubuntu at 19 points and at a fractional x, so Qt renders the same
    // face at another size and another subpixel place.
    QImage label(400, 40, QImage::Format_ARGB32_Premultiplied);
    QFont labelFont(QStringLiteral("Ubuntu"), 19);
    labelFont.setBold(true);
    for (const QString &text : {QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("nopqrstuvwxyz"),
                                QStringLiteral("NOPQRSTUVWXYZ"), QStringLiteral("abcdefghijklm")}) {
        // A picture with other text and no cover is composed between the two builds of posed, and
        // its result is discarded.
        compose({text, {}, 6, 4, 70, false});
        QVERIFY2(compose(posed) == first, qPrintable(text));
        QPainter painter(&label);
        painter.setFont(labelFont);
        painter.drawText(QPointF(3.3, 30), text + QStringLiteral(" 0123456789'"));
        painter.end();
        QVERIFY2(compose(posed) == first, qPrintable(text));
    }
}

void QuestionPictureTest::textLinesHaveTheirColoursAndShadow_data()
{
    QTest::addColumn<QuestionScene>("question");
    QTest::newRow("before any question") << QuestionScene{{}, {}, 0, 0, 88, true};
    QTest::newRow("10-3 answered wrong, over the cover")
        << QuestionScene{QStringLiteral("10 - 3"), QStringLiteral("4"), 10, 3, 120, true};
    QTest::newRow("6-2 posed in display mode 2")
        << QuestionScene{QStringLiteral("6 - 2"), QStringLiteral("48"), 6, 2, 2, true};
    QTest::newRow("9-9 answered right")
        << QuestionScene{QStringLiteral("9 - 9"), QStringLiteral("0"), 9, 9, 255, true};
}

// A game's calls in order, each against a picture built afresh; what lies outside the part a call reports as
// changed must be what the call before left.
void QuestionPictureTest::painterRedrawsOnlyWhatChanged()
{
    // Whole means the reported rectangle equals the whole picture; AnswerLine means a non-empty
    // rectangle lying between y 100 and 250; Nothing means an empty rectangle.
    enum class Part { Whole, AnswerLine, Nothing };
    struct Call
    {
        const char *what;
        QSize size;
        QuestionScene q;
        Part changed;
    };
    const QString posed = QStringLiteral("9 - 4");
    const std::vector<Call> calls{
        {"first call", pictureSize, {{}, {}, 0, 0, 88, true}, Part::Whole},
        {"question posed", pictureSize, {posed, {}, 9, 4, 70, true}, Part::Whole},
        {"first digit", pictureSize, {posed, QStringLiteral("5"), 9, 4, 70, true}, Part::AnswerLine},
        {"same again", pictureSize, {posed, QStringLiteral("5"), 9, 4, 70, true}, Part::Nothing},
        {"second digit", pictureSize, {posed, QStringLiteral("51"), 9, 4, 70, true}, Part::AnswerLine},
        {"full stop", pictureSize, {posed, QStringLiteral("51."), 9, 4, 70, true}, Part::AnswerLine},
        {"erased", pictureSize, {posed, {}, 9, 4, 70, true}, Part::AnswerLine},
        {"answer past the edge", pictureSize, {posed, QString(40, QLatin1Char('8')), 9, 4, 70, true}, Part::AnswerLine},
        {"short again", pictureSize, {posed, QStringLiteral("5"), 9, 4, 70, true}, Part::AnswerLine},
        {"right check", pictureSize, {posed, QStringLiteral("5"), 9, 4, 255, true}, Part::Whole},
        {"typed in the pause", pictureSize, {posed, QStringLiteral("57"), 9, 4, 255, true}, Part::AnswerLine},
        {"new question without cover", pictureSize, {QStringLiteral("7 - 5"), {}, 7, 5, 70, false}, Part::Whole},
        {"cover after a check", pictureSize, {QStringLiteral("7 - 5"), {}, 7, 5, 70, true}, Part::Whole},
        {"other size", QSize(500, 200), {QStringLiteral("7 - 5"), QStringLiteral("2"), 7, 5, 120, true}, Part::Whole},
        {"back to size", pictureSize, {QStringLiteral("7 - 5"), QStringLiteral("2"), 7, 5, 120, true}, Part::Whole},
    };
    // One painter serves every call, and the picture starts null, so the first call must create it
    // at its size.
    QuestionPicturePainter painter;
    QImage picture;
    for (const Call &call : calls) {
        const QImage before = picture.copy();
        const QuestionScene &q = call.q;
        const QRect changed = painter.paint(picture, call.size, q);
        QVERIFY2(picture == composeQuestionPictureAfresh(call.size, q), call.what);
        switch (call.changed) {
        case Part::Whole:
            QVERIFY2(changed == picture.rect(), call.what);
            break;
        case Part::AnswerLine:
            // Top and bottom are checked, not left and right, so the rectangle may span the whole
            // width of the answer line.
            QVERIFY2(!changed.isEmpty() && changed.top() > 100 && changed.bottom() < 250, call.what);
            break;
        case Part::Nothing:
            QVERIFY2(changed.isEmpty(), call.what);
            break;
        }
        // After a size change, the pictures before and after have no pixels in common to compare.
        if (before.size() != picture.size())
            continue;
        QImage outside = picture.copy();
        // Copying the old pixels back into the reported rectangle must restore the old picture
        // exactly; this holds only if every pixel outside the rectangle is untouched.
        QPainter(&outside).drawImage(changed.topLeft(), before, changed);
        QVERIFY2(outside == before, call.what);
    }
}

// Where Qt's own drawing of the line's text covers a pixel and its neighbours whole, the picture shows the line's
// colour (two ways of laying glyphs may part at a corner or two). The shadow is the same ink laid first at its
// offset: where it lies whole and the line leaves the pixel and its neighbours alone, it darkens the layers
// beneath at 88/255.
void QuestionPictureTest::textLinesHaveTheirColoursAndShadow()
{
    QFETCH(QuestionScene, question);
    const QImage picture = compose(question);
    const LayerModel layers(question);
    for (const auto &[line, text] : {std::pair{questionLineModel, question.questionText},
                                    std::pair{answerLineModel, question.answerText}}) {
        const QImage ink = inkOf(line, text);
        // The box covers the prefix and the text, with their shadow, clipped to the picture, since
        // a long answer can pass the edge.
        const QRect box = lineBox(line, {}, line.prefix + text) & picture.rect();
        const QPoint offset = line.shadowCorner - line.lineCorner;
        const auto filled = [&](QPoint at) {
            return picture.rect().contains(at) && near(picture.pixel(at), mixOf(line.colour));
        };
        int inked = 0;
        int inkedNotFilled = 0;
        int shadowAlone = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QPoint at(x, y);
                // A pixel counts as inked only if Qt's own ink covers it and every neighbour
                // fully, so edge pixels, where the two renderings may differ, are left out.
                if (allAround(ink, at, [&](QPoint p) { return qAlpha(ink.pixel(p)) == 255; })) {
                    ++inked;
                    inkedNotFilled += filled(at) ? 0 : 1;
                }
                // A shadow pixel is checked only where Qt leaves no ink, no neighbouring pixel
                // shows the line's colour, and the pixel one shadow offset up and to the left
                // shows that colour; this picks out the shadow where it shows alone.
                const bool lineAway = qAlpha(ink.pixel(at)) == 0 && allAround(picture, at, [&](QPoint p) {
                    return !filled(p);
                });
                if (!lineAway || !filled(at - offset))
                    continue;
                ++shadowAlone;
                const Mix expected = over(layers.at(x, y), shadowColour, shadowAlpha);
                QVERIFY2(near(picture.pixel(at), expected),
                         qPrintable(QStringLiteral("shadow at (%1, %2): ").arg(x).arg(y) +
                                    describe(picture.pixel(at), expected)));
            }
        // At least 400 inked pixels, and at most one in a hundred of them off colour; for example,
        // 500 inked pixels allow 5 misses.
        QVERIFY2(inked >= 400 && inkedNotFilled * 100 <= inked,
                 qPrintable(QStringLiteral("%1 of %2 pixels of \"%3\" not in its colour")
                                .arg(inkedNotFilled)
                                .arg(inked)
                                .arg(line.prefix + text)));
        // At least 200 lone shadow pixels, so that a line drawn without its shadow cannot pass by
        // checking nothing.
        QVERIFY2(shadowAlone >= 200, qPrintable(QStringLiteral("%1 pixels of shadow alone").arg(shadowAlone)));
    }
}

// The two lines are text, and Qt's fonts need a QGuiApplication: this program links no widget but starts one.
QTEST_MAIN(QuestionPictureTest)
#include "tst_questionpicture.moc"
