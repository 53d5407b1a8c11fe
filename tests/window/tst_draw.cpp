// The questions the window poses: "proposer" drawing from the level's rows, and the counter's clock.

#include "drawchecks.h"
#include "tables.h"
#include "testsupport.h"
#include "unit1.h"

#include <QTest>
#include <QTimer>
#include <limits>

namespace {

// Largest qint32, the top of the range the counter is driven to below.
constexpr qint32 largest = std::numeric_limits<qint32>::max();

// A fresh program with a generator of fixed seed, a game set up at the level.
std::unique_ptr<TestForm1> windowAtLevel(int level)
{
    auto window = createWindow();
    // Seeded before jouer, so the draws that follow are reproducible.
    window->random.seed(drawSeed);
    window->state.playerName = QStringLiteral("Anna");
    window->state.level = level;
    window->jouer();
    return window;
}

} // namespace

class DrawTest : public QObject
{
    Q_OBJECT

private slots:
    void proposerPosesTheDrawnQuestion_data();
    void proposerPosesTheDrawnQuestion();
    void proposerDrawsEvenlyFromTheLevel_data();
    void proposerDrawsEvenlyFromTheLevel();
    void firstQuestionOfARunIsDrawn_data();
    void firstQuestionOfARunIsDrawn();
    void proposerPosesNineMinusFiveFromEachOfItsRows_data();
    void proposerPosesNineMinusFiveFromEachOfItsRows();
    void proposerAtTheLargestOffset();
    void timer1AdvancesTheCounter();
};

void DrawTest::proposerPosesTheDrawnQuestion_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("veilErase");
    QTest::addColumn<bool>("showCover");
    // How each display mode looks is the core's; these rows give the veil and the cover each of their values.
    QTest::newRow("level 2, display mode 12") << 2 << 70 << false;
    QTest::newRow("level 3, display mode 2") << 3 << 2 << true;
}

void DrawTest::proposerPosesTheDrawnQuestion()
{
    QFETCH(int, level);
    QFETCH(int, veilErase);
    QFETCH(bool, showCover);

    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    GameState &state = window->state;
    // Rows are set relative to the level's first row, so the setup fits any level.
    const qint32 first = state.firstRow;
    // What the last question, answered after a wrong try, left behind.
    state.recentRows = {first, first + 1, first + 2, first + 3};
    state.questionRow = first + 3;
    state.answerText = QStringLiteral("12");
    state.veilErase = 255;
    state.showCover = !showCover;
    state.wrongAttempts = 3;
    // The wrong attempts and solved flag left by the last question must all be reset by the draw.
    state.questionSolved = 1;

    window->proposer();

    const qint32 row = state.questionRow;
    // The new row lies in the level's range and, since the recent rows are first to first + 3,
    // beyond first + 3.
    QVERIFY(row >= state.firstRow && row <= state.lastRow);
    QVERIFY(row > first + 3 || row < first);
    // recentRows shifts left by one, dropping first and adding the posed row at the end.
    QCOMPARE(state.recentRows, (std::array<qint32, 4>{first + 1, first + 2, first + 3, row}));
    const Subtraction &question = subtractionTable(row);
    // Text and terms come from the table row, and the expected result is their difference.
    QCOMPARE(state.questionText, QStringLiteral("%1 - %2").arg(question.minuend).arg(question.subtrahend));
    QCOMPARE(state.minuend, question.minuend);
    QCOMPARE(state.subtrahend, question.subtrahend);
    QCOMPARE(state.expectedResult, question.minuend - question.subtrahend);
    QCOMPARE(state.answerText, QString());
    // The veil and cover take the level's display values, and the answer and counts of the last
    // question are cleared.
    QCOMPARE(state.veilErase, veilErase);
    QCOMPARE(state.showCover, showCover);
    QCOMPARE(state.wrongAttempts, 0);
    QCOMPARE(state.questionSolved, 0);
}

