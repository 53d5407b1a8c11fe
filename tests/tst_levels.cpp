// The question table, the level table and the set-up of a game at a level.

#include "gauge.h"
#include "tables.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <limits>

namespace {

// Every row of the level table, once per bonus given.
void addLevelTable(std::initializer_list<int> bonuses)
{
    // Both levelTableGivesEachLevel and jouerSetsUpTheLevel use these columns. The first fetches
    // only level, firstRow, lastRow, displayMode and interval, so levelAfter and bonus matter only
    // to jouerSetsUpTheLevel.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("levelAfter");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("displayMode");
    QTest::addColumn<int>("interval");

    struct Row
    {
        int level, firstRow, lastRow, displayMode, interval;
    };
    // interval here is the base before any bonus: 750 for levels 1–9, 850 for 10–12 and 950 for
    // 13–20. Levels 1–12 come in threes with display modes 1, 12, 2, while levels 13–20 alternate
    // between modes 12 and 2.
    static constexpr Row table[] = {
        {1, 1, 9, 1, 750},    {2, 1, 9, 12, 750},   {3, 1, 9, 2, 750},    {4, 4, 15, 1, 750},
        {5, 4, 15, 12, 750},  {6, 4, 15, 2, 750},   {7, 7, 20, 1, 750},   {8, 7, 20, 12, 750},
        {9, 7, 20, 2, 750},   {10, 10, 25, 1, 850}, {11, 10, 25, 12, 850}, {12, 10, 25, 2, 850},
        {13, 12, 28, 12, 950}, {14, 12, 28, 2, 950}, {15, 16, 33, 12, 950}, {16, 16, 33, 2, 950},
        {17, 20, 43, 12, 950}, {18, 20, 43, 2, 950}, {19, 4, 56, 12, 950},  {20, 4, 56, 2, 950},
    };
    // The bonus loop is outermost, so {0, 75} yields 40 rows. levelAfter equals level because
    // every level from 1 to 20 stays as it is. For example, level 10 with bonus 75 expects an
    // interval of 850 + 75 = 925.
    for (const int bonus : bonuses)
        for (const Row &row : table)
            QTest::addRow("level %d, bonus %d", row.level, bonus)
                << row.level << bonus << row.level << row.firstRow << row.lastRow << row.displayMode
                << row.interval + bonus;
}

// A fresh program whose chosen pupil is Anna, at the given level.
std::unique_ptr<TForm1> windowAtLevel(int level)
{
    // Only the state fields are set here; jouer is not called, so each test decides when the
    // set-up runs.
    auto window = createWindow();
    window->state.playerName = QStringLiteral("Anna");
    window->state.level = level;
    return window;
}

} // namespace

// Each slot ending in _data fills the rows for the slot of the same name without that suffix.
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

    void jouerSetsUpTheLevel_data();
    void jouerSetsUpTheLevel();
    void jouerLeavesTheRestAlone();
    void levelBelowOneKeepsThePreviousRows_data();
    void levelBelowOneKeepsThePreviousRows();
    void bonusIsAddedOnceAtEverySetUp();
    void captionsNameThePupilAndTheLevel_data();
    void captionsNameThePupilAndTheLevel();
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
    // expectedRow is the next row to be filled. Each block must start exactly there, so a gap or
    // overlap between blocks fails before any row is tested. The blocks hold 9+6+5+5+8+19+4 = 56
    // questions, which leaves the counter at 57.
    int expectedRow = 1;
    for (const auto &[firstRow, questions] : blocks) {
        QCOMPARE(firstRow, expectedRow);
        // Each question is written "minuend-subtrahend", so after splitting on '-', element 0 is
        // the minuend. Block 34 lists 9-5 twice, at rows 42 and 43.
        for (const QString &question : questions.split(QLatin1Char(' '))) {
            const QStringList numbers = question.split(QLatin1Char('-'));
            QTest::addRow("row %d: %s", expectedRow, qPrintable(question))
                << expectedRow << numbers.at(0).toInt() << numbers.at(1).toInt();
            ++expectedRow;
        }
    }
    QCOMPARE(expectedRow, 57);
}

