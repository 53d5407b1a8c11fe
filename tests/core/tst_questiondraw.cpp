// The draw of the next question on its own: its range, its memory of the last four rows, its evenness and the
// counter that stirs it.

#include "drawchecks.h"
#include "questiondraw.h"
#include "tables.h"

#include <QTest>
#include <limits>

namespace {

// The largest qint32, so that offsets near it make offset plus draw pass the qint32 range.
constexpr qint32 largest = std::numeric_limits<qint32>::max();

// The row ranges of the level groups, for the pure draw.
void addLevelRanges()
{
    // Each row gives an inclusive range from firstRow to lastRow; the rows differ in both ends,
    // and the last one, 4 to 56, is the widest.
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("levels 1 to 3") << 1 << 9;
    QTest::newRow("levels 4 to 6") << 4 << 15;
    QTest::newRow("levels 7 to 9") << 7 << 20;
    QTest::newRow("levels 10 to 12") << 10 << 25;
    QTest::newRow("levels 13 and 14") << 12 << 28;
    QTest::newRow("levels 15 and 16") << 16 << 33;
    QTest::newRow("levels 17 and 18") << 20 << 43;
    QTest::newRow("levels 19 and 20") << 4 << 56;
}

} // namespace

class QuestionDrawTest : public QObject
{
    Q_OBJECT

private slots:
    void drawRowIsEvenOverItsRange_data();
    void drawRowIsEvenOverItsRange();
    void drawRowShiftsTheDrawByTheOffset_data();
    void drawRowShiftsTheDrawByTheOffset();
    void drawQuestionRowKeepsToTheRangeAndAvoidsTheLastFour_data();
    void drawQuestionRowKeepsToTheRangeAndAvoidsTheLastFour();
    void drawQuestionRowDrawsTheFirstQuestion_data();
    void drawQuestionRowDrawsTheFirstQuestion();
    void drawQuestionRowKeepsACurrentRowThatPasses();
    void nextRandomOffsetCounts_data();
    void nextRandomOffsetCounts();
    void nineMinusFiveComesFromEachOfItsRows_data();
    void nineMinusFiveComesFromEachOfItsRows();
};

void QuestionDrawTest::drawRowIsEvenOverItsRange_data()
{
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("offset");
    // Four ranges times seven offsets give 28 rows; largest - lastRow, largest - 1 and largest
    // make offset plus any draw reach or pass the qint32 limit.
    for (const int lastRow : {9, 15, 43, 56})
        for (const int offset : {0, 1, 455, 123456, largest - lastRow, largest - 1, largest})
            QTest::addRow("rows 0 to %d, offset %d", lastRow, offset) << lastRow << offset;
}

void QuestionDrawTest::drawRowIsEvenOverItsRange()
{
    QFETCH(int, lastRow);
    QFETCH(int, offset);
    // The fixed seed from drawchecks.h makes each run repeat; about 1000 draws fall on each row
    // before QVERIFY_EVEN judges the counts.
    std::mt19937 random(drawSeed);
    RowCounts counts(0, lastRow);
    for (int draw = 0; draw < 1000 * (lastRow + 1); ++draw) {
        const qint32 row = drawRow(random, lastRow, offset);
        QVERIFY2(row >= 0 && row <= lastRow, qPrintable(QString::number(row)));
        counts.add(row);
    }
    QVERIFY_EVEN(counts);
}

void QuestionDrawTest::drawRowShiftsTheDrawByTheOffset_data()
{
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("offset");
    QTest::newRow("no offset") << 9 << 0;
    QTest::newRow("offset 1") << 9 << 1;
    QTest::newRow("offset of a multiple of the range") << 56 << 57 * 1000;
    QTest::newRow("offset whose sum passes the largest counter") << 56 << largest - 20;
    QTest::newRow("largest offset") << 43 << largest;
}

void QuestionDrawTest::drawRowShiftsTheDrawByTheOffset()
{
    QFETCH(int, lastRow);
    QFETCH(int, offset);
    std::mt19937 random(drawSeed);
    // The twin shares the seed and draws through the same uniform distribution, so it foretells
    // each value drawRow must start from; this holds only while drawRow takes exactly one such
    // draw per call.
    std::mt19937 twin(drawSeed);
    std::uniform_int_distribution<qint32> uniform(0, lastRow);
    for (int draw = 0; draw < 200; ++draw) {
        // The sum is made in 64 bits so it cannot overflow; for example, lastRow 43, offset
        // largest and a draw of 10 give (10 + 2147483647) % 44 = (10 + 23) % 44 = 33.
        const qint64 expected = (qint64(uniform(twin)) + offset) % (qint64(lastRow) + 1);
        QCOMPARE(drawRow(random, lastRow, offset), qint32(expected));
    }
}

void QuestionDrawTest::drawQuestionRowKeepsToTheRangeAndAvoidsTheLastFour_data()
{
    addLevelRanges();
}