void DrawTest::proposerDrawsEvenlyFromTheLevel_data()
{
    QTest::addColumn<int>("level");
    // The draw's evenness over every level's range is the core's; these take two ranges through the window.
    for (const int level : {10, 19})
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
    // Forty draws per row of the level: for a range of 10 rows, 400 draws.
    for (int question = 0; question < 40 * (state.lastRow - state.firstRow + 1); ++question) {
        window->proposer();
        const qint32 row = state.questionRow;
        QVERIFY2(row >= state.firstRow && row <= state.lastRow, qPrintable(QString::number(row)));
        // No row is posed while it is among the last four posed, tracked here apart from the
        // window's recentRows.
        QVERIFY2(!contains(posed, row), qPrintable(QStringLiteral("row %1 again").arg(row)));
        posed = {posed[1], posed[2], posed[3], row};
        QCOMPARE(state.recentRows, posed);
        QCOMPARE(state.expectedResult, state.minuend - state.subtrahend);
        counts.add(row);
        // Between draws the counter advances 0 to 3 ticks, cycling with the question number, so
        // draws happen at varying offsets.
        for (int tick = question % 4; tick > 0; --tick)
            window->Timer1Timer();
    }
    QVERIFY_EVEN(counts);
}

void DrawTest::firstQuestionOfARunIsDrawn_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("randomOffset");
    QTest::newRow("level 0, counter at 0") << 0 << 0;
    QTest::newRow("level 13, counter at 5") << 13 << 5;
    QTest::newRow("level 19, counter at its largest") << 19 << largest;
}

void DrawTest::firstQuestionOfARunIsDrawn()
{
    QFETCH(int, level);
    QFETCH(int, randomOffset);
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    GameState &state = window->state;
    // A fresh game has row 0 and all four recent rows 0.
    QCOMPARE(state.questionRow, 0);
    QCOMPARE(state.recentRows, (std::array<qint32, 4>{0, 0, 0, 0}));
    state.randomOffset = randomOffset;

    window->proposer();

    QVERIFY(state.questionRow >= state.firstRow && state.questionRow <= state.lastRow);
    // Only the last slot takes the drawn row; the zeros shift along.
    QCOMPARE(state.recentRows, (std::array<qint32, 4>{0, 0, 0, state.questionRow}));
    QVERIFY(!state.questionText.isEmpty());
}

void DrawTest::proposerPosesNineMinusFiveFromEachOfItsRows_data()
{
    addNineMinusFiveRows({10, 17});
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
    // 1500 draws with one counter tick between each, recording which rows give "9 - 5" and whether
    // it came twice in a row.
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
    // Counter placed 100 below the largest qint32; the loop ticks it up to the largest and then
    // stops ticking, so later draws all use that offset.
    state.randomOffset = largest - 100;
    RowCounts counts(state.firstRow, state.lastRow);
    for (int question = 0; question < 600; ++question) {
        window->proposer();
        QVERIFY2(state.questionRow >= state.firstRow && state.questionRow <= state.lastRow,
                 qPrintable(QString::number(state.questionRow)));
        counts.add(state.questionRow);
        if (state.randomOffset != largest)
            window->Timer1Timer();
    }
    QCOMPARE(state.randomOffset, largest);
    // At that offset the draw still reaches every row of level 20.
    QVERIFY(counts.everyRowCameUp());

    // One tick more does not turn the counter negative, and the draw goes on within the level.
    window->Timer1Timer();
    // The counter must not go negative after that tick, and further draws stay within the level's
    // rows.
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
    // Timer1 runs from the window's creation at 456 ms a tick.
    QVERIFY(window->Timer1->isActive());
    QCOMPARE(window->Timer1->interval(), 456);
    window->Timer1Timer();
    QCOMPARE(window->state.randomOffset, 1);
    // Each tick adds one, 455 to 456 here, so the counter does not wrap at the timer's interval
    // value.
    window->state.randomOffset = 455;
    window->Timer1Timer();
    QCOMPARE(window->state.randomOffset, 456);
}

QTEST_MAIN(DrawTest)
#include "tst_draw.moc"
