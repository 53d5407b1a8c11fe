// The question table, the level table and what a game is set up with at each level.

#include "levelcases.h"
#include "rules.h"
#include "tables.h"

#include <QMap>
#include <QTest>
#include <limits>

namespace {

// Every row of the level table, once per bonus given.
void addLevelTable(std::initializer_list<int> bonuses)
{
    // Columns are laid down before any row, and each row below fills them in order: the level, the
    // bonus, then the expected set-up.
    addLevelSetUpColumns();

    // One level's expected set-up before the bonus: the span of question rows it draws from, its
    // display mode and its base interval.
    struct Row
    {
        int level, firstRow, lastRow, displayMode, interval;
    };
    // Levels 1 to 12 cycle through display modes 1, 12 and 2 over each span of rows, while from
    // level 13 on only modes 12 and 2 remain. The base interval is 750 up to level 9, 850 for
    // levels 10 to 12 and 950 from level 13. Levels 19 and 20 take the widest span, rows 4 to 56.
    static constexpr Row table[] = {
        {1, 1, 9, 1, 750},    {2, 1, 9, 12, 750},   {3, 1, 9, 2, 750},    {4, 4, 15, 1, 750},
        {5, 4, 15, 12, 750},  {6, 4, 15, 2, 750},   {7, 7, 20, 1, 750},   {8, 7, 20, 12, 750},
        {9, 7, 20, 2, 750},   {10, 10, 25, 1, 850}, {11, 10, 25, 12, 850}, {12, 10, 25, 2, 850},
        {13, 12, 28, 12, 950}, {14, 12, 28, 2, 950}, {15, 16, 33, 12, 950}, {16, 16, 33, 2, 950},
        {17, 20, 43, 12, 950}, {18, 20, 43, 2, 950}, {19, 4, 56, 12, 950},  {20, 4, 56, 2, 950},
    };
    // The bonus loop is outside, so every level appears once per bonus. The bonus is added only to
    // the interval: level 10 with bonus 75 expects 850 + 75 = 925.
    for (const int bonus : bonuses)
        for (const Row &row : table)
            QTest::addRow("level %d, bonus %d", row.level, bonus)
                << row.level << bonus
                << rules::LevelSetUp{row.level, row.firstRow, row.lastRow, row.displayMode, row.interval + bonus};
}

} // namespace

class LevelsTest : public QObject
{
    Q_OBJECT

private slots:
    void questionTableHoldsEachRowAsWritten_data();
    void questionTableHoldsEachRowAsWritten();
    void questionTableHasOnlySmallDifferences();
    void onlyNineMinusFiveStandsMoreThanOnce();

    void levelTableGivesEachLevel_data();
    void levelTableGivesEachLevel();
    void levelTableHasNoOtherLevel_data();
    void levelTableHasNoOtherLevel();

    void setUpLevel_data();
    void setUpLevel();
    void levelBelowOneKeepsThePreviousRows_data();
    void levelBelowOneKeepsThePreviousRows();
};

