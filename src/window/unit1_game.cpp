// Setting up a game, posing questions, the game clock and the end of a game.

#include "unit1.h"

#include "gauge.h"
#include "messages.h"
#include "questiondraw.h"
#include "questionpicture.h"
#include "rules.h"
#include "tables.h"
#include "widgets.h"

#include <QPushButton>
#include <QTimer>

// Sets up a new game without starting it. It stops the game clock and applies the level's settings
// through leniveau, then shows the start button over the selection screen. resultSaved goes back
// to 0 so that enregistrer can save the coming game's result once.
void TForm1::jouer()
{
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
    // rules::setUpLevel may change the level and rows it is given, and it also yields the display
    // mode and clock interval. The state takes all of them before reinitialiser writes the level
    // into the caption, so the caption shows the level as set up.
    const rules::LevelSetUp setUp =
        rules::setUpLevel(state.level, state.firstRow, state.lastRow, state.intervalBonus);
    state.displayMode = setUp.displayMode;
    state.level = setUp.level;
    state.firstRow = setUp.firstRow;
    state.lastRow = setUp.lastRow;
    Timer2->setInterval(setUp.interval);
    reinitialiser();
}

void TForm1::reinitialiser()
{
    setWindowCaption(QStringLiteral(" Trouver le résultat d'une somme. Tu es ") + state.playerName +
                     QStringLiteral(" et tu joues au niveau ") + QString::number(state.level) + QStringLiteral("."));
    state.score = 0;
    // elapsedTicks is zeroed before lescore draws, because the score picture also lays the bar
    // from elapsedTicks.
    state.elapsedTicks = 0;
    gaugeProgress(0);
    lescore(0);
}

void TForm1::proposer()
{
    // The drawn row depends on the previous row, the last four rows, the allowed range and the
    // offset that Timer1 keeps moving.
    state.questionRow = drawQuestionRow(random, state.questionRow, state.recentRows, state.firstRow, state.lastRow,
                                        state.randomOffset);
    // Drops the oldest recent row and appends the new one: {a, b, c, d} becomes {b, c, d, new}.
    state.recentRows = {state.recentRows[1], state.recentRows[2], state.recentRows[3], state.questionRow};
    const Subtraction &question = subtractionTable(state.questionRow);
    state.questionText = QString::number(question.minuend) + QStringLiteral(" - ") +
                         QString::number(question.subtrahend);
    state.minuend = question.minuend;
    state.subtrahend = question.subtrahend;
    // For a row holding 12 and 5, the text reads "12 - 5" and the expected result is 7.
    state.expectedResult = state.minuend - state.subtrahend;
    state.answerText.clear();
    const rules::QuestionLook look = rules::newQuestionLook(state.displayMode);
    state.veilErase = look.veilErase;
    state.showCover = look.showCover;
    dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                         quint8(state.veilErase));
    // The attempt count and solved flag start afresh only after the new question is drawn.
    state.wrongAttempts = 0;
    state.questionSolved = 0;
}

void TForm1::Timer1Timer()
{
    // Advanced on every tick, so the offset proposer hands to drawQuestionRow depends on when the
    // question is asked.
    state.randomOffset = nextRandomOffset(state.randomOffset);
}

void TForm1::dessinerSoustraction(const QString &questionText, const QString &answerText, qint32 a, qint32 b,
                                  quint8 e)
{
    const QuestionScene scene{questionText, answerText, a, b, e, state.showCover};
    // The painter draws into Image1's kept picture and returns the part it changed, which
    // changePicture repaints.
    Image1->changePicture([&](QImage &picture) { return m_questionPainter.paint(picture, Image1->size(), scene); });
}

// Each drawing paints the whole gauge afresh: nothing of the last one needs keeping.
void TForm1::gaugeProgress(qint32 ticks)
{
    gauge->setPicture(gaugePicture(gauge->size(), ticks));
}

void TForm1::lescore(qint32 points)
{
    gauge->setPicture(scorePicture(gauge->size(), points, state.elapsedTicks));
}

void TForm1::CommencerClick()
{
    Commencer->hide();
    state.resultSaved = 0;
    BitBtn5->setEnabled(true);
    // The game clock starts before the first question is posed.
    Timer2->start();
    Timer3->stop();
    proposer();
    // The pupil types the answers straight away: the keys go to the check button.
    BitBtn5->setFocus();
}

void TForm1::Timer2Timer()
{
    ++state.elapsedTicks;
    // The bar is drawn first and the score over it; lescore lays its bar from the same
    // elapsedTicks.
    gaugeProgress(state.elapsedTicks);
    lescore(state.score);
    // The game ends on the tick that equals rules::gameLength exactly.
    if (state.elapsedTicks != rules::gameLength)
        return;
    Timer2->stop();
    Timer3->stop();
    BitBtn5->setEnabled(false);
    showMessage(this, QStringLiteral("C'est fini pour cette fois."));
    Fini->show();
    const bool passed = rules::passes(state.score);
    raiseAndSave(passed);
    Label4->setCaption(rules::resultText(passed, state.level));
    // setCaption has resized Label4, so its new width centres it in Fini: Fini 400 wide and label
    // 120 gives x 140.
    Label4->move((Fini->width() - Label4->width()) / 2, Label4->y());
    // Kept for the next leniveau, which passes it to rules::setUpLevel.
    state.intervalBonus = rules::intervalBonus(passed, Timer2->interval());
}

void TForm1::BitBtn2Click()
{
    Fini->hide();
    jouer();
}

void TForm1::BitBtn3Click()
{
    Fini->hide();
    Entree->show();
}

void TForm1::BitBtn4Click()
{
    emit terminateRequested();
}
