// The draw of the next question: its range, its memory of the last four rows, its evenness and the counter.

#include "questiondraw.h"
#include "tables.h"
#include "testsupport.h"
#include "unit1.h"

#include <QMap>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

namespace {

// A fixed seed makes every run draw the same sequence, so the evenness checks give the same result
// each time.
constexpr std::mt19937::result_type seed = 20240611;
// The counter's top value, used to push offsets, and offsets plus rows, past the qint32 range.
constexpr qint32 largest = std::numeric_limits<qint32>::max();

// How often each row from firstRow to lastRow came up.
class RowCounts
{
public:
    // One slot per row from firstRow to lastRow inclusive; rows 4 to 15 give 12 slots.
    RowCounts(qint32 firstRow, qint32 lastRow) : m_firstRow(firstRow), m_counts(std::size_t(lastRow - firstRow + 1))
    {
    }
    void add(qint32 row)
    {
        // The slot is the row minus firstRow, so row 4 in 4 to 15 is slot 0; at() throws for a row
        // outside the range, which is why callers check the range first.
        ++m_counts.at(std::size_t(row - m_firstRow));
        ++m_total;
    }
    bool everyRowCameUp() const
    {
        // A row never drawn leaves a zero slot and fails this check, whatever the chi-square says.
        return std::find(m_counts.begin(), m_counts.end(), 0) == m_counts.end();
    }
    // Pearson's statistic against equal likelihood of every row.
    double chiSquare() const
    {
        // This is the count each row gets under an even draw: 10000 draws over 10 rows expect 1000
        // each, and a row seen 1100 times adds 100 × 100 / 1000 = 10.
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
        // Degrees of freedom are the rows less one; for 10 rows the bound is 9 + 8 × √18 ≈ 42.9.
        const double freedom = double(m_counts.size() - 1);
        return freedom + 8 * std::sqrt(2 * freedom);
    }

private:
    qint32 m_firstRow;
    std::vector<int> m_counts;
    int m_total = 0;
};

// QVERIFY returns from the enclosing test, so the chi-square check runs only when every row came
// up. On failure, the message shows the statistic and its bound. The do/while(false) lets the
// macro stand as one statement.
#define QVERIFY_EVEN(counts)                                                                                      \
    do {                                                                                                          \
        QVERIFY((counts).everyRowCameUp());                                                                       \
        QVERIFY2((counts).chiSquare() < (counts).chiSquareBound(),                                                \
                 qPrintable(QStringLiteral("chi-square %1, bound %2")                                             \
                                .arg((counts).chiSquare())                                                        \
                                .arg((counts).chiSquareBound())));                                                \
    } while (false)

// The row ranges of the level groups, for the pure draw.
void addLevelRanges()
{
    // Each row gives firstRow and lastRow for drawQuestionRow directly, one level group per row.
    // The ranges overlap, and all start at 1 or above.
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

// A fresh program with a generator of fixed seed, a game set up at the level.
std::unique_ptr<TForm1> windowAtLevel(int level)
{
    // The window's generator is seeded after construction and before jouer, so every draw the
    // tests watch starts from the fixed seed. jouer leaves questionRow and recentRows at zero and
    // sets the level's row range read below.
    auto window = createWindow();
    window->random.seed(seed);
    window->state.playerName = QStringLiteral("Anna");
    window->state.level = level;
    window->jouer();
    return window;
}

// Where the question 9 - 5 came from in a run of questions, and whether it came twice in a row.
struct NineMinusFive
{
    QSet<int> rows;
    bool twiceInARow = false;
    bool previous = false;
    // twiceInARow latches true once two consecutive questions are 9 - 5 and never resets; previous
    // holds whether the last question added was 9 - 5.
    void add(qint32 row, bool isNineMinusFive)
    {
        if (isNineMinusFive)
            rows.insert(row);
        twiceInARow = twiceInARow || (isNineMinusFive && previous);
        previous = isNineMinusFive;
    }
};

// Levels up to 9 expect 9 - 5 never, levels 10 to 16 only from row 24, and levels from 17 from
// rows 24, 42 and 43. Two of those rows are neighbours, and since the memory avoids rows rather
// than questions, 9 - 5 may come twice running there.
void addNineMinusFiveRows(std::initializer_list<int> levels)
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

bool contains(const std::array<qint32, 4> &rows, qint32 row)
{
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

} // namespace

// QtTest runs the slots in declaration order. The first group drives the draw functions with their
// own generators, the second drives the window through proposer and Timer1Timer.
class DrawTest : public QObject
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

    void proposerPosesTheDrawnQuestion_data();
    void proposerPosesTheDrawnQuestion();
    void proposerDrawsEvenlyFromTheLevel_data();
    void proposerDrawsEvenlyFromTheLevel();
    void firstQuestionOfARunIsDrawn_data();
    void firstQuestionOfARunIsDrawn();
    void nineMinusFiveComesFromEachOfItsRows_data();
    void nineMinusFiveComesFromEachOfItsRows();
    void proposerPosesNineMinusFiveFromEachOfItsRows_data();
    void proposerPosesNineMinusFiveFromEachOfItsRows();
    void proposerAtTheLargestOffset();
    void timer1AdvancesTheCounter();
};

void DrawTest::drawRowIsEvenOverItsRange_data()
{
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("offset");
    // The offsets largest - lastRow, largest - 1 and largest make offset plus a drawn row pass the
    // qint32 range; the row must still stay within 0 to lastRow and spread evenly.
    for (const int lastRow : {9, 15, 43, 56})
        for (const int offset : {0, 1, 455, 123456, largest - lastRow, largest - 1, largest})
            QTest::addRow("rows 0 to %d, offset %d", lastRow, offset) << lastRow << offset;
}

void DrawTest::drawRowIsEvenOverItsRange()
{
    QFETCH(int, lastRow);
    QFETCH(int, offset);
    std::mt19937 random(seed);
    RowCounts counts(0, lastRow);
    // 1000 draws per row: lastRow 9 gives 10000 draws, 1000 expected per row.
    for (int draw = 0; draw < 1000 * (lastRow + 1); ++draw) {
        const qint32 row = drawRow(random, lastRow, offset);
        QVERIFY2(row >= 0 && row <= lastRow, qPrintable(QString::number(row)));
        counts.add(row);
    }
    QVERIFY_EVEN(counts);
}

void DrawTest::drawRowShiftsTheDrawByTheOffset_data()
{
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("offset");
    QTest::newRow("no offset") << 9 << 0;
    QTest::newRow("offset 1") << 9 << 1;
    // 57000 is a multiple of the 57 rows 0 to 56, so each shifted draw is expected to land where
    // the unshifted one did.
    QTest::newRow("offset of a multiple of the range") << 56 << 57 * 1000;
    // largest - 20 plus any row above 20 exceeds qint32.
    QTest::newRow("offset whose sum passes the largest counter") << 56 << largest - 20;
    QTest::newRow("largest offset") << 43 << largest;
}

void DrawTest::drawRowShiftsTheDrawByTheOffset()
{
    QFETCH(int, lastRow);
    QFETCH(int, offset);
    std::mt19937 random(seed);
    // The twin with the same seed gives the unshifted draw, so drawRow must take exactly one
    // uniform draw over 0 to lastRow per call and add the offset modulo lastRow + 1. With lastRow
    // 9 and offset 1, a twin draw of 9 expects (9 + 1) % 10 = 0.
    std::mt19937 twin(seed);
    std::uniform_int_distribution<qint32> uniform(0, lastRow);
    for (int draw = 0; draw < 200; ++draw) {
        // Done in 64 bits, so an offset of largest plus a row does not overflow the expected
        // value.
        const qint64 expected = (qint64(uniform(twin)) + offset) % (qint64(lastRow) + 1);
        QCOMPARE(drawRow(random, lastRow, offset), qint32(expected));
    }
}

void DrawTest::drawQuestionRowKeepsToTheRangeAndAvoidsTheLastFour_data()
{
    addLevelRanges();
}

void DrawTest::drawQuestionRowKeepsToTheRangeAndAvoidsTheLastFour()
{
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    std::mt19937 random(seed);
    // As at the start of a game: current row 0 and a memory of zeros, both below every firstRow
    // here, so they never block a row.
    std::array<qint32, 4> recentRows{0, 0, 0, 0};
    qint32 row = 0;
    // The counter starts just short of its largest value, so that the run passes it.
    qint32 offset = largest - 30000;
    RowCounts counts(firstRow, lastRow);
    for (int question = 0; question < 60000; ++question) {
        // The row just drawn is already in recentRows, so as the current row it never passes and
        // each call draws anew.
        row = drawQuestionRow(random, row, recentRows, firstRow, lastRow, offset);
        QVERIFY2(row >= firstRow && row <= lastRow, qPrintable(QString::number(row)));
        QVERIFY2(!contains(recentRows, row), qPrintable(QStringLiteral("row %1 again").arg(row)));
        // The memory shifts left: the oldest row drops out and the newest goes last.
        recentRows = {recentRows[1], recentRows[2], recentRows[3], row};
        counts.add(row);
        // Questions tick the counter 0, 1 and 2 times in turn, 60000 ticks in all. The first 30000
        // bring it to largest, and the rest must leave it non-negative and below 30000 rather than
        // overflowing.
        for (int tick = question % 3; tick > 0; --tick)
            offset = nextRandomOffset(offset);
    }
    QVERIFY(offset >= 0 && offset < 30000);
    QVERIFY_EVEN(counts);
}

void DrawTest::drawQuestionRowDrawsTheFirstQuestion_data()
{
    addLevelRanges();
}

void DrawTest::drawQuestionRowDrawsTheFirstQuestion()
{
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    std::mt19937 random(seed);
    RowCounts counts(firstRow, lastRow);
    // 200 runs per row. The run number doubles as the counter, so the first question of a run is
    // drawn under many offsets, with no current row and an empty memory.
    for (int run = 0; run < 200 * (lastRow - firstRow + 1); ++run) {
        const qint32 row = drawQuestionRow(random, 0, {0, 0, 0, 0}, firstRow, lastRow, run);
        QVERIFY2(row >= firstRow && row <= lastRow, qPrintable(QString::number(row)));
        counts.add(row);
    }
    QVERIFY_EVEN(counts);
}

void DrawTest::drawQuestionRowKeepsACurrentRowThatPasses()
{
    // The current row is tested before any draw: one that passes stays, and the generator is left untouched.
    std::mt19937 random(seed);
    // std::mt19937 copies and compares by state. Row 7 is within 1 to 9 and not in {1, 2, 3, 4},
    // so it is kept without a draw.
    const std::mt19937 before = random;
    QCOMPARE(drawQuestionRow(random, 7, {1, 2, 3, 4}, 1, 9, 0), 7);
    QVERIFY(random == before);
}

void DrawTest::nextRandomOffsetCounts_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("next");
    // Each call adds one; from largest - 1 it reaches largest exactly.
    QTest::newRow("from 0") << 0 << 1;
    QTest::newRow("from 455") << 455 << 456;
    QTest::newRow("to the largest") << largest - 1 << largest;
}

