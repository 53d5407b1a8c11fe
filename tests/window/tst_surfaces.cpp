// The drawing surfaces of the window: what the handlers draw is what the window shows, across repaints too.

#include "gauge.h"
#include "questionpicture.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

const QSize gaugeSize{311, 87};

// Records the paint events of every widget while it lives: which widget, and which part of it.
class PaintSpy : public QObject
{
public:
    PaintSpy() { qApp->installEventFilter(this); }
    QList<std::pair<QString, QRect>> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            paints.append({watched->objectName(), static_cast<QPaintEvent *>(event)->rect()});
        return false;
    }
};

// What the window's backing store holds for a widget: the pixels that reached the screen, after every partial
// repaint so far.
QImage onScreen(const QWidget *widget)
{
    QWidget *window = widget->window();
    QCoreApplication::sendPostedEvents();
    const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return window->screen()->grabWindow(window->winId()).toImage().copy(area).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class SurfacesTest : public QObject
{
    Q_OBJECT
private slots:
    void windowKeepsThePictureAcrossRepaints();
    void windowShowsTheGauge();
    void keyRepaintsOnlyTheAnswerLine();
};

void SurfacesTest::windowKeepsThePictureAcrossRepaints()
{
    TemporaryWorkDir dir;
    auto window = createWindow();
    window->state.showCover = true;
    window->dessinerSoustraction(QStringLiteral("9 - 4"), QStringLiteral("5"), 9, 4, 120);
    const QImage expected = composeQuestionPicture(window->Image1->size(),
                                                   {QStringLiteral("9 - 4"), QStringLiteral("5"), 9, 4, 120, true});
    QCOMPARE(window->Image1->picture(), expected);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
    window->Image1->repaint();
    QCOMPARE(window->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32), expected);
}

void SurfacesTest::windowShowsTheGauge()
{
    TemporaryWorkDir dir;
    auto window = createWindow();
    window->state.elapsedTicks = 40;
    window->gaugeProgress(20);
    QCOMPARE(window->gauge->picture(), gaugePicture(gaugeSize, 20));
    window->lescore(7);
    QCOMPARE(window->gauge->picture(), scorePicture(gaugeSize, 7, 40));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->gauge->grab().toImage().convertToFormat(QImage::Format_RGB32), scorePicture(gaugeSize, 7, 40));
    window->gauge->repaint();
    QCOMPARE(window->gauge->grab().toImage().convertToFormat(QImage::Format_RGB32), scorePicture(gaugeSize, 7, 40));
}

// The picture a key leaves on the screen is the picture drawn whole, though only the answer line is painted again:
// nothing beneath the surface, no other control.
void SurfacesTest::keyRepaintsOnlyTheAnswerLine()
{
    TemporaryWorkDir dir;
    const auto window = createShownWindow();
    window->Entree->hide();
    window->Commencer->hide();
    window->BitBtn5->setEnabled(true);
    window->BitBtn5->setFocus();
    window->state.questionText = QStringLiteral("8 - 3");
    window->state.minuend = 8;
    window->state.subtrahend = 3;
    window->state.veilErase = 70;
    window->dessinerSoustraction(QStringLiteral("8 - 3"), {}, 8, 3, 70);
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(onScreen(window->Image1), window->Image1->picture());

    // Digits and a full stop typed, everything erased and one Backspace more, a digit again.
    const std::pair<Qt::Key, char> keys[] = {{Qt::Key_5, '5'},       {Qt::Key_2, '2'},       {Qt::Key_Period, '.'},
                                             {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Backspace, 0},
                                             {Qt::Key_Backspace, 0}, {Qt::Key_7, '7'}};
    for (const auto &[key, character] : keys) {
        PaintSpy spy;
        if (character)
            QTest::keyClick(window->BitBtn5, character);
        else
            QTest::keyClick(window->BitBtn5, key);
        const QImage shown = onScreen(window->Image1);
        const QString typed = window->state.answerText;
        QCOMPARE(shown,
                 composeQuestionPicture(window->Image1->size(), {QStringLiteral("8 - 3"), typed, 8, 3, 70, true}));
        for (const auto &[name, area] : spy.paints) {
            QCOMPARE(name, QStringLiteral("Image1"));
            QVERIFY2(area.top() > 100 && area.bottom() < 250, qPrintable(typed));
        }
    }
}

QTEST_MAIN(SurfacesTest)
#include "tst_surfaces.moc"
