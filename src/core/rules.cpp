/*
 * Implements the game's rules as functions of their arguments alone, each returning a value or
 * small struct the window applies. These cover level set-up from the level table, the veil erase
 * of new and checked questions, answer-key editing, and a game's outcome.
 */
#include "rules.h"

#include "tables.h"

#include <algorithm>
#include <optional>

namespace rules {

namespace {

constexpr qint32 displayModeWithoutLevel = 2;
constexpr qint32 passMark = 10;

} // namespace

LevelSetUp setUpLevel(qint32 level, qint32 firstRow, qint32 lastRow, qint32 intervalBonus)
{
    // levelParameters(1) is read without a check, so level 1 must have a row in the table.
    LevelSetUp setUp{std::min(level, levelCount), firstRow, lastRow, displayModeWithoutLevel,
                     levelParameters(1)->interval};
    if (const std::optional<LevelParameters> parameters = levelParameters(setUp.level)) {
        setUp.firstRow = parameters->firstRow;
        setUp.lastRow = parameters->lastRow;
        setUp.displayMode = parameters->displayMode;
        setUp.interval = parameters->interval;
    }
    setUp.interval += intervalBonus;
    return setUp;
}

QuestionLook newQuestionLook(qint32 displayMode)
{
    // Mode 2 erases only 2 parts in 256 of the veil's inside; every other mode erases 70.
    return {quint8(displayMode == 2 ? 2 : 70), displayMode != 12};
}

bool isAnswerKey(QChar key)
{
    const char16_t code = key.unicode();
    return code == backspaceKey || code == enterKey || code == '.' || (code >= '0' && code <= '9');
}

AnswerKey takeAnswerKey(QChar key, const QString &answer)
{
    // A non-answer key becomes the null character, which matches no branch below, so the answer
    // comes back unchanged.
    AnswerKey taken{isAnswerKey(key) ? key : QChar(), false, answer};
    if (taken.key == enterKey)
        taken.check = !answer.isEmpty();
    else if (taken.key == backspaceKey)
        taken.answer.chop(1);
    else if (!taken.key.isNull())
        taken.answer += taken.key;
    return taken;
}

Check checkAnswer(const QString &answer, qint32 expectedResult, qint32 wrongAttempts)
{
    const bool right = answer == QString::number(expectedResult);
    // Veil erase 255 leaves every alpha at 0 and so clears the inside; 120 only lightens it.
    return {right, right && wrongAttempts < 1, quint8(right ? 255 : 120)};
}

bool passes(qint32 score)
{
    return score >= passMark;
}

bool leavingRaises(bool gameClockRunning, qint32 score)
{
    return gameClockRunning && passes(score);
}

GameEnd endGame(qint32 level, bool passed)
{
    return {level, passed ? level + 1 : level};
}

QString resultText(bool passed, qint32 level)
{
    const QString lines = passed ? QStringLiteral("Bravo !\rTu passes au niveau ")
                                 : QStringLiteral("Pas assez de points.\rTu restes au niveau ");
    return lines + QString::number(level) + QStringLiteral(".");
}

// Example: a fail at interval 450 gives a bonus of 45; a pass gives 0.
qint32 intervalBonus(bool passed, qint32 interval)
{
    // Worked out on unsigned 32 bits, as a tenth of the interval with the remainder dropped.
    return passed ? 0 : qint32((10u * quint32(interval)) / 100u);
}

} // namespace rules