void DrawTest::nextRandomOffsetCounts()
{
    QFETCH(int, offset);
    QFETCH(int, next);
    QCOMPARE(nextRandomOffset(offset), next);
}

void DrawTest::proposerPosesTheDrawnQuestion_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("veilErase");
    QTest::addColumn<bool>("showCover");
    // veilErase and showCover are what proposer must set for the level's display mode. Levels 0
    // and 21 expect the same values as display mode 2.
    QTest::newRow("level 1, display mode 1") << 1 << 70 << true;
    QTest::newRow("level 2, display mode 12") << 2 << 70 << false;
    QTest::newRow("level 3, display mode 2") << 3 << 2 << true;
    QTest::newRow("level 10, display mode 1") << 10 << 70 << true;
    QTest::newRow("level 13, display mode 12") << 13 << 70 << false;
    QTest::newRow("level 20, display mode 2") << 20 << 2 << true;
    QTest::newRow("level 0, no display mode of its own") << 0 << 2 << true;
    QTest::newRow("level 21, played as 20") << 21 << 2 << true;
}

void DrawTest::proposerPosesTheDrawnQuestion()
{
    QFETCH(int, level);
    QFETCH(int, veilErase);
    QFETCH(bool, showCover);

    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    GameState &state = window->state;
    const qint32 first = state.firstRow;
    // What the last question, answered after a wrong try, left behind.
    state.recentRows = {first, first + 1, first + 2, first + 3};
    state.questionRow = first + 3;
    state.answerText = QStringLiteral("12");
    // Every field gets a value proposer must overwrite. showCover starts as the opposite of the
    // expected value, so the check shows proposer set it.
    state.veilErase = 255;
    state.showCover = !showCover;
    state.wrongAttempts = 3;
    state.questionSolved = 1;

    window->proposer();

    const qint32 row = state.questionRow;
    QVERIFY(row >= state.firstRow && row <= state.lastRow);
    QVERIFY(row > first + 3 || row < first);
    // proposer shifts the memory by one and appends the new row.
    QCOMPARE(state.recentRows, (std::array<qint32, 4>{first + 1, first + 2, first + 3, row}));
    const Subtraction &question = subtractionTable(row);
    // The text is built as "minuend - subtrahend" from the table row, for example "9 - 5".
    QCOMPARE(state.questionText, QStringLiteral("%1 - %2").arg(question.minuend).arg(question.subtrahend));
    QCOMPARE(state.minuend, question.minuend);
    QCOMPARE(state.subtrahend, question.subtrahend);
    QCOMPARE(state.expectedResult, question.minuend - question.subtrahend);
    // The answer, wrong tries and solved flag are reset for the new question.
    QCOMPARE(state.answerText, QString());
    QCOMPARE(state.veilErase, veilErase);
    QCOMPARE(state.showCover, showCover);
    QCOMPARE(state.wrongAttempts, 0);
    QCOMPARE(state.questionSolved, 0);
}

