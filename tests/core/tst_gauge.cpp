// The gauge on its own: the bar for the ticks elapsed, the frame, and the points written over them.

#include "gauge.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

namespace {

const QSize gaugeSize{311, 87};
const QRgb magenta = qRgb(170, 16, 170);
const QRgb green = qRgb(0, 128, 0);
const QRgb lime = qRgb(0, 255, 0);
const QRgb red = qRgb(255, 0, 0);

QImage progress(qint32 ticks)
{
    return gaugePicture(gaugeSize, ticks);
}

QImage score(qint32 points, qint32 ticks)
{
    return scorePicture(gaugeSize, points, ticks);
}

// What row y of column x (away from the ends of the bar) should show for a bar whose top is barTop.
QRgb expectedAt(int x, int y, int barTop)
{
    const int low = std::min(barTop, 85);
    const int high = std::max(barTop, 85);
    if (x >= 2 && x < 309 && y >= low && y < high)
        return y == low || y == high - 1 || x == 2 || x == 308 ? red : lime;
    const bool onFrame = x < 3 || x >= 308 || y < 3 || y >= 84;
    return onFrame ? green : magenta;
}

QString colourName(QRgb colour)
{
    return QString::number(colour & 0xFFFFFF, 16);
}

// The box around the pixels where two gauges differ: where the digits left ink.
QRect differingBox(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

QFont digitsFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(64);
    font.setBold(true);
    return font;
}

} // namespace

class GaugeTest : public QObject
{
    Q_OBJECT
private slots:
    void barTopClimbsWithTheTicks_data();
    void barTopClimbsWithTheTicks();
    void frameAndBarLieOnTheirRows_data();
    void frameAndBarLieOnTheirRows();
    void fiveTicksDrawNoBar();
    void firstTicksDrawTheThinBandAtTheBottom_data();
    void firstTicksDrawTheThinBandAtTheBottom();
    void progressCoversWhatWasThere();
    void newScoreWipesTheOldOne();
    void barFollowsTheTicksNotThePoints();
    void numbersAreCentredByTheirOwnWidth_data();
    void numbersAreCentredByTheirOwnWidth();
    void numberStandsAtItsCorner_data();
    void numberStandsAtItsCorner();
};

void GaugeTest::barTopClimbsWithTheTicks_data()
{
    QTest::addColumn<qint32>("ticks");
    QTest::addColumn<qint32>("top");
    const std::pair<qint32, qint32> rows[] = {{0, 89},  {1, 89},  {2, 88},  {5, 85},  {6, 84},  {10, 81},
                                              {25, 68}, {50, 46}, {75, 24}, {99, 3},  {100, 2}};
    for (const auto &[ticks, top] : rows)
        QTest::addRow("%d ticks", ticks) << ticks << top;
}

void GaugeTest::barTopClimbsWithTheTicks()
{
    QFETCH(qint32, ticks);
    QFETCH(qint32, top);
    QCOMPARE(gaugeBarTop(87, ticks), top);
}

void GaugeTest::frameAndBarLieOnTheirRows_data()
{
    QTest::addColumn<qint32>("ticks");
    for (const qint32 ticks : {0, 1, 2, 4, 5, 6, 10, 25, 50, 75, 99, 100})
        QTest::addRow("%d ticks", ticks) << ticks;
}

// Every pixel of the gauge, against frame and bar laid by hand.
void GaugeTest::frameAndBarLieOnTheirRows()
{
    QFETCH(qint32, ticks);
    const QImage gauge = progress(ticks);
    const int top = gaugeBarTop(87, ticks);
    for (int y = 0; y < gauge.height(); ++y)
        for (int x = 0; x < gauge.width(); ++x) {
            const QRgb actual = gauge.pixel(x, y);
            const QRgb expected = expectedAt(x, y, top);
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(colourName(actual), colourName(expected))));
        }
}

void GaugeTest::fiveTicksDrawNoBar()
{
    const QImage gauge = progress(5);
    for (int y = 0; y < gauge.height(); ++y)
        for (int x = 0; x < gauge.width(); ++x)
            QVERIFY(gauge.pixel(x, y) == green || gauge.pixel(x, y) == magenta);
    QCOMPARE(gauge.pixel(150, 84), green);
    QCOMPARE(gauge.pixel(150, 83), magenta);
}

void GaugeTest::firstTicksDrawTheThinBandAtTheBottom_data()
{
    QTest::addColumn<qint32>("ticks");
    QTest::newRow("0 ticks") << 0;
    QTest::newRow("1 tick") << 1;
}

// The band runs from y 85 down past the lower edge: its top outline on row 85, lime on row 86.
void GaugeTest::firstTicksDrawTheThinBandAtTheBottom()
{
    QFETCH(qint32, ticks);
    const QImage gauge = progress(ticks);
    for (const int x : {3, 150, 307}) {
        QCOMPARE(gauge.pixel(x, 84), green);
        QCOMPARE(gauge.pixel(x, 85), red);
        QCOMPARE(gauge.pixel(x, 86), lime);
    }
    QCOMPARE(gauge.pixel(2, 86), red);
    QCOMPARE(gauge.pixel(308, 86), red);
    QCOMPARE(gauge.pixel(1, 86), green);
    QCOMPARE(gauge.pixel(309, 86), green);
}

