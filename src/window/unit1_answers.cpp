// Answer keys, the check of an answer and the pause after a right one.

#include "unit1.h"

#include "messages.h"
#include "rules.h"

#include <QPushButton>
#include <QTimer>

void TForm1::FormKeyPress(QChar &key)
{
    BitBtn5KeyPress(key);
}

void TForm1::BitBtn5KeyPress(QChar &key)
{
    // Answers are taken only while a game is on: outside one, no point can be scored or pause started.
    if (!BitBtn5->isEnabled())
        return;
    const rules::AnswerKey taken = rules::takeAnswerKey(key, state.answerText);
    // The key is written back for eventFilter: a key the rules turn into the null character is
    // consumed, any other goes on to the button.
    key = taken.key;
    if (taken.check)
        verifier();
    else
        state.answerText = taken.answer;
    // Redrawn whichever branch ran, so the typed answer or the check's veil shows at once.
    dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                         quint8(state.veilErase));
}

void TForm1::BitBtn5Click()
{
    // An empty answer is never checked; the pupil is told instead.
    if (!state.answerText.isEmpty())
        verifier();
    else
        showMessage(this, QStringLiteral("Tu n'as rien écrit"));
}

void TForm1::verifier()
{
    // A solved question is not checked again, so Enter or a click during the pause cannot score it
    // twice.
    if (state.questionSolved == 1)
        return;
    state.showCover = true;
    const rules::Check check = rules::checkAnswer(state.answerText, state.expectedResult, state.wrongAttempts);
    if (check.right) {
        if (check.scores) {
            ++state.score;
            lescore(state.score);
        }
        state.veilErase = check.veilErase;
        dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                             quint8(state.veilErase));
        // The pause counts from zero; Timer3Timer asks for the next question once the count
        // reaches rules::pauseLength.
        state.pauseTicks = 0;
        Timer3->setInterval(rules::pauseTickInterval);
        Timer3->start();
        state.questionSolved = 1;
    } else {
        state.veilErase = check.veilErase;
        // Counted after the check, so checkAnswer sees only the wrong attempts made before this
        // one.
        ++state.wrongAttempts;
        dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                             quint8(state.veilErase));
    }
}

void TForm1::Timer3Timer()
{
    ++state.pauseTicks;
    if (state.pauseTicks == rules::pauseLength) {
        // Stopped before proposer, so no further tick runs on the next question.
        Timer3->stop();
        proposer();
    }
}