void DrawTest::proposerDrawsEvenlyFromTheLevel_data()
{
    QTest::addColumn<int>("level");
    for (const int level : {1, 10, 17, 19})
        QTest::addRow("level %d", level) << level;
}

void DrawTest::proposerDrawsEvenlyFromTheLevel()
{
    QFETCH(int, level);
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    const GameState &state = window->state;
    RowCounts counts(state.firstRow, state.lastRow);
    std::array<qint32, 4> posed{0, 0, 0, 0};
    // 40 questions per row of the level's range.
    for (int question = 0; question < 40 * (state.lastRow - state.firstRow + 1); ++question) {
        window->proposer();
        const qint32 row = state.questionRow;
        QVERIFY2(row >= state.firstRow && row <= state.lastRow, qPrintable(QString::number(row)));
        QVERIFY2(!contains(posed, row), qPrintable(QStringLiteral("row %1 again").arg(row)));
        posed = {posed[1], posed[2], posed[3], row};
        // The window's memory must follow exactly the last four rows posed, starting from zeros.
        QCOMPARE(state.recentRows, posed);
        QCOMPARE(state.expectedResult, state.minuend - state.subtrahend);
        counts.add(row);
        // Timer1Timer ticks 0 to 3 times between questions, so the offset changes unevenly from
        // one question to the next.
        for (int tick = question % 4; tick > 0; --tick)
            window->Timer1Timer();
    }
    QVERIFY_EVEN(counts);
}

