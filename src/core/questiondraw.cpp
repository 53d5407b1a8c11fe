/*
 * Draws question rows. drawQuestionRow keeps the current row if it passes, else redraws through
 * drawRow, whose uniform draw is shifted by a counter that nextRandomOffset advances between
 * calls.
 */
#include "questiondraw.h"

#include <algorithm>
#include <limits>

qint32 drawRow(std::mt19937 &random, qint32 lastRow, qint32 randomOffset)
{
    std::uniform_int_distribution<qint32> uniform(0, lastRow);
    // Computed in 64 bits and reduced to a non-negative remainder, so that no counter value yields a negative row.
    const qint64 modulus = qint64(lastRow) + 1;
    const qint64 shifted = qint64(uniform(random)) + qint64(randomOffset);
    // Example: lastRow 9, a draw of 7 and offset 5 give 12 % 10 = 2; an offset of -13 gives -6,
    // which is raised to 4.
    return qint32(((shifted % modulus) + modulus) % modulus);
}

qint32 drawQuestionRow(std::mt19937 &random, qint32 currentRow, const std::array<qint32, 4> &recentRows,
                       qint32 firstRow, qint32 lastRow, qint32 randomOffset)
{
    const auto acceptable = [&](qint32 row) {
        return row >= firstRow && std::find(recentRows.begin(), recentRows.end(), row) == recentRows.end();
    };
    qint32 row = currentRow;
    while (!acceptable(row))
        row = drawRow(random, lastRow, randomOffset);
    return row;
}

qint32 nextRandomOffset(qint32 randomOffset)
{
    return randomOffset == std::numeric_limits<qint32>::max() ? 0 : randomOffset + 1;
}