// A full bar painted first is covered by the next, smaller one.
void GaugeTest::progressCoversWhatWasThere()
{
    QImage canvas = gaugeCanvas(gaugeSize);
    canvas.fill(Qt::blue);
    paintGaugeProgress(canvas, 100);
    paintGaugeProgress(canvas, 50);
    QCOMPARE(canvas, progress(50));
    QCOMPARE(canvas.pixel(150, 45), magenta);
    QCOMPARE(canvas.pixel(150, 46), red);
    QCOMPARE(canvas.pixel(150, 47), lime);
    QCOMPARE(canvas.pixel(150, 84), red);
}

void GaugeTest::newScoreWipesTheOldOne()
{
    QImage canvas = gaugeCanvas(gaugeSize);
    paintScore(canvas, 7, 30);
    QVERIFY(canvas != progress(30));
    paintScore(canvas, 12, 30);
    QCOMPARE(canvas, score(12, 30));
}

void GaugeTest::barFollowsTheTicksNotThePoints()
{
    const QImage gauge = score(3, 40);
    const QImage ticks = progress(40);
    const QRect ink = differingBox(gauge, ticks);
    QVERIFY(!ink.isEmpty());
    QVERIFY(differingBox(gauge, progress(3)).height() > ink.height());
    for (int y = 0; y < gauge.height(); ++y) {
        QCOMPARE(gauge.pixel(20, y), ticks.pixel(20, y));
        QCOMPARE(gauge.pixel(290, y), ticks.pixel(290, y));
    }
}

void GaugeTest::numbersAreCentredByTheirOwnWidth_data()
{
    QTest::addColumn<qint32>("points");
    QTest::newRow("one digit") << 9;
    QTest::newRow("two digits") << 10;
    QTest::newRow("zero") << 0;
    QTest::newRow("three digits") << 100;
}

// The digits' ink lies within the text box centred on the gauge, black where it is solid.
void GaugeTest::numbersAreCentredByTheirOwnWidth()
{
    QFETCH(qint32, points);
    const QImage gauge = score(points, 60);
    const QRect ink = differingBox(gauge, progress(60));
    const QFontMetrics metrics(digitsFont());
    const QString text = QString::number(points);
    const QRect box((311 - metrics.horizontalAdvance(text)) / 2, (87 - metrics.height()) / 2,
                    metrics.horizontalAdvance(text), metrics.height());
    QVERIFY2(box.adjusted(-2, 0, 2, 0).contains(ink),
             qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    QVERIFY(ink.width() > box.width() / 2);
    // Digits of a 64-pixel face stand about 47 pixels tall; 48 pixels would give about 35.
    QVERIFY2(ink.height() >= 44 && ink.height() <= 50, qPrintable(QString::number(ink.height())));
    QVERIFY(std::abs(ink.center().x() - 155) <= 4);
    bool solid = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            solid = solid || gauge.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY(solid);
    if (points == 10)
        QVERIFY(ink.left() < differingBox(score(9, 60), progress(60)).left());
}

void GaugeTest::numberStandsAtItsCorner_data()
{
    QTest::addColumn<qint32>("points");
    QTest::addColumn<qint32>("ticks");
    QTest::newRow("0 at the start") << 0 << 0;
    QTest::newRow("one digit over the bar") << 7 << 60;
    QTest::newRow("two digits, full bar") << 23 << 100;
    QTest::newRow("three digits") << 100 << 40;
}

// Pixel for pixel, the text written by its top-left corner at ((W - TW) div 2, (H - TH) div 2) over the bar.
void GaugeTest::numberStandsAtItsCorner()
{
    QFETCH(qint32, points);
    QFETCH(qint32, ticks);
    QImage expected = progress(ticks);
    const QString text = QString::number(points);
    {
        QPainter painter(&expected);
        painter.setFont(digitsFont());
        painter.setPen(Qt::black);
        const QFontMetrics metrics(digitsFont(), &expected);
        const QSize size(metrics.horizontalAdvance(text), metrics.height());
        const QPoint corner((311 - size.width()) / 2, (87 - size.height()) / 2);
        painter.drawText(QRect(corner, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
    const QImage actual = score(points, ticks);
    QVERIFY2(actual == expected, qPrintable(QStringLiteral("the ink of %1 lies at %2, %3, not %4, %5")
                                                .arg(text)
                                                .arg(differingBox(actual, progress(ticks)).x())
                                                .arg(differingBox(actual, progress(ticks)).y())
                                                .arg(differingBox(expected, progress(ticks)).x())
                                                .arg(differingBox(expected, progress(ticks)).y())));
}

// The points are text, and Qt's fonts need a QGuiApplication: this program links no widget but starts one.
QTEST_MAIN(GaugeTest)
#include "tst_gauge.moc"