void DrawTest::firstQuestionOfARunIsDrawn_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("randomOffset");
    // The counter at 0, 5 and largest when the first question is drawn; level 0 is included.
    for (const int level : {0, 1, 7, 13, 17, 19})
        for (const int offset : {0, 5, largest})
            QTest::addRow("level %d, counter at %d", level, offset) << level << offset;
}

void DrawTest::firstQuestionOfARunIsDrawn()
{
    QFETCH(int, level);
    QFETCH(int, randomOffset);
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    GameState &state = window->state;
    // After jouer the run starts with no current row and an empty memory.
    QCOMPARE(state.questionRow, 0);
    QCOMPARE(state.recentRows, (std::array<qint32, 4>{0, 0, 0, 0}));
    state.randomOffset = randomOffset;

    window->proposer();

    QVERIFY(state.questionRow >= state.firstRow && state.questionRow <= state.lastRow);
    // The first question fills only the newest slot of the memory.
    QCOMPARE(state.recentRows, (std::array<qint32, 4>{0, 0, 0, state.questionRow}));
    QVERIFY(!state.questionText.isEmpty());
}

void DrawTest::nineMinusFiveComesFromEachOfItsRows_data()
{
    addNineMinusFiveRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
}

void DrawTest::nineMinusFiveComesFromEachOfItsRows()
{
    QFETCH(int, level);
    QFETCH(QList<int>, rows);
    QFETCH(bool, twiceInARow);
    const std::optional<LevelParameters> parameters = levelParameters(level);
    QVERIFY(parameters.has_value());
    std::mt19937 random(seed);
    std::array<qint32, 4> recentRows{0, 0, 0, 0};
    qint32 row = 0;
    NineMinusFive seen;
    // 30000 questions drawn directly over the level's range, the question number serving as the
    // counter.
    for (int question = 0; question < 30000; ++question) {
        row = drawQuestionRow(random, row, recentRows, parameters->firstRow, parameters->lastRow, question);
        recentRows = {recentRows[1], recentRows[2], recentRows[3], row};
        const Subtraction &posed = subtractionTable(row);
        // A question counts as 9 - 5 by its numbers, whichever row holds it.
        seen.add(row, posed.minuend == 9 && posed.subtrahend == 5);
    }
    // The rows 9 - 5 came from must be exactly the expected set, no more and no fewer, in this
    // seeded run.
    QCOMPARE(seen.rows, QSet<int>(rows.begin(), rows.end()));
    QCOMPARE(seen.twiceInARow, twiceInARow);
}