void LevelsTest::questionTableHoldsEachRowAsWritten()
{
    QFETCH(int, row);
    QFETCH(int, minuend);
    QFETCH(int, subtrahend);
    // Rows are numbered from 1, as in the data, so row 1 must be 2-1.
    QCOMPARE(subtractionTable(row).minuend, minuend);
    QCOMPARE(subtractionTable(row).subtrahend, subtrahend);
}

void LevelsTest::questionTableHasOnlySmallDifferences()
{
    // Each row must satisfy 1 ≤ subtrahend ≤ minuend ≤ 10, so every difference lies between 0 and
    // 9; 1-1 gives 0.
    QCOMPARE(subtractionRowCount, 56);
    for (int row = 1; row <= subtractionRowCount; ++row) {
        const Subtraction &question = subtractionTable(row);
        QVERIFY2(1 <= question.subtrahend && question.subtrahend <= question.minuend && question.minuend <= 10,
                 qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

void LevelsTest::onlyNineMinusFiveStandsMoreThanOnce()
{
    // The map gathers the rows of each question. 9-5 stands at rows 24, 42 and 43, so 56 rows give
    // 54 keys. A size of exactly 54 therefore proves that no other question repeats.
    QMap<std::pair<int, int>, QList<int>> rowsOf;
    for (int row = 1; row <= subtractionRowCount; ++row)
        rowsOf[{subtractionTable(row).minuend, subtractionTable(row).subtrahend}].append(row);
    QCOMPARE(rowsOf.value({9, 5}), (QList<int>{24, 42, 43}));
    QCOMPARE(rowsOf.size(), 54);
}

void LevelsTest::levelTableGivesEachLevel_data()
{
    // levelParameters takes no bonus, so only bonus 0 is listed, and the expected interval is the
    // table's base.
    addLevelTable({0});
}

void LevelsTest::levelTableGivesEachLevel()
{
    QFETCH(int, level);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, displayMode);
    QFETCH(int, interval);
    const std::optional<LevelParameters> parameters = levelParameters(level);
    QVERIFY(parameters.has_value());
    QCOMPARE(parameters->firstRow, firstRow);
    QCOMPARE(parameters->lastRow, lastRow);
    QCOMPARE(parameters->displayMode, displayMode);
    QCOMPARE(parameters->interval, interval);
}

void LevelsTest::levelTableHasNoOtherLevel_data()
{
    QTest::addColumn<int>("level");
    // 0 and 21 are the nearest neighbours of the valid range 1–20; the int extremes check that the
    // lookup rejects them as well.
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("21") << 21;
    QTest::newRow("largest") << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << std::numeric_limits<int>::min();
}

void LevelsTest::levelTableHasNoOtherLevel()
{
    QFETCH(int, level);
    QVERIFY(!levelParameters(level).has_value());
    // Checked on every row, so a change to the level count fails alongside the out-of-range
    // lookups.
    QCOMPARE(levelCount, 20);
}

void LevelsTest::jouerSetsUpTheLevel_data()
{
    addLevelTable({0, 75});
    for (const int bonus : {0, 75}) {
        // These rows run on a fresh window with no earlier set-up. A level of 0 or below stays
        // unchanged and gets rows 1–9, mode 2 and 750. A level above 20 becomes 20 and takes level
        // 20's row: 4–56, mode 2, 950 + bonus.
        QTest::addRow("level 0 at start, bonus %d", bonus) << 0 << bonus << 0 << 1 << 9 << 2 << 750 + bonus;
        QTest::addRow("level -4 at start, bonus %d", bonus) << -4 << bonus << -4 << 1 << 9 << 2 << 750 + bonus;
        QTest::addRow("level 21, bonus %d", bonus) << 21 << bonus << 20 << 4 << 56 << 2 << 950 + bonus;
        QTest::addRow("largest level, bonus %d", bonus)
            << std::numeric_limits<int>::max() << bonus << 20 << 4 << 56 << 2 << 950 + bonus;
    }
}

void LevelsTest::jouerSetsUpTheLevel()
{
    QFETCH(int, level);
    QFETCH(int, bonus);
    QFETCH(int, levelAfter);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, displayMode);
    QFETCH(int, interval);

    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    GameState &state = window->state;
    state.intervalBonus = bonus;
    // What a game just ended or a selection screen leaves behind.
    state.score = 7;
    state.elapsedTicks = 42;
    state.resultSaved = 1;
    window->Timer2->start();
    window->Commencer->hide();
    window->Entree->show();
    window->BitBtn1->setEnabled(true);
    // The gauge picture is blanked so that the final comparison proves jouer redrew it.
    window->gauge->setPicture(QImage());

    window->jouer();

    QCOMPARE(state.level, levelAfter);
    QCOMPARE(state.firstRow, firstRow);
    QCOMPARE(state.lastRow, lastRow);
    QCOMPARE(state.displayMode, displayMode);
    QCOMPARE(window->Timer2->interval(), interval);
    // jouer does not use up the bonus; it stays set for the next set-up.
    QCOMPARE(state.intervalBonus, bonus);
    QVERIFY(!window->Timer2->isActive());
    QVERIFY(!window->Commencer->isHidden());
    QVERIFY(window->Entree->isHidden());
    QVERIFY(!window->BitBtn1->isEnabled());
    QCOMPARE(state.resultSaved, 0);
    QCOMPARE(state.score, 0);
    QCOMPARE(state.elapsedTicks, 0);

    // The gauge is drawn empty with the score 0.
    QImage gauge = gaugeCanvas(window->gauge->size());
    paintGaugeProgress(gauge, 0);
    paintScore(gauge, 0, 0);
    QCOMPARE(window->gauge->picture(), gauge);
}

void LevelsTest::jouerLeavesTheRestAlone()
{
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(5);
    GameState &state = window->state;
    // These fields describe a question in progress (row 24 holds 9-5). jouer must leave them
    // untouched, along with Timer3, BitBtn5 and Fini.
    state.questionText = QStringLiteral("9 - 5");
    state.answerText = QStringLiteral("4");
    state.questionRow = 24;
    state.recentRows = {1, 2, 3, 24};
    state.veilErase = 255;
    state.questionSolved = 1;
    state.pauseTicks = 3;
    window->Timer3->start();
    window->BitBtn5->setEnabled(true);
    window->Fini->show();

    window->jouer();

    QCOMPARE(state.questionText, QStringLiteral("9 - 5"));
    QCOMPARE(state.answerText, QStringLiteral("4"));
    QCOMPARE(state.questionRow, 24);
    QCOMPARE(state.recentRows, (std::array<qint32, 4>{1, 2, 3, 24}));
    QCOMPARE(state.veilErase, 255);
    QCOMPARE(state.questionSolved, 1);
    QCOMPARE(state.pauseTicks, 3);
    QVERIFY(window->Timer3->isActive());
    QVERIFY(window->BitBtn5->isEnabled());
    QVERIFY(!window->Fini->isHidden());
}

void LevelsTest::levelBelowOneKeepsThePreviousRows_data()
{
    QTest::addColumn<int>("previousLevel");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("after level 12") << 12 << 10 << 25;
    QTest::newRow("after level 2, display mode 12") << 2 << 1 << 9;
    QTest::newRow("after level 19") << 19 << 4 << 56;
    QTest::newRow("after level 0") << 0 << 1 << 9;
}

void LevelsTest::levelBelowOneKeepsThePreviousRows()
{
    QFETCH(int, previousLevel);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);

    TemporaryWorkDir dir;
    const auto window = windowAtLevel(previousLevel);
    GameState &state = window->state;
    window->jouer();
    // A real set-up runs first and then the level drops below one. The rows from that earlier
    // set-up survive, but the display mode becomes 2 and the interval 750 whatever they were
    // before. The level 2 case shows its mode 12 is not kept.
    state.level = 0;
    window->jouer();

    QCOMPARE(state.level, 0);
    QCOMPARE(state.firstRow, firstRow);
    QCOMPARE(state.lastRow, lastRow);
    QCOMPARE(state.displayMode, 2);
    // 750 is what a level below one gets, regardless of the earlier level's interval; level 12 had
    // 850 and level 19 had 950.
    QCOMPARE(window->Timer2->interval(), 750);
}

