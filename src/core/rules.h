#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// The game's rules, apart from any window: what a level sets up, how a new question looks, what an answer key
// does, what a check gives, and how a game ends. The window's handlers take them step by step.
namespace rules {

// What setting up a game at a level gives.
struct LevelSetUp
{
    qint32 level;       // a level above the last one is played, and kept, as the last one
    qint32 firstRow;
    qint32 lastRow;
    qint32 displayMode;
    qint32 interval;    // milliseconds per tick of the game clock, the bonus included
};

// The level table's row for the level, with the bonus added to its interval. A level below 1 has no row: it
// keeps the rows it had, shows display mode 2 and runs at the pace of level 1.
LevelSetUp setUpLevel(qint32 level, qint32 firstRow, qint32 lastRow, qint32 intervalBonus);

// How a question is shown when it is posed: how much of the veil's inside is erased, and whether the cover
// is drawn. Mode 2 all but hides the tokens, mode 12 leaves the cover out until the first check.
struct QuestionLook
{
    quint8 veilErase;
    bool showCover;
};
QuestionLook newQuestionLook(qint32 displayMode);

inline constexpr char16_t backspaceKey = 8;
inline constexpr char16_t enterKey = 13;

// The digits, the full stop, Backspace and Enter.
bool isAnswerKey(QChar key);

// What one key does to the answer typed so far.
struct AnswerKey
{
    QChar key;      // the key as it goes on: unchanged, or the null character for a key that is consumed
    bool check;     // Enter on an answer that is not empty: the answer is to be checked
    QString answer; // the answer after the key
};

// A key that is no answer key is consumed and changes nothing; Backspace removes the last character; a digit
// or a full stop is appended; Enter changes nothing, and asks for the check when an answer is typed.
AnswerKey takeAnswerKey(QChar key, const QString &answer);

// What the check of an open question gives.
struct Check
{
    bool right;       // the typed text is the result's decimal text, character for character
    bool scores;      // right at the first attempt: one point
    quint8 veilErase; // the veil cleared after a right answer, lightened after a wrong one
};
Check checkAnswer(const QString &answer, qint32 expectedResult, qint32 wrongAttempts);

// After a right answer the question stays on show for this many ticks of the pause timer.
inline constexpr qint32 pauseLength = 7;
inline constexpr int pauseTickInterval = 200;

// A game lasts this many ticks of the game clock.
inline constexpr qint32 gameLength = 100;

// 10 points or more pass a game.
bool passes(qint32 score);

// A pupil who leaves a game through the menu moves up only from a game still on the clock, and only with a
// pass: a level is earned once, by the pupil who played.
bool leavingRaises(bool gameClockRunning, qint32 score);

// Where a game that ends leaves the level: one up on a pass. The history line names the level played.
struct GameEnd
{
    qint32 levelPlayed;
    qint32 levelAfter;
};
GameEnd endGame(qint32 level, bool passed);

// The two lines of the end panel, for the level after the game.
QString resultText(bool passed, qint32 level);

// The bonus added to the game clock's interval at every set-up until the next game ends: nothing after a pass,
// a tenth of the interval the game ran at after a fail.
qint32 intervalBonus(bool passed, qint32 interval);

} // namespace rules
