/*
 * Holds the fixed lookup data: 56 subtraction questions in a set order, and for each of the 20
 * levels the question rows it draws from, a display mode and a clock interval. Both accessors
 * number from 1: the question lookup asserts its row, and the level lookup returns nullopt outside
 * 1 to 20.
 */
#include "tables.h"

#include <cassert>

namespace {

// Every minuend is between 1 and 10 and never below its subtrahend, so every expected answer is a
// single digit from 0 to 9.
constexpr std::array<Subtraction, subtractionRowCount> questions{{
    {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1},
    {3, 2}, {4, 2}, {4, 3}, {5, 2}, {5, 3}, {5, 4},
    {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5},
    {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5},
    {10, 2}, {10, 3}, {10, 4}, {10, 6}, {10, 7}, {10, 8}, {10, 9}, {10, 10},
    {6, 2}, {7, 2}, {7, 3}, {8, 2}, {8, 3}, {8, 4}, {9, 2}, {9, 3}, {9, 5}, {9, 5},
    {6, 3}, {6, 4}, {7, 4}, {7, 6}, {8, 6}, {8, 7}, {9, 6}, {9, 7}, {9, 8},
    {6, 6}, {7, 7}, {8, 8}, {9, 9},
}};

// Fields are first row, last row, display mode and interval. Level 10 is index 9, {10, 25, 1,
// 850}: rows 10 to 25, mode 1, 850 ms.
constexpr std::array<LevelParameters, levelCount> levels{{
    {1, 9, 1, 750},   {1, 9, 12, 750},   {1, 9, 2, 750},
    {4, 15, 1, 750},  {4, 15, 12, 750},  {4, 15, 2, 750},
    {7, 20, 1, 750},  {7, 20, 12, 750},  {7, 20, 2, 750},
    {10, 25, 1, 850}, {10, 25, 12, 850}, {10, 25, 2, 850},
    {12, 28, 12, 950}, {12, 28, 2, 950},
    {16, 33, 12, 950}, {16, 33, 2, 950},
    {20, 43, 12, 950}, {20, 43, 2, 950},
    {4, 56, 12, 950},  {4, 56, 2, 950},
}};

} // namespace

const Subtraction &subtractionTable(qint32 row)
{
    assert(row >= 1 && row <= subtractionRowCount);
    // Row 1 is index 0, and row 56 is the last element.
    return questions[static_cast<std::size_t>(row - 1)];
}

std::optional<LevelParameters> levelParameters(qint32 level)
{
    if (level < 1 || level > levelCount)
        return std::nullopt;
    return levels[static_cast<std::size_t>(level - 1)];
}
