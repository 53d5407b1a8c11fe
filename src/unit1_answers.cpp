// Answer keys, the check of an answer and the pause after a right one.

#include "unit1.h"

#include "messages.h"

#include <QPushButton>
#include <QTimer>

namespace {

bool isAnswerKey(QChar key)
{
    const char16_t code = key.unicode();
    // Code 8 is backspace and 13 is Enter, both handled by the key handler below. Digits and the
    // full stop are the only characters an answer can hold.
    return code == 8 || code == 13 || code == '.' || (code >= '0' && code <= '9');
}

} // namespace

void TForm1::FormKeyPress(QChar &key)
{
    // Key presses on the form go through the check button's handler, so typing works wherever the
    // focus is.
    BitBtn5KeyPress(key);
}

void TForm1::BitBtn5KeyPress(QChar &key)
{
    // Answers are taken only while a game is on: outside one, no point can be scored or pause started.
    if (!BitBtn5->isEnabled())
        return;
    if (!isAnswerKey(key))
        key = QChar();
    // Enter on an empty answer checks nothing.
    if (key.unicode() == 13 && !state.answerText.isEmpty()) {
        verifier();
    } else if (key.unicode() == 8) {
        if (!state.answerText.isEmpty())
            state.answerText.chop(1);
    } else if (key.unicode() != 13 && !key.isNull()) {
        state.answerText += key;
    }
    dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                         quint8(state.veilErase));
}

void TForm1::BitBtn5Click()
{
    if (!state.answerText.isEmpty())
        verifier();
    else
        showMessage(this, QStringLiteral("Tu n'as rien écrit"));
}

void TForm1::verifier()
{
    // After a right answer, further checks are ignored until the next question resets the flag, so
    // a question cannot score twice.
    if (state.questionSolved == 1)
        return;
    state.showCover = true;
    if (state.answerText == QString::number(state.expectedResult)) {
        // A point comes only for a right answer on the first try. After a wrong try, the right
        // answer still moves on to the next question, without a point.
        if (state.wrongAttempts < 1) {
            ++state.score;
            lescore(state.score);
        }
        state.veilErase = 255;
        dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                             quint8(state.veilErase));
        state.pauseTicks = 0;
        // Seven ticks of 200 ms make a 1.4 second pause before the next question.
        Timer3->setInterval(200);
        Timer3->start();
        state.questionSolved = 1;
    } else {
        state.veilErase = 120;
        ++state.wrongAttempts;
        dessinerSoustraction(state.questionText, state.answerText, state.minuend, state.subtrahend,
                             quint8(state.veilErase));
    }
}

void TForm1::Timer3Timer()
{
    ++state.pauseTicks;
    if (state.pauseTicks == 7) {
        Timer3->stop();
        proposer();
    }
}
