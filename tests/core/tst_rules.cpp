// The game's rules on their own: how a new question looks, what an answer key does, what a check gives, and how
// a game ends: the pass, the raise, the result text and the interval bonus.

#include "rules.h"

#include <QTest>
#include <limits>

namespace {

// A default QChar is the null character; rows use it as the key takeAnswerKey must hand back for a
// rejected character, and takeAnswerKey reads isNull on it to decide whether isAnswerKey should
// hold.
const QChar nothing;

} // namespace

// Each rules function has a pair of slots: the _data slot declares named columns and adds one row
// per case, and the plain slot fetches those columns by name and compares one rules call with the
// row's values. QTest runs every row as a separate test named by its row title.
class RulesTest : public QObject
{
    Q_OBJECT

private slots:
    void newQuestionLook_data();
    void newQuestionLook();

    void takeAnswerKey_data();
    void takeAnswerKey();

    void checkAnswer_data();
    void checkAnswer();

    void passes_data();
    void passes();
    void leavingRaises_data();
    void leavingRaises();
    void endGame_data();
    void endGame();
    void resultText_data();
    void resultText();
    void intervalBonus_data();
    void intervalBonus();
};

// A display mode maps to a starting veil erase and a cover flag. Mode 1 and mode 0 expect the same
// look (70 with a cover), mode 12 keeps the cover off with the same 70, and mode 2 keeps the cover
// but gives 2.
void RulesTest::newQuestionLook_data()
{
    QTest::addColumn<int>("displayMode");
    QTest::addColumn<int>("veilErase");
    QTest::addColumn<bool>("showCover");
    QTest::newRow("mode 1: cover, veil cleared by 70") << 1 << 70 << true;
    QTest::newRow("mode 12: no cover until the first check") << 12 << 70 << false;
    QTest::newRow("mode 2: cover, veil all but opaque") << 2 << 2 << true;
    QTest::newRow("mode 0, before any set-up") << 0 << 70 << true;
}

void RulesTest::newQuestionLook()
{
    QFETCH(int, displayMode);
    QFETCH(int, veilErase);
    QFETCH(bool, showCover);
    const rules::QuestionLook look = rules::newQuestionLook(displayMode);
    // The field is converted to int so that both sides of QCOMPARE have the column's type.
    QCOMPARE(int(look.veilErase), veilErase);
    QCOMPARE(look.showCover, showCover);
}

void RulesTest::takeAnswerKey_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QChar>("keyAfter");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("after");

    // Characters 8 and 13 are the ASCII Backspace and carriage-return codes, which takeAnswerKey
    // treats as editing and checking keys.
    const QChar backspace(8);
    const QChar enter(13);
    // addRow formats the row name, so the loop gives ten separate rows, one per digit, each
    // starting from an empty answer.
    for (char digit = '0'; digit <= '9'; ++digit)
        QTest::addRow("digit %c on an empty answer", digit)
            << QString() << QChar(digit) << QChar(digit) << false << QString(QChar(digit));
    QTest::newRow("digit after two digits") << QStringLiteral("12") << QChar('4') << QChar('4') << false
                                            << QStringLiteral("124");
    QTest::newRow("full stop on an empty answer") << QString() << QChar('.') << QChar('.') << false
                                                  << QStringLiteral(".");
    QTest::newRow("full stop after a digit") << QStringLiteral("3") << QChar('.') << QChar('.') << false
                                             << QStringLiteral("3.");
    // 200 eights plus one more must give 201. No maximum length is enforced, so any cap added in
    // rules would break this row.
    QTest::newRow("no length limit") << QString(200, QLatin1Char('8')) << QChar('8') << QChar('8') << false
                                     << QString(201, QLatin1Char('8'));
    QTest::newRow("Backspace removes the last character")
        << QStringLiteral("12") << backspace << backspace << false << QStringLiteral("1");
    QTest::newRow("Backspace removes a full stop")
        << QStringLiteral("4.") << backspace << backspace << false << QStringLiteral("4");
    // Backspace on an empty answer still counts as a taken key, but the answer stays empty.
    QTest::newRow("Backspace on an empty answer") << QString() << backspace << backspace << false << QString();
    // Enter is accepted as a key, yet check stays false while the answer is empty. A single digit
    // or even a lone full stop is enough to ask for a check.
    QTest::newRow("Enter on an empty answer checks nothing") << QString() << enter << enter << false << QString();
    QTest::newRow("Enter on a digit asks for the check")
        << QStringLiteral("7") << enter << enter << true << QStringLiteral("7");
    QTest::newRow("Enter on a full stop asks for the check")
        << QStringLiteral(".") << enter << enter << true << QStringLiteral(".");
    // Each row from here on expects the null key back with the answer unchanged. Only digits, the
    // full stop, Backspace and Enter get through.
    QTest::newRow("small letter") << QString() << QChar('a') << nothing << false << QString();
    QTest::newRow("capital letter after a digit") << QStringLiteral("7") << QChar('Z') << nothing << false
                                                  << QStringLiteral("7");
    QTest::newRow("space") << QStringLiteral("7") << QChar(' ') << nothing << false << QStringLiteral("7");
    QTest::newRow("minus sign") << QString() << QChar('-') << nothing << false << QString();
    QTest::newRow("plus sign") << QString() << QChar('+') << nothing << false << QString();
    QTest::newRow("comma") << QStringLiteral("3") << QChar(',') << nothing << false << QStringLiteral("3");
    // '/' and ':' sit directly below '0' and directly above '9' in ASCII, so these two rows guard
    // the edges of the digit range check.
    QTest::newRow("slash, just below the digits") << QString() << QChar('/') << nothing << false << QString();
    QTest::newRow("colon, just above the digits") << QString() << QChar(':') << nothing << false << QString();
    QTest::newRow("accented letter") << QString() << QChar(0xE9) << nothing << false << QString();
    QTest::newRow("Tab") << QStringLiteral("5") << QChar(9) << nothing << false << QStringLiteral("5");
    QTest::newRow("line feed") << QStringLiteral("5") << QChar(10) << nothing << false << QStringLiteral("5");
    QTest::newRow("Escape") << QStringLiteral("5") << QChar(27) << nothing << false << QStringLiteral("5");
    QTest::newRow("Delete") << QStringLiteral("5") << QChar(127) << nothing << false << QStringLiteral("5");
    QTest::newRow("the null character itself") << QStringLiteral("5") << nothing << nothing << false
                                               << QStringLiteral("5");
}

