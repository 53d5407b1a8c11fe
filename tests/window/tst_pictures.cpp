// The seven pictures the program carries, as Qt decodes them, and where the window shows them.

#include "tables.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QIcon>
#include <QImageReader>
#include <QTest>

namespace {

// True when no pixel has an alpha below 255. Converting to ARGB32 first gives every source format
// a readable alpha: a format without one converts with alpha 255 throughout, so it passes. An
// image with no pixels also yields true, since the loops never run.
bool everyPixelOpaque(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255)
                return false;
    return true;
}

// Mean red, green and blue over every pixel, with alpha ignored and each channel truncated by
// integer division.
QColor averageColour(const QImage &image)
{
    // The sums are 64-bit. For the 608 × 70 cover, 42,560 pixels of at most 255 give at most
    // 10,852,800 per channel.
    qint64 red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel);
            green += qGreen(pixel);
            blue += qBlue(pixel);
        }
    // The image must have at least one pixel, since count divides.
    const qint64 count = qint64(image.width()) * image.height();
    return QColor(int(red / count), int(green / count), int(blue / count));
}

} // namespace

class PicturesTest : public QObject
{
    Q_OBJECT

private slots:
    // One row per picture: the resource, the format the reader must detect, the decoded size, and
    // whether the decoded image has an alpha channel. A true alpha only says the format carries
    // one. The opaque test checks separately that the pixel values are all fully opaque.
    void decoded_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("bar, 24-bit BMP") << QStringLiteral(":/bar0") << QByteArray("bmp") << QSize(608, 70) << false;
        QTest::newRow("token, 32-bit BMP with alpha")
            << QStringLiteral(":/jeton") << QByteArray("bmp") << QSize(53, 53) << true;
        QTest::newRow("cover, 32-bit BMP") << QStringLiteral(":/cache") << QByteArray("bmp") << QSize(608, 70)
                                           << true;
        QTest::newRow("start picture, RGBA PNG")
            << QStringLiteral(":/commencer") << QByteArray("png") << QSize(240, 128) << true;
        QTest::newRow("logo, 24-bit BMP") << QStringLiteral(":/logo") << QByteArray("bmp") << QSize(126, 126) << false;
        QTest::newRow("placeholder, RGB PNG")
            << QStringLiteral(":/placeholder") << QByteArray("png") << QSize(46, 46) << false;
        QTest::newRow("application icon, ICO")
            << QStringLiteral(":/MAINICON") << QByteArray("ico") << QSize(99, 99) << true;
    }

    void decoded()
    {
        QFETCH(QString, resource);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(bool, alpha);
        // The resource names have no suffix, so the format compared is the one QImageReader
        // detects from the data itself.
        QImageReader reader(resource);
        QCOMPARE(reader.format(), format);
        const QImage image = reader.read();
        // On a failed read, the reader's own error string becomes the failure message.
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        QCOMPARE(image.hasAlphaChannel(), alpha);
    }

    // Only the token lets anything show through; the other pictures cover all they are drawn over.
    void opaque_data()
    {
        QTest::addColumn<QString>("resource");
        for (const char *name : {":/bar0", ":/cache", ":/commencer", ":/logo", ":/placeholder", ":/MAINICON"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void opaque()
    {
        QFETCH(QString, resource);
        QVERIFY(everyPixelOpaque(QImage(resource)));
    }

    void iconHoldsOneImage()
    {
        QImageReader reader(QStringLiteral(":/MAINICON"));
        // The icon must hold exactly one image: once that image is read, jumping to a next one has
        // to fail.
        QCOMPARE(reader.imageCount(), 1);
        QVERIFY(!reader.read().isNull());
        QVERIFY(!reader.jumpToNextImage());
    }

    void tokenIsADiscWithASoftEdge()
    {
        // The image is converted to ARGB32 so qAlpha reads real alpha. The corners of the 53 × 53
        // token run from (0, 0) to (52, 52), and (26, 26) is its centre.
        const QImage token = QImage(QStringLiteral(":/jeton")).convertToFormat(QImage::Format_ARGB32);
        for (const QPoint corner : {QPoint(0, 0), QPoint(52, 0), QPoint(0, 52), QPoint(52, 52)})
            QCOMPARE(qAlpha(token.pixel(corner)), 0);
        QCOMPARE(qAlpha(token.pixel(26, 26)), 255);
        QVERIFY(colourDistance(token.pixelColor(26, 26), QColor(12, 12, 112)) <= 24);
        // Along a line from the middle outwards, the edge passes through partly transparent pixels.
        bool partly = false;
        // Walks the middle row from the centre to the right edge; one pixel with alpha strictly
        // between 0 and 255 is enough.
        for (int x = 26; x < 53; ++x)
            partly = partly || (qAlpha(token.pixel(x, 26)) > 0 && qAlpha(token.pixel(x, 26)) < 255);
        QVERIFY(partly);
    }

    // A few pixels that show what each picture is.
    void content_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("tolerance");
        // One row per entry of tokenX. Each point lies 25 pixels right of that entry and 26 below
        // tokenTop, where the bar must show exactly the token colour.
        for (std::size_t place = 0; place < tokenX.size(); ++place)
            QTest::newRow(qPrintable(QStringLiteral("bar, token place %1").arg(place + 1)))
                << QStringLiteral(":/bar0") << QPoint(tokenX[place] + 25, tokenTop + 26) << QColor(255, 204, 153)
                << 0;
        QTest::newRow("bar, divider") << QStringLiteral(":/bar0") << QPoint(303, 35) << QColor(128, 0, 0) << 0;
        QTest::newRow("bar, first half's fill")
            << QStringLiteral(":/bar0") << QPoint(150, 5) << QColor(255, 229, 203) << 0;
        // A tolerance of 0 asks for the exact colour; only the start picture's frame allows 40.
        QTest::newRow("start picture, frame") << QStringLiteral(":/commencer") << QPoint(2, 64) << QColor(0, 100, 0)
                                              << 40;
        QTest::newRow("logo, corner on the selection panel's colour")
            << QStringLiteral(":/logo") << QPoint(0, 0) << QColor(221, 221, 255) << 0;
        QTest::newRow("placeholder, white") << QStringLiteral(":/placeholder") << QPoint(23, 23) << QColor(Qt::white)
                                            << 0;
        QTest::newRow("icon, white lower-left corner")
            << QStringLiteral(":/MAINICON") << QPoint(1, 97) << QColor(Qt::white) << 0;
    }

    void content()
    {
        QFETCH(QString, resource);
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        QFETCH(int, tolerance);
        // The decoded picture is read as it is, and the failure message gives the colour seen as
        // #rrggbb.
        const QColor seen = QImage(resource).pixelColor(point);
        QVERIFY2(colourDistance(seen, colour) <= tolerance, qPrintable(seen.name()));
    }

    void coverIsVioletOnAverage()
    {
        // The cover is checked only on average, within 20 of a violet, over all of its pixels.
        const QColor average = averageColour(QImage(QStringLiteral(":/cache")));
        QVERIFY2(colourDistance(average, QColor(144, 113, 163)) <= 20, qPrintable(average.name()));
    }

    void placeholderIsPlainWhite()
    {
        // Both sides are RGB32 so the comparison sees pixel values only, whatever format the PNG
        // decodes to.
        const QImage placeholder = QImage(QStringLiteral(":/placeholder")).convertToFormat(QImage::Format_RGB32);
        QImage white(placeholder.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(placeholder, white);
    }

    void windowIcon()
    {
        // dir is declared first, so the window is created inside the temporary directory and
        // destroyed before it.
        TemporaryWorkDir dir;
        const auto window = createWindow();
        const QIcon icon = window->windowIcon();
        QVERIFY(!icon.isNull());
        // The icon must offer the resource's 99 × 99 size, and its pixmap at that size must match
        // the resource pixel for pixel in ARGB32.
        QVERIFY(icon.availableSizes().contains(QSize(99, 99)));
        QCOMPARE(icon.pixmap(QSize(99, 99)).toImage().convertToFormat(QImage::Format_ARGB32),
                 QImage(QStringLiteral(":/MAINICON")).convertToFormat(QImage::Format_ARGB32));
    }

    // The pictures of the window's own controls are drawn unscaled from the top left corner.
    void shownUnscaled_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("resource");
        QTest::newRow("start picture") << QStringLiteral("Commencer") << QStringLiteral(":/commencer");
        QTest::newRow("logo") << QStringLiteral("Image5") << QStringLiteral(":/logo");
        QTest::newRow("placeholder") << QStringLiteral("Image1") << QStringLiteral(":/placeholder");
    }

    void shownUnscaled()
    {
        QFETCH(QString, name);
        QFETCH(QString, resource);
        TemporaryWorkDir dir;
        const auto window = createWindow();
        auto *control = window->findChild<QLabel *>(name);
        QVERIFY(control);
        // Scaled contents would stretch the picture to the label's size, so the label must not
        // scale.
        QVERIFY(!control->hasScaledContents());
        const QImage picture = QImage(resource).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(control->pixmap().toImage().convertToFormat(QImage::Format_RGB32), picture);
        // grab() renders the label as shown. Only the top left rectangle of the picture's size is
        // compared, so a label larger than its picture still passes.
        const QImage shown = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(QRect(QPoint(0, 0), picture.size())), picture);
    }
};

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