void LevelsTest::bonusIsAddedOnceAtEverySetUp()
{
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(11);
    GameState &state = window->state;
    state.intervalBonus = 85;
    // Level 11 has a base of 850, and 850 + 85 = 935 after every call. Each set-up recomputes the
    // interval from the table instead of adding to the timer's current value, so three calls do
    // not reach 1105. With the bonus back at 0, the interval returns to 850.
    for (int setUp = 0; setUp < 3; ++setUp) {
        window->jouer();
        QCOMPARE(window->Timer2->interval(), 935);
    }
    state.intervalBonus = 0;
    window->jouer();
    QCOMPARE(window->Timer2->interval(), 850);
}

void LevelsTest::captionsNameThePupilAndTheLevel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("windowCaption");
    QTest::addColumn<QString>("nameLabel");

    // The window caption begins with a space. Both texts show the level only after jouer has run,
    // so 21 appears as 20, while 0 and negative levels appear unchanged.
    QTest::newRow("Anna at level 3")
        << QStringLiteral("Anna") << 3
        << QStringLiteral(" Trouver le résultat d'une somme. Tu es Anna et tu joues au niveau 3.")
        << QStringLiteral("Tu es Anna, et tu joues au niveau 3.");
    QTest::newRow("level 21 shown as 20")
        << QStringLiteral("Anna") << 21
        << QStringLiteral(" Trouver le résultat d'une somme. Tu es Anna et tu joues au niveau 20.")
        << QStringLiteral("Tu es Anna, et tu joues au niveau 20.");
    QTest::newRow("level 0 shown as it is")
        << QStringLiteral("Anna") << 0
        << QStringLiteral(" Trouver le résultat d'une somme. Tu es Anna et tu joues au niveau 0.")
        << QStringLiteral("Tu es Anna, et tu joues au niveau 0.");
    QTest::newRow("negative level")
        << QStringLiteral("Anna") << -2
        << QStringLiteral(" Trouver le résultat d'une somme. Tu es Anna et tu joues au niveau -2.")
        << QStringLiteral("Tu es Anna, et tu joues au niveau -2.");
    // The name is inserted as it is, trailing blank included. That produces two spaces before "et"
    // in the caption and a blank before the comma in the label.
    QTest::newRow("accented name with blanks")
        << QStringLiteral("Zoé Éléonore ") << 17
        << QStringLiteral(" Trouver le résultat d'une somme. Tu es Zoé Éléonore  et tu joues au niveau 17.")
        << QStringLiteral("Tu es Zoé Éléonore , et tu joues au niveau 17.");
}

void LevelsTest::captionsNameThePupilAndTheLevel()
{
    QFETCH(QString, name);
    QFETCH(int, level);
    QFETCH(QString, windowCaption);
    QFETCH(QString, nameLabel);

    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    // This replaces the "Anna" set by windowAtLevel before jouer builds the captions.
    window->state.playerName = name;
    window->jouer();
    QCOMPARE(window->windowTitle(), windowCaption);
    QCOMPARE(window->Label2->caption(), nameLabel);
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(LevelsTest)
#include "tst_levels.moc"
