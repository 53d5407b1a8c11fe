// Setting up a game, posing questions, the game clock and the end of a game.

#include "unit1.h"

#include "gauge.h"
#include "messages.h"
#include "questiondraw.h"
#include "questionpicture.h"
#include "tables.h"
#include "widgets.h"

#include <QPushButton>
#include <QTimer>

void TForm1::jouer()
{
    // Stops the game clock so that it does not tick on while the start button waits.
    Timer2->stop();
    leniveau();
    Commencer->show();
    Entree->hide();
    BitBtn1->setEnabled(false);
    state.resultSaved = 0;
    Label2->setCaption(QStringLiteral("Tu es ") + state.playerName + QStringLiteral(", et tu joues au niveau ") +
                       QString::number(state.level) + QStringLiteral("."));
}

void TForm1::leniveau()
{
    // Mode 2 and 750 ms are the defaults. A level below 1 has no parameters, so it keeps the
    // previous rows with these defaults.
    state.displayMode = 2;
    Timer2->setInterval(750);
    if (state.level > levelCount)
        state.level = levelCount;
    if (const std::optional<LevelParameters> parameters = levelParameters(state.level)) {
        state.firstRow = parameters->firstRow;
        state.lastRow = parameters->lastRow;
        // Only modes 1 and 12 are taken from the table, and any other value leaves mode 2.
        if (parameters->displayMode == 1 || parameters->displayMode == 12)
            state.displayMode = parameters->displayMode;
    }
    // The interval comes from these thresholds: 750 ms up to level 9, 850 ms for levels 10 to 12,
    // and 950 ms from level 13.
    if (state.level > 9)
        Timer2->setInterval(850);
    if (state.level > 12)
        Timer2->setInterval(950);
    // The bonus from a failed game slows the clock: at level 13, a bonus of 95 gives 1045 ms per
    // tick.
    Timer2->setInterval(Timer2->interval() + state.intervalBonus);
    // Resets the caption, the score, the elapsed ticks and both parts of the gauge for the new
    // game.
    reinitialiser();
}

void TForm1::reinitialiser()
{
    setWindowCaption(QStringLiteral(" Trouver le résultat d'une somme. Tu es ") + state.playerName +
                     QStringLiteral(" et tu joues au niveau ") + QString::number(state.level) + QStringLiteral("."));
    state.score = 0;
    state.elapsedTicks = 0;
    gaugeProgress(0);
    lescore(0);
}

void TForm1::proposer()
{
    state.questionRow = drawQuestionRow(random, state.questionRow, state.recentRows, state.firstRow, state.lastRow,
                                        state.randomOffset);
    // recentRows holds the last four rows drawn, oldest first. Drawing row 12 after {3, 7, 9, 20}
    // gives {7, 9, 20, 12}.
    state.recentRows = {state.recentRows[1], state.recentRows[2], state.recentRows[3], state.questionRow};
    const Subtraction &question = subtractionTable(state.questionRow);
    state.questionText = QString::number(question.minuend) + QStringLiteral(" - ") +
                         QString::number(question.subtrahend);
    state.minuend = question.minuend;
    state.subtrahend = question.subtrahend;
    state.expectedResult = state.minuend - state.subtrahend;
    state.answerText.clear();
    // Mode 2 starts with the veil barely erased (2) and the other modes with 70, while mode 12
    // hides the cover until an answer is checked.
    state.veilErase = state.displayMode == 2 ? 2 : 70;
    state.showCover = state.displayMode != 12;
    dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                         quint8(state.veilErase));
    // These are cleared only after drawing, so verifier sees a fresh question with no wrong tries.
    state.wrongAttempts = 0;
    state.questionSolved = 0;
}

void TForm1::Timer1Timer()
{
    // This tick only moves the offset on; the next question draw reads whatever value it has
    // reached.
    state.randomOffset = nextRandomOffset(state.randomOffset);
}

void TForm1::dessinerSoustraction(const QString &questionText, const QString &answerText, qint32 a, qint32 b,
                                  quint8 e)
{
    Image1->setPicture(composeQuestionPicture(Image1->size(), questionText, answerText, a, b, e, state.showCover));
}

// The gauge keeps what was last painted on it, as a canvas does between two drawings.
QImage TForm1::gaugeSurface() const
{
    // A gauge that was resized or never painted starts from a fresh frame-coloured canvas instead
    // of a stretched old one.
    return gauge->picture().size() == gauge->size() ? gauge->picture() : gaugeCanvas(gauge->size());
}

void TForm1::gaugeProgress(qint32 ticks)
{
    // Progress and score paint on the same kept surface, so each keeps what the other drew.
    QImage canvas = gaugeSurface();
    paintGaugeProgress(canvas, ticks);
    gauge->setPicture(canvas);
}

void TForm1::lescore(qint32 points)
{
    QImage canvas = gaugeSurface();
    paintScore(canvas, points, state.elapsedTicks);
    gauge->setPicture(canvas);
}

void TForm1::CommencerClick()
{
    Commencer->hide();
    state.resultSaved = 0;
    BitBtn5->setEnabled(true);
    // Timer3 is stopped so that a pause left from a previous game cannot pose a second question on
    // top of this one.
    Timer2->start();
    Timer3->stop();
    proposer();
    // The pupil types the answers straight away: the keys go to the check button.
    BitBtn5->setFocus();
}

void TForm1::Timer2Timer()
{
    // A game lasts 100 ticks, which is 75 seconds at 750 ms per tick.
    ++state.elapsedTicks;
    gaugeProgress(state.elapsedTicks);
    lescore(state.score);
    if (state.elapsedTicks != 100)
        return;
    Timer2->stop();
    Timer3->stop();
    BitBtn5->setEnabled(false);
    showMessage(this, QStringLiteral("C'est fini pour cette fois."));
    Fini->show();
    // Ten points or more move the pupil up a level. The history line records the level just
    // played, which is level - 1 after the increment.
    if (state.score > 9) {
        ++state.level;
        enregistrer(state.playerName, historyLine(state.level - 1));
        showResult(QStringLiteral("Bravo !\rTu passes au niveau ") + QString::number(state.level) +
                   QStringLiteral("."));
        state.intervalBonus = 0;
    } else {
        enregistrer(state.playerName, historyLine(state.level));
        showResult(QStringLiteral("Pas assez de points.\rTu restes au niveau ") + QString::number(state.level) +
                   QStringLiteral("."));
        // The bonus is 10 percent of the interval, rounded down, and that interval already
        // includes any earlier bonus. For example, 850 + 85 = 935 gives 93, so the next game runs
        // at 943 ms.
        state.intervalBonus = qint32((10u * quint32(Timer2->interval())) / 100u);
    }
}

void TForm1::showResult(const QString &caption)
{
    Label4->setCaption(caption);
    // Centres the result text horizontally inside the end panel and keeps its height.
    Label4->move((Fini->width() - Label4->width()) / 2, Label4->y());
}

void TForm1::BitBtn2Click()
{
    Fini->hide();
    // The same pupil plays again at the level the game just left them on.
    jouer();
}

void TForm1::BitBtn3Click()
{
    Fini->hide();
    Entree->show();
}

void TForm1::BitBtn4Click()
{
    // main answers this signal by exiting the event loop directly, without the window's close
    // handler.
    emit terminateRequested();
}