void QuestionDrawTest::drawQuestionRowKeepsToTheRangeAndAvoidsTheLastFour()
{
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    std::mt19937 random(drawSeed);
    // Zeros lie below every firstRow, so at first nothing in range is barred; row 0 likewise lies
    // outside every range, so the first call has to draw.
    std::array<qint32, 4> recentRows{0, 0, 0, 0};
    qint32 row = 0;
    // The counter starts just short of its largest value, so that the run passes it.
    qint32 offset = largest - 30000;
    RowCounts counts(firstRow, lastRow);
    for (int question = 0; question < 60000; ++question) {
        row = drawQuestionRow(random, row, recentRows, firstRow, lastRow, offset);
        QVERIFY2(row >= firstRow && row <= lastRow, qPrintable(QString::number(row)));
        // The check runs before the shift below, so the new row is tested against the four rows
        // that came before it.
        QVERIFY2(!contains(recentRows, row), qPrintable(QStringLiteral("row %1 again").arg(row)));
        recentRows = {recentRows[1], recentRows[2], recentRows[3], row};
        counts.add(row);
        // The counter moves 0, 1 or 2 times in turn, 60000 times over the run: 30000 steps bring
        // it to largest, and a wrap to 0 on the next step would leave 29999 at the end, which the
        // bound below admits.
        for (int tick = question % 3; tick > 0; --tick)
            offset = nextRandomOffset(offset);
    }
    QVERIFY(offset >= 0 && offset < 30000);
    QVERIFY_EVEN(counts);
}

void QuestionDrawTest::drawQuestionRowDrawsTheFirstQuestion_data()
{
    addLevelRanges();
}

void QuestionDrawTest::drawQuestionRowDrawsTheFirstQuestion()
{
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    std::mt19937 random(drawSeed);
    RowCounts counts(firstRow, lastRow);
    for (int run = 0; run < 200 * (lastRow - firstRow + 1); ++run) {
        // With current row 0 and all recent rows 0, every call must draw; the offset changes with
        // each run, and 200 draws fall on each row on average.
        const qint32 row = drawQuestionRow(random, 0, {0, 0, 0, 0}, firstRow, lastRow, run);
        QVERIFY2(row >= firstRow && row <= lastRow, qPrintable(QString::number(row)));
        counts.add(row);
    }
    QVERIFY_EVEN(counts);
}

void QuestionDrawTest::drawQuestionRowKeepsACurrentRowThatPasses()
{
    // The current row is tested before any draw: one that passes stays, and the generator is left untouched.
    std::mt19937 random(drawSeed);
    const std::mt19937 before = random;
    // 7 lies in 1 to 9 and is not among 1, 2, 3 and 4, so it comes back as it is; comparing the
    // engines compares their whole state.
    QCOMPARE(drawQuestionRow(random, 7, {1, 2, 3, 4}, 1, 9, 0), 7);
    QVERIFY(random == before);
}

void QuestionDrawTest::nextRandomOffsetCounts_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("next");
    QTest::newRow("from 0") << 0 << 1;
    QTest::newRow("from 455") << 455 << 456;
    // The step past largest is not a row here; the run in
    // drawQuestionRowKeepsToTheRangeAndAvoidsTheLastFour crosses it.
    QTest::newRow("to the largest") << largest - 1 << largest;
}

void QuestionDrawTest::nextRandomOffsetCounts()
{
    QFETCH(int, offset);
    QFETCH(int, next);
    QCOMPARE(nextRandomOffset(offset), next);
}

void QuestionDrawTest::nineMinusFiveComesFromEachOfItsRows_data()
{
    // Fills the level, rows and twiceInARow columns that the test fetches, for levels 1 to 20.
    addNineMinusFiveRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
}

void QuestionDrawTest::nineMinusFiveComesFromEachOfItsRows()
{
    QFETCH(int, level);
    QFETCH(QList<int>, rows);
    QFETCH(bool, twiceInARow);
    const std::optional<LevelParameters> parameters = levelParameters(level);
    QVERIFY(parameters.has_value());
    std::mt19937 random(drawSeed);
    std::array<qint32, 4> recentRows{0, 0, 0, 0};
    qint32 row = 0;
    NineMinusFive seen;
    for (int question = 0; question < 30000; ++question) {
        // The question index serves as the offset, so the offset changes on every call.
        row = drawQuestionRow(random, row, recentRows, parameters->firstRow, parameters->lastRow, question);
        recentRows = {recentRows[1], recentRows[2], recentRows[3], row};
        const Subtraction &posed = subtractionTable(row);
        // Each drawn row is noted together with whether its subtraction is 9 - 5; at the end both
        // the set of such rows and the twiceInARow flag must match the expected values.
        seen.add(row, posed.minuend == 9 && posed.subtrahend == 5);
    }
    QCOMPARE(seen.rows, QSet<int>(rows.begin(), rows.end()));
    QCOMPARE(seen.twiceInARow, twiceInARow);
}

QTEST_GUILESS_MAIN(QuestionDrawTest)
#include "tst_questiondraw.moc"
