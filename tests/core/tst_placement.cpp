// The window's place on a screen: centred, and kept inside the screen's available area, whatever the screen.

#include "placement.h"

#include <QTest>

namespace {

// Every case places a window of 970 × 620.
const QSize windowSize(970, 620);
// A place that fits inside 1280 × 1024, 1366 × 768 and 1920 × 1080. On a screen 1024 wide it would
// overhang by 174 + 970 − 1024 = 120 pixels.
const QPoint normalPlace(174, 93);

} // namespace

class PlacementTest : public QObject
{
    Q_OBJECT

private slots:
    void centred_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        // Half the spare room is added to the area's corner: (1280 − 970) / 2 = 155 and (1024 −
        // 620) / 2 = 202.
        QTest::newRow("1280 x 1024") << QRect(0, 0, 1280, 1024) << QPoint(155, 202);
        QTest::newRow("1366 x 768") << QRect(0, 0, 1366, 768) << QPoint(198, 74);
        QTest::newRow("1920 x 1080") << QRect(0, 0, 1920, 1080) << QPoint(475, 230);
        // When the area is shorter than the window, the spare room is negative: (600 − 620) / 2 =
        // −10, so the centred window starts above the area.
        QTest::newRow("1024 x 600, off its top") << QRect(0, 0, 1024, 600) << QPoint(27, -10);
        QTest::newRow("800 x 600, off its top and left") << QRect(0, 0, 800, 600) << QPoint(-85, -10);
        // (1281 − 970) / 2 = 155.5 and (1025 − 620) / 2 = 202.5 both round down to the figures for
        // 1280 × 1024.
        QTest::newRow("odd room rounds down") << QRect(0, 0, 1281, 1025) << QPoint(155, 202);
        // The area's left edge is added: 1280 + (1920 − 970) / 2 = 1755.
        QTest::newRow("a second screen to the right") << QRect(1280, 0, 1920, 1080) << QPoint(1755, 230);
    }

    void centred()
    {
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        QCOMPARE(placement::centred(windowSize, area), expected);
    }

    void keptOnScreen_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("asked");
        QTest::addColumn<QPoint>("expected");
        const QRect large(0, 0, 1280, 1024);
        QTest::newRow("centred on 1280 x 1024 stays") << large << QPoint(155, 202) << QPoint(155, 202);
        QTest::newRow("normal on 1280 x 1024 stays") << large << normalPlace << normalPlace;
        QTest::newRow("normal on 1366 x 768 stays") << QRect(0, 0, 1366, 768) << normalPlace << normalPlace;
        QTest::newRow("normal on 1920 x 1080 stays") << QRect(0, 0, 1920, 1080) << normalPlace << normalPlace;
        // 1280 − 970 = 310 and 1024 − 620 = 404: the largest place that still keeps the whole
        // window inside.
        QTest::newRow("flush with the right and bottom edges stays")
            << large << QPoint(310, 404) << QPoint(310, 404);
        QTest::newRow("flush with the left and top edges stays") << large << QPoint(0, 0) << QPoint(0, 0);
        // x is pulled left to 1024 − 970 = 54 and y, which fits, is kept.
        QTest::newRow("normal on 1024 x 768 comes in from the right")
            << QRect(0, 0, 1024, 768) << normalPlace << QPoint(54, 93);
        // One pixel too far on a single axis moves only that axis back, by exactly one pixel.
        QTest::newRow("one pixel past the right edge") << large << QPoint(311, 202) << QPoint(310, 202);
        QTest::newRow("one pixel past the bottom edge") << large << QPoint(155, 405) << QPoint(155, 404);
        QTest::newRow("off the left and top edges") << large << QPoint(-40, -3) << QPoint(0, 0);
        // A window taller than the area gets its top edge on the area's top, while x, which fits,
        // stays as asked.
        QTest::newRow("too short: the top edge on the screen's")
            << QRect(0, 0, 1024, 600) << QPoint(27, -10) << QPoint(27, 0);
        QTest::newRow("too short, placed low: the top edge on the screen's")
            << QRect(0, 0, 1024, 600) << normalPlace << QPoint(54, 0);
        // Too wide and too tall: the window's top-left corner goes to the area's top-left, whether
        // it was asked outside or inside.
        QTest::newRow("too small both ways: the corner on the screen's")
            << QRect(0, 0, 800, 600) << QPoint(-85, -10) << QPoint(0, 0);
        QTest::newRow("too small both ways, placed inside: the corner on the screen's")
            << QRect(0, 0, 800, 600) << normalPlace << QPoint(0, 0);
        // The available area starts at y = 28, so a window asked above that is moved down onto it.
        QTest::newRow("below a panel at the top") << QRect(0, 28, 1024, 740) << QPoint(27, 10) << QPoint(27, 28);
        QTest::newRow("a panel at the left") << QRect(48, 0, 1232, 1024) << QPoint(20, 202) << QPoint(48, 202);
        // The bounds come from this area, not from the origin: 1280 + 1024 − 970 = 1280 + 54.
        QTest::newRow("a second screen to the right")
            << QRect(1280, 0, 1024, 768) << QPoint(1280 + 174, 93) << QPoint(1280 + 54, 93);
    }

    void keptOnScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, asked);
        QFETCH(QPoint, expected);
        // The asked place and the fixed size together form the window's rectangle, which is then
        // clamped into the available area.
        QCOMPARE(placement::keptOnScreen(QRect(asked, windowSize), available), expected);
    }
};

QTEST_GUILESS_MAIN(PlacementTest)
#include "tst_placement.moc"
