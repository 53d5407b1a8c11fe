#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

struct Subtraction
{
    qint32 minuend;
    qint32 subtrahend;
};

struct LevelParameters
{
    qint32 firstRow;
    qint32 lastRow;
    qint32 displayMode;
    qint32 interval; // milliseconds per tick of the game clock, before any bonus
};

// The 56 questions that can ever be posed; rows are numbered from 1.
inline constexpr int subtractionRowCount = 56;
const Subtraction &subtractionTable(qint32 row);

inline constexpr int levelCount = 20;
// The parameters of a level from 1 to 20; any other level has none.
std::optional<LevelParameters> levelParameters(qint32 level);

// Left edges of the ten token places on the bar picture; every place has its top at y 9.
inline constexpr std::array<qint32, 10> tokenX{8, 66, 123, 181, 238, 316, 373, 431, 489, 546};
inline constexpr qint32 tokenTop = 9;
