// The drawing surfaces of the window: what the handlers draw is what the window shows, across repaints too.

#include "gauge.h"
#include "questionpicture.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QTest>

namespace {

// Size at which the reference gauge pictures are composed; the gauge's stored and painted pictures
// must have this size for the comparisons to hold.
const QSize gaugeSize{311, 87};

} // namespace

class SurfacesTest : public QObject
{
    Q_OBJECT
private slots:
    void windowKeepsThePictureAcrossRepaints();
    void windowShowsTheGauge();
};

void SurfacesTest::windowKeepsThePictureAcrossRepaints()
{
    TemporaryWorkDir dir;
    auto window = createWindow();
    // Set before drawing because the expected picture is composed with the cover on, so both must
    // see the same flag.
    window->state.showCover = true;
    // The arguments 9, 4 and 120 go to the same positions of composeQuestionPicture, so the drawn
    // and the composed picture describe one question.
    window->dessinerSoustraction(QStringLiteral("9 - 4"), QStringLiteral("5"), 9, 4, 120);
    const QImage expected =
        composeQuestionPicture(window->Image1->size(), QStringLiteral("9 - 4"), QStringLiteral("5"), 9, 4, 120, true);
    QCOMPARE(window->Image1->picture(), expected);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Grabbing after exposure compares what was really painted, not just the stored picture; the
    // grab is converted to RGB32 so it can be compared with the composed image.
    QCOMPARE(window->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    // A forced repaint must paint the stored picture again rather than leave the surface blank.
    window->Image1->repaint();
    QCOMPARE(window->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

void SurfacesTest::windowShowsTheGauge()
{
    TemporaryWorkDir dir;
    auto window = createWindow();
    // Set first because the score picture is composed with the elapsed ticks, 40 here.
    window->state.elapsedTicks = 40;
    window->gaugeProgress(20);
    QCOMPARE(window->gauge->picture(), gaugePicture(gaugeSize, 20));
    // The score display replaces the progress picture on the same gauge, so the gauge now must
    // equal the score picture for 7 points at 40 ticks.
    window->lescore(7);
    QCOMPARE(window->gauge->picture(), scorePicture(gaugeSize, 7, 40));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->gauge->grab().toImage().convertToFormat(QImage::Format_RGB32), scorePicture(gaugeSize, 7, 40));
    window->gauge->repaint();
    QCOMPARE(window->gauge->grab().toImage().convertToFormat(QImage::Format_RGB32), scorePicture(gaugeSize, 7, 40));
}

QTEST_MAIN(SurfacesTest)
#include "tst_surfaces.moc"