void DrawTest::proposerPosesNineMinusFiveFromEachOfItsRows_data()
{
    addNineMinusFiveRows({9, 10, 17});
}

void DrawTest::proposerPosesNineMinusFiveFromEachOfItsRows()
{
    QFETCH(int, level);
    QFETCH(QList<int>, rows);
    QFETCH(bool, twiceInARow);
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    const GameState &state = window->state;
    NineMinusFive seen;
    // 1500 questions through proposer, with one tick after each; here 9 - 5 is recognised by its
    // text.
    for (int question = 0; question < 1500; ++question) {
        window->proposer();
        seen.add(state.questionRow, state.questionText == QLatin1String("9 - 5"));
        window->Timer1Timer();
    }
    QCOMPARE(seen.rows, QSet<int>(rows.begin(), rows.end()));
    QCOMPARE(seen.twiceInARow, twiceInARow);
}

void DrawTest::proposerAtTheLargestOffset()
{
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(20);
    GameState &state = window->state;
    // Starts 100 short of largest; each question ticks once until the counter reaches largest.
    state.randomOffset = largest - 100;
    RowCounts counts(state.firstRow, state.lastRow);
    for (int question = 0; question < 600; ++question) {
        window->proposer();
        QVERIFY2(state.questionRow >= state.firstRow && state.questionRow <= state.lastRow,
                 qPrintable(QString::number(state.questionRow)));
        counts.add(state.questionRow);
        // Ticking stops at largest, so the rest of the 600 questions are drawn with the counter at
        // its top value.
        if (state.randomOffset != largest)
            window->Timer1Timer();
    }
    QCOMPARE(state.randomOffset, largest);
    // Every row of level 20 still comes up with offsets at the very top.
    QVERIFY(counts.everyRowCameUp());

    // One tick more does not turn the counter negative, and the draw goes on within the level.
    window->Timer1Timer();
    QVERIFY(state.randomOffset >= 0);
    for (int question = 0; question < 200; ++question) {
        window->proposer();
        QVERIFY(state.questionRow >= state.firstRow && state.questionRow <= state.lastRow);
        window->Timer1Timer();
    }
}

void DrawTest::timer1AdvancesTheCounter()
{
    TemporaryWorkDir dir;
    const auto window = createWindow();
    QCOMPARE(window->state.randomOffset, 0);
    QVERIFY(window->Timer1->isActive());
    // The window starts Timer1 itself with a 456 ms interval, and each tick adds one to
    // randomOffset.
    QCOMPARE(window->Timer1->interval(), 456);
    window->Timer1Timer();
    QCOMPARE(window->state.randomOffset, 1);
    // A counter set by hand is advanced from where it was set.
    window->state.randomOffset = 455;
    window->Timer1Timer();
    QCOMPARE(window->state.randomOffset, 456);
}

QTEST_MAIN(DrawTest)
#include "tst_draw.moc"