void RulesTest::takeAnswerKey()
{
    QFETCH(QString, before);
    QFETCH(QChar, key);
    QFETCH(QChar, keyAfter);
    QFETCH(bool, check);
    QFETCH(QString, after);
    const rules::AnswerKey taken = rules::takeAnswerKey(key, before);
    QCOMPARE(taken.key, keyAfter);
    QCOMPARE(taken.check, check);
    QCOMPARE(taken.answer, after);
    // isAnswerKey has to agree with takeAnswerKey for every row: a character is an answer key
    // exactly when takeAnswerKey does not return the null key. Backspace and Enter therefore count
    // as answer keys too.
    QCOMPARE(rules::isAnswerKey(key), !keyAfter.isNull());
}

void RulesTest::checkAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("expectedResult");
    QTest::addColumn<int>("wrongAttempts");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("scores");
    QTest::addColumn<int>("veilErase");

    // Only an exact string match is right: "07", "7.", ".7" and "9.0" all fail even though they
    // read as the same number. A right answer scores only when wrongAttempts is 0. The veil erase
    // is 255 for any right answer and 120 for any wrong one, whatever the attempt count.
    QTest::newRow("9 - 2: right at the first attempt") << QStringLiteral("7") << 7 << 0 << true << true << 255;
    QTest::newRow("5 - 5: zero, right") << QStringLiteral("0") << 0 << 0 << true << true << 255;
    QTest::newRow("10 - 1: right") << QStringLiteral("9") << 9 << 0 << true << true << 255;
    QTest::newRow("9 - 2: right after a wrong check earns nothing")
        << QStringLiteral("7") << 7 << 1 << true << false << 255;
    QTest::newRow("9 - 2: right after three wrong checks") << QStringLiteral("7") << 7 << 3 << true << false << 255;
    QTest::newRow("9 - 2: another digit") << QStringLiteral("6") << 7 << 0 << false << false << 120;
    QTest::newRow("9 - 2: leading zero") << QStringLiteral("07") << 7 << 0 << false << false << 120;
    QTest::newRow("9 - 2: two leading zeros") << QStringLiteral("007") << 7 << 0 << false << false << 120;
    QTest::newRow("9 - 2: full stop alone") << QStringLiteral(".") << 7 << 0 << false << false << 120;
    QTest::newRow("9 - 2: right digit, full stop after") << QStringLiteral("7.") << 7 << 0 << false << false << 120;
    QTest::newRow("9 - 2: right digit, full stop before") << QStringLiteral(".7") << 7 << 0 << false << false << 120;
    QTest::newRow("9 - 2: right digit twice") << QStringLiteral("77") << 7 << 0 << false << false << 120;
    QTest::newRow("9 - 2: wrong again after a wrong check") << QStringLiteral("6") << 7 << 1 << false << false << 120;
    QTest::newRow("5 - 5: double zero") << QStringLiteral("00") << 0 << 0 << false << false << 120;
    QTest::newRow("5 - 5: zero and full stop") << QStringLiteral("0.") << 0 << 0 << false << false << 120;
    QTest::newRow("10 - 1: decimal notation") << QStringLiteral("9.0") << 9 << 0 << false << false << 120;
}

void RulesTest::checkAnswer()
{
    QFETCH(QString, answer);
    QFETCH(int, expectedResult);
    QFETCH(int, wrongAttempts);
    QFETCH(bool, right);
    QFETCH(bool, scores);
    QFETCH(int, veilErase);
    // The wrongAttempts argument only changes scores. In these rows it never changes right or
    // veilErase.
    const rules::Check check = rules::checkAnswer(answer, expectedResult, wrongAttempts);
    QCOMPARE(check.right, right);
    QCOMPARE(check.scores, scores);
    QCOMPARE(int(check.veilErase), veilErase);
}

