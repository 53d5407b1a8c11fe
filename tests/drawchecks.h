#pragma once

// What the tests of the draw and of the window's questions share: a seed, how evenly a run of draws spread over
// its rows, and where the question 9 - 5 came from.

#include <QList>
#include <QSet>
#include <QString>
#include <QTest>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

inline constexpr std::mt19937::result_type drawSeed = 20240611;

// How often each row from firstRow to lastRow came up.
class RowCounts
{
public:
    RowCounts(qint32 firstRow, qint32 lastRow) : m_firstRow(firstRow), m_counts(std::size_t(lastRow - firstRow + 1))
    {
    }
    void add(qint32 row)
    {
        ++m_counts.at(std::size_t(row - m_firstRow));
        ++m_total;
    }
    bool everyRowCameUp() const
    {
        return std::find(m_counts.begin(), m_counts.end(), 0) == m_counts.end();
    }
    // Pearson's statistic against equal likelihood of every row.
    double chiSquare() const
    {
        const double expected = double(m_total) / double(m_counts.size());
        double sum = 0;
        for (const int count : m_counts)
            sum += (count - expected) * (count - expected) / expected;
        return sum;
    }
    // A bound that an even draw stays below but by chance once in far more runs than will ever be made:
    // the statistic's mean plus eight of its standard deviations.
    double chiSquareBound() const
    {
        const double freedom = double(m_counts.size() - 1);
        return freedom + 8 * std::sqrt(2 * freedom);
    }

private:
    qint32 m_firstRow;
    std::vector<int> m_counts;
    int m_total = 0;
};

#define QVERIFY_EVEN(counts)                                                                                      \
    do {                                                                                                          \
        QVERIFY((counts).everyRowCameUp());                                                                       \
        QVERIFY2((counts).chiSquare() < (counts).chiSquareBound(),                                                \
                 qPrintable(QStringLiteral("chi-square %1, bound %2")                                             \
                                .arg((counts).chiSquare())                                                        \
                                .arg((counts).chiSquareBound())));                                                \
    } while (false)

inline bool contains(const std::array<qint32, 4> &rows, qint32 row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Where the question 9 - 5 came from in a run of questions, and whether it came twice in a row.
struct NineMinusFive
{
    QSet<int> rows;
    bool twiceInARow = false;
    bool previous = false;
    void add(qint32 row, bool isNineMinusFive)
    {
        if (isNineMinusFive)
            rows.insert(row);
        twiceInARow = twiceInARow || (isNineMinusFive && previous);
        previous = isNineMinusFive;
    }
};

inline void addNineMinusFiveRows(std::initializer_list<int> levels)
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("twiceInARow");
    for (const int level : levels) {
        if (level <= 9)
            QTest::addRow("level %d: never", level) << level << QList<int>{} << false;
        else if (level <= 16)
            QTest::addRow("level %d: row 24 alone", level) << level << QList<int>{24} << false;
        else
            QTest::addRow("level %d: rows 24, 42 and 43", level) << level << QList<int>{24, 42, 43} << true;
    }
}