void LevelsTest::questionTableHoldsEachRowAsWritten_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("minuend");
    QTest::addColumn<int>("subtrahend");

    // The table in its blocks, each a run of consecutive rows.
    const QList<std::pair<int, QString>> blocks{
        {1, QStringLiteral("2-1 3-1 4-1 5-1 6-1 7-1 8-1 9-1 10-1")},
        {10, QStringLiteral("3-2 4-2 4-3 5-2 5-3 5-4")},
        {16, QStringLiteral("1-1 2-2 3-3 4-4 5-5")},
        {21, QStringLiteral("6-5 7-5 8-5 9-5 10-5")},
        {26, QStringLiteral("10-2 10-3 10-4 10-6 10-7 10-8 10-9 10-10")},
        {34, QStringLiteral("6-2 7-2 7-3 8-2 8-3 8-4 9-2 9-3 9-5 9-5 6-3 6-4 7-4 7-6 8-6 8-7 9-6 9-7 9-8")},
        {53, QStringLiteral("6-6 7-7 8-8 9-9")},
    };
    // Counts rows across the blocks. Each block's stated first row must equal the count reached,
    // so a block with a question too many or too few fails here in the data function.
    int expectedRow = 1;
    for (const auto &[firstRow, questions] : blocks) {
        QCOMPARE(firstRow, expectedRow);
        // Each question is written as minuend-subtrahend: "10-1" splits on the minus sign into 10
        // and 1.
        for (const QString &question : questions.split(QLatin1Char(' '))) {
            const QStringList numbers = question.split(QLatin1Char('-'));
            QTest::addRow("row %d: %s", expectedRow, qPrintable(question))
                << expectedRow << numbers.at(0).toInt() << numbers.at(1).toInt();
            ++expectedRow;
        }
    }
    // The block sizes are 9 + 6 + 5 + 5 + 8 + 19 + 4 = 56, so the count ends one past row 56.
    QCOMPARE(expectedRow, 57);
}

void LevelsTest::questionTableHoldsEachRowAsWritten()
{
    QFETCH(int, row);
    QFETCH(int, minuend);
    QFETCH(int, subtrahend);
    // The table is indexed from row 1, as the rows listed above are.
    QCOMPARE(subtractionTable(row).minuend, minuend);
    QCOMPARE(subtractionTable(row).subtrahend, subtrahend);
}