// The pass line is 10 points: 9 fails and 10 passes. The rows also cover the largest int and a
// negative score, so the comparison must not overflow or wrap.
void RulesTest::passes_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("passed");
    QTest::newRow("no point") << 0 << false;
    QTest::newRow("9 points fail") << 9 << false;
    QTest::newRow("10 points pass") << 10 << true;
    QTest::newRow("12 points") << 12 << true;
    QTest::newRow("100 points") << 100 << true;
    QTest::newRow("largest score") << std::numeric_limits<int>::max() << true;
    QTest::newRow("negative score") << -10 << false;
}

void RulesTest::passes()
{
    QFETCH(int, score);
    QFETCH(bool, passed);
    QCOMPARE(rules::passes(score), passed);
}

void RulesTest::leavingRaises_data()
{
    QTest::addColumn<bool>("clockRunning");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("raises");
    // Leaving raises only when the clock is still running and the score already passes. An ended
    // game at 12 points does not raise.
    QTest::newRow("running game with 10 points") << true << 10 << true;
    QTest::newRow("running game with 9 points") << true << 9 << false;
    QTest::newRow("ended game with 12 points") << false << 12 << false;
    QTest::newRow("no game, no point") << false << 0 << false;
}

void RulesTest::leavingRaises()
{
    QFETCH(bool, clockRunning);
    QFETCH(int, score);
    QFETCH(bool, raises);
    QCOMPARE(rules::leavingRaises(clockRunning, score), raises);
}

void RulesTest::endGame_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("levelPlayed");
    QTest::addColumn<int>("levelAfter");
    // levelPlayed always echoes the input level. levelAfter is level plus one on a pass and the
    // same level on a fail. Level 20 passing to 21 shows no upper cap is applied.
    QTest::newRow("pass at level 5") << 5 << true << 5 << 6;
    QTest::newRow("pass at level 20 reaches 21") << 20 << true << 20 << 21;
    QTest::newRow("fail at level 3") << 3 << false << 3 << 3;
    QTest::newRow("fail at level 1") << 1 << false << 1 << 1;
}

void RulesTest::endGame()
{
    QFETCH(int, level);
    QFETCH(bool, passed);
    QFETCH(int, levelPlayed);
    QFETCH(int, levelAfter);
    const rules::GameEnd end = rules::endGame(level, passed);
    QCOMPARE(end.levelPlayed, levelPlayed);
    QCOMPARE(end.levelAfter, levelAfter);
}

void RulesTest::resultText_data()
{
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // The two French sentences are joined by a carriage return, not a line feed. The level number
    // is inserted as given, so the caller passes the new level on a pass and the current one on a
    // fail.
    QTest::newRow("pass to level 2") << true << 2 << QStringLiteral("Bravo !\rTu passes au niveau 2.");
    QTest::newRow("pass to level 21") << true << 21 << QStringLiteral("Bravo !\rTu passes au niveau 21.");
    QTest::newRow("fail at level 3") << false << 3 << QStringLiteral("Pas assez de points.\rTu restes au niveau 3.");
    QTest::newRow("fail at level 13")
        << false << 13 << QStringLiteral("Pas assez de points.\rTu restes au niveau 13.");
}

void RulesTest::resultText()
{
    QFETCH(bool, passed);
    QFETCH(int, level);
    QFETCH(QString, text);
    QCOMPARE(rules::resultText(passed, level), text);
}

// A failed game's bonus is the interval divided by 10 and truncated, for example 825 gives 82, 833
// gives 83 and 1055 gives 105. A passed game gets 0 at any interval.
void RulesTest::intervalBonus_data()
{
    QTest::addColumn<bool>("passed");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("bonus");
    // A failed game at each interval a game can run at, from the levels' own on through repeated failures.
    const std::pair<int, int> failed[] = {{750, 75}, {825, 82}, {832, 83}, {833, 83},   {850, 85},   {935, 93},
                                          {943, 94}, {944, 94}, {950, 95}, {1045, 104}, {1054, 105}, {1055, 105}};
    // Each pair is unpacked into interval and expected bonus, and the row name carries the
    // interval so a failing row can be found by its milliseconds.
    for (const auto &[interval, bonus] : failed)
        QTest::addRow("fail at %d ms", interval) << false << interval << bonus;
    QTest::newRow("pass at 750 ms") << true << 750 << 0;
    QTest::newRow("pass at 1054 ms") << true << 1054 << 0;
}

void RulesTest::intervalBonus()
{
    QFETCH(bool, passed);
    QFETCH(int, interval);
    QFETCH(int, bonus);
    QCOMPARE(rules::intervalBonus(passed, interval), bonus);
}

// This macro builds main around a QCoreApplication with no GUI. The moc include after it is needed
// because RulesTest declares Q_OBJECT inside this .cpp file.
QTEST_GUILESS_MAIN(RulesTest)
#include "tst_rules.moc"
