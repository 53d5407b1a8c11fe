// The set-up of a game through the window: what "jouer" leaves in the game state, on the clock and on screen.

#include "gauge.h"
#include "levelcases.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <limits>

namespace {

// A fresh program whose chosen pupil is Anna, at the given level.
std::unique_ptr<TestForm1> windowAtLevel(int level)
{
    auto window = createWindow();
    window->state.playerName = QStringLiteral("Anna");
    window->state.level = level;
    return window;
}

} // namespace

class GameSetUpTest : public QObject
{
    Q_OBJECT

private slots:
    void jouerSetsUpTheLevel_data();
    void jouerSetsUpTheLevel();
    void jouerLeavesTheRestAlone();
    void levelBelowOneKeepsThePreviousRows_data();
    void levelBelowOneKeepsThePreviousRows();
    void bonusIsAddedOnceAtEverySetUp();
    void captionsNameThePupilAndTheLevel_data();
    void captionsNameThePupilAndTheLevel();
};

// Each level's set-up is the core's; these rows show that every part of it reaches the game state and the clock.
void GameSetUpTest::jouerSetsUpTheLevel_data()
{
    addLevelSetUpColumns();
    QTest::newRow("level 2, bonus 0") << 2 << 0 << rules::LevelSetUp{2, 1, 9, 12, 750};
    QTest::newRow("level 13, bonus 75") << 13 << 75 << rules::LevelSetUp{13, 12, 28, 12, 1025};
    QTest::newRow("level 10, bonus 0") << 10 << 0 << rules::LevelSetUp{10, 10, 25, 1, 850};
    QTest::newRow("level 0 at start, bonus 75") << 0 << 75 << rules::LevelSetUp{0, 1, 9, 2, 825};
    QTest::newRow("largest level, bonus 0")
        << std::numeric_limits<int>::max() << 0 << rules::LevelSetUp{20, 4, 56, 2, 950};
}

void GameSetUpTest::jouerSetsUpTheLevel()
{
    QFETCH(int, level);
    QFETCH(int, bonus);
    QFETCH(rules::LevelSetUp, expected);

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
    window->gauge->setPicture(QImage());

    window->jouer();

    QCOMPARE(state.level, expected.level);
    QCOMPARE(state.firstRow, expected.firstRow);
    QCOMPARE(state.lastRow, expected.lastRow);
    QCOMPARE(state.displayMode, expected.displayMode);
    QCOMPARE(window->Timer2->interval(), expected.interval);
    QCOMPARE(state.intervalBonus, bonus);
    QVERIFY(!window->Timer2->isActive());
    QVERIFY(!window->Commencer->isHidden());
    QVERIFY(window->Entree->isHidden());
    QVERIFY(!window->BitBtn1->isEnabled());
    QCOMPARE(state.resultSaved, 0);
    QCOMPARE(state.score, 0);
    QCOMPARE(state.elapsedTicks, 0);

    // The gauge is drawn empty with the score 0.
    QCOMPARE(window->gauge->picture(), scorePicture(window->gauge->size(), 0, 0));
}

void GameSetUpTest::jouerLeavesTheRestAlone()
{
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(5);
    GameState &state = window->state;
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

void GameSetUpTest::levelBelowOneKeepsThePreviousRows_data()
{
    QTest::addColumn<int>("previousLevel");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("after level 12") << 12 << 10 << 25;
}

void GameSetUpTest::levelBelowOneKeepsThePreviousRows()
{
    QFETCH(int, previousLevel);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);

    TemporaryWorkDir dir;
    const auto window = windowAtLevel(previousLevel);
    GameState &state = window->state;
    window->jouer();
    state.level = 0;
    window->jouer();

    QCOMPARE(state.level, 0);
    QCOMPARE(state.firstRow, firstRow);
    QCOMPARE(state.lastRow, lastRow);
    QCOMPARE(state.displayMode, 2);
    QCOMPARE(window->Timer2->interval(), 750);
}

void GameSetUpTest::bonusIsAddedOnceAtEverySetUp()
{
    TemporaryWorkDir dir;
    const auto window = windowAtLevel(11);
    GameState &state = window->state;
    state.intervalBonus = 85;
    for (int setUp = 0; setUp < 3; ++setUp) {
        window->jouer();
        QCOMPARE(window->Timer2->interval(), 935);
    }
    state.intervalBonus = 0;
    window->jouer();
    QCOMPARE(window->Timer2->interval(), 850);
}

void GameSetUpTest::captionsNameThePupilAndTheLevel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("windowCaption");
    QTest::addColumn<QString>("nameLabel");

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
    QTest::newRow("accented name with blanks")
        << QStringLiteral("Zoé Éléonore ") << 17
        << QStringLiteral(" Trouver le résultat d'une somme. Tu es Zoé Éléonore  et tu joues au niveau 17.")
        << QStringLiteral("Tu es Zoé Éléonore , et tu joues au niveau 17.");
}

void GameSetUpTest::captionsNameThePupilAndTheLevel()
{
    QFETCH(QString, name);
    QFETCH(int, level);
    QFETCH(QString, windowCaption);
    QFETCH(QString, nameLabel);

    TemporaryWorkDir dir;
    const auto window = windowAtLevel(level);
    window->state.playerName = name;
    window->jouer();
    QCOMPARE(window->windowTitle(), windowCaption);
    QCOMPARE(window->Label2->caption(), nameLabel);
}

QTEST_MAIN(GameSetUpTest)
#include "tst_gamesetup.moc"