void LevelsTest::questionTableHasOnlySmallDifferences()
{
    QCOMPARE(subtractionRowCount, 56);
    for (int row = 1; row <= subtractionRowCount; ++row) {
        const Subtraction &question = subtractionTable(row);
        // Every question keeps 1 ≤ subtrahend ≤ minuend ≤ 10, so each answer lies between 0 and 9.
        QVERIFY2(1 <= question.subtrahend && question.subtrahend <= question.minuend && question.minuend <= 10,
                 qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

void LevelsTest::onlyNineMinusFiveStandsMoreThanOnce()
{
    // Keyed by the (minuend, subtrahend) pair, each entry gathers every row where that pair
    // stands.
    QMap<std::pair<int, int>, QList<int>> rowsOf;
    for (int row = 1; row <= subtractionRowCount; ++row)
        rowsOf[{subtractionTable(row).minuend, subtractionTable(row).subtrahend}].append(row);
    // 9-5 is the fourth question of the block at row 21 (row 24) and appears twice in a row in the
    // block at row 34 (rows 42 and 43).
    QCOMPARE(rowsOf.value({9, 5}), (QList<int>{24, 42, 43}));
    // 56 rows and 54 distinct pairs: the two extra 9-5 rows account for the whole difference, so
    // no other pair repeats.
    QCOMPARE(rowsOf.size(), 54);
}

void LevelsTest::levelTableGivesEachLevel_data()
{
    // Bonus 0 only, so the expected interval is the table's own.
    addLevelTable({0});
}

void LevelsTest::levelTableGivesEachLevel()
{
    QFETCH(int, level);
    QFETCH(rules::LevelSetUp, expected);
    // The lookup gives an empty optional for a level outside the table, so the value is checked
    // before it is read.
    const std::optional<LevelParameters> parameters = levelParameters(level);
    QVERIFY(parameters.has_value());
    QCOMPARE(parameters->firstRow, expected.firstRow);
    QCOMPARE(parameters->lastRow, expected.lastRow);
    QCOMPARE(parameters->displayMode, expected.displayMode);
    QCOMPARE(parameters->interval, expected.interval);
}

void LevelsTest::levelTableHasNoOtherLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("21") << 21;
    // Both extremes of int must be refused in the same way as 0 and 21.
    QTest::newRow("largest") << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << std::numeric_limits<int>::min();
}

void LevelsTest::levelTableHasNoOtherLevel()
{
    QFETCH(int, level);
    QVERIFY(!levelParameters(level).has_value());
    // Twenty levels, matching the twenty rows of the expected table.
    QCOMPARE(levelCount, 20);
}

void LevelsTest::setUpLevel_data()
{
    // Every level from 1 to 20 is tried with four bonuses, and rows 1 to 9 are always passed in as
    // the rows held before.
    addLevelTable({0, 75, 85, 104});
    // The rows held before the set-up are those a start leaves: rows 1 to 9.
    constexpr int smallest = std::numeric_limits<int>::min();
    constexpr int largest = std::numeric_limits<int>::max();
    // A level below 1 keeps its own number and the rows passed in, with display mode 2 and
    // interval 750. A level above 20 takes level 20's whole set-up, number included. For example,
    // level 21 with bonus 75 gives {20, 4, 56, 2, 950 + 75}.
    for (const int bonus : {0, 75}) {
        QTest::addRow("level 0 at start, bonus %d", bonus) << 0 << bonus << rules::LevelSetUp{0, 1, 9, 2, 750 + bonus};
        QTest::addRow("level -4 at start, bonus %d", bonus)
            << -4 << bonus << rules::LevelSetUp{-4, 1, 9, 2, 750 + bonus};
        QTest::addRow("smallest level, bonus %d", bonus)
            << smallest << bonus << rules::LevelSetUp{smallest, 1, 9, 2, 750 + bonus};
        QTest::addRow("level 21, bonus %d", bonus) << 21 << bonus << rules::LevelSetUp{20, 4, 56, 2, 950 + bonus};
        QTest::addRow("largest level, bonus %d", bonus)
            << largest << bonus << rules::LevelSetUp{20, 4, 56, 2, 950 + bonus};
    }
}

void LevelsTest::setUpLevel()
{
    QFETCH(int, level);
    QFETCH(int, bonus);
    QFETCH(rules::LevelSetUp, expected);

    // The arguments are the level, the first and last rows held before, and the bonus.
    const rules::LevelSetUp setUp = rules::setUpLevel(level, 1, 9, bonus);

    QCOMPARE(setUp.level, expected.level);
    QCOMPARE(setUp.firstRow, expected.firstRow);
    QCOMPARE(setUp.lastRow, expected.lastRow);
    QCOMPARE(setUp.displayMode, expected.displayMode);
    QCOMPARE(setUp.interval, expected.interval);
}

void LevelsTest::levelBelowOneKeepsThePreviousRows_data()
{
    QTest::addColumn<int>("previousLevel");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    // Level 12 spans rows 10 to 25, so level 0 played next keeps those rows.
    QTest::newRow("level 0 after level 12") << 12 << 0 << 10 << 25;
    // Level 2 uses display mode 12, yet level 0 after it still gets mode 2, as the shared checks
    // below require.
    QTest::newRow("level 0 after level 2, display mode 12") << 2 << 0 << 1 << 9;
    QTest::newRow("level -1 after level 19") << 19 << -1 << 4 << 56;
    QTest::newRow("level 0 after level 0") << 0 << 0 << 1 << 9;
}

void LevelsTest::levelBelowOneKeepsThePreviousRows()
{
    QFETCH(int, previousLevel);
    QFETCH(int, level);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);

    // The previous level is set up from the starting rows 1 to 9, and its rows are then passed to
    // the level below 1.
    const rules::LevelSetUp previous = rules::setUpLevel(previousLevel, 1, 9, 0);
    const rules::LevelSetUp setUp = rules::setUpLevel(level, previous.firstRow, previous.lastRow, 0);

    QCOMPARE(setUp.level, level);
    QCOMPARE(setUp.firstRow, firstRow);
    QCOMPARE(setUp.lastRow, lastRow);
    // Display mode 2 and interval 750 are expected whatever the previous level, because the bonus
    // is 0 here.
    QCOMPARE(setUp.displayMode, 2);
    QCOMPARE(setUp.interval, 750);
}

QTEST_GUILESS_MAIN(LevelsTest)
#include "tst_levels.moc"
