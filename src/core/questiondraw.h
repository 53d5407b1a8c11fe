#pragma once

#include <QtGlobal>
#include <array>
#include <random>

// Draws the row of the next question: a row from firstRow to lastRow that is none of the four recent rows.
// The current row is tested first, as it stands, and redrawn until it passes.
qint32 drawQuestionRow(std::mt19937 &random, qint32 currentRow, const std::array<qint32, 4> &recentRows,
                       qint32 firstRow, qint32 lastRow, qint32 randomOffset);

// One draw: a uniform integer from 0 to lastRow, shifted by randomOffset and taken modulo lastRow + 1.
qint32 drawRow(std::mt19937 &random, qint32 lastRow, qint32 randomOffset);

// The next value of the draw counter; it starts again from 0 rather than overflow.
qint32 nextRandomOffset(qint32 randomOffset);
