// The answer keys, the check of an answer and the pause after a right one, through the real widgets.

#include "gauge.h"
#include "questionpicture.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Fixed seed for the window's generator, so each run poses the same questions and the right
// answers derived from them stay the same.
constexpr std::mt19937::result_type seed = 777;

// A game set up for Anna at a level, on a shown and active window, as the selection screen leaves it.
class Game
{
public:
    explicit Game(int level)
    {
        // Seeded before jouer, so the first question drawn is the same on every run; name and
        // level are set before jouer, as the selection screen leaves them.
        window->random.seed(seed);
        window->show();
        window->state.playerName = QStringLiteral("Anna");
        window->state.level = level;
        window->jouer();
    }

    // The pupil clicks the start picture; true when the game is then on with the keys going to the check button.
    bool start()
    {
        // Clicks need an active window; when it never becomes active, start reports false instead
        // of clicking into nothing.
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        QTest::mouseClick(window->Commencer, Qt::LeftButton);
        // The game counts as started only if the start picture is hidden and the check button is
        // enabled and holds the focus, so keys typed next reach its handler.
        return window->Commencer->isHidden() && window->BitBtn5->isEnabled() &&
               QApplication::focusWidget() == window->BitBtn5;
    }

    QString rightAnswer() const { return QString::number(state.expectedResult); }
    // One more than the expected result, modulo 10, so it differs from any result from 0 to 9: a
    // result of 5 gives "6", a result of 9 gives "0".
    QString wrongAnswer() const { return QString::number((state.expectedResult + 1) % 10); }

    // Makes the current question a given one, as if the draw had posed it.
    void pose(int minuend, int subtrahend)
    {
        state.minuend = minuend;
        state.subtrahend = subtrahend;
        state.questionText = QStringLiteral("%1 - %2").arg(minuend).arg(subtrahend);
        // Kept consistent with the two terms so that rightAnswer and wrongAnswer follow the posed
        // question.
        state.expectedResult = minuend - subtrahend;
    }

    // Clears both drawing surfaces, so that what is drawn next shows, and what is not drawn stays empty.
    void forgetPictures()
    {
        // A null image marks a surface as not drawn since, which tests detect with isNull.
        window->Image1->setPicture(QImage());
        window->gauge->setPicture(QImage());
    }

    // The question picture of the current state, as the drawing makes it.
    QImage questionPicture() const
    {
        // Built from the same state fields the drawing uses, the veil erase narrowed to quint8 and
        // the cover flag included, so it matches only a drawing made from the current state.
        return composeQuestionPicture(window->Image1->size(), {state.questionText, state.answerText, state.minuend,
                                                               state.subtrahend, quint8(state.veilErase),
                                                               state.showCover});
    }

    // The gauge as the score display draws it.
    QImage scoreShown() const { return scorePicture(window->gauge->size(), state.score, state.elapsedTicks); }

    // Declared before the window so the temporary working directory exists when the window is
    // created and, members being destroyed in reverse order, outlives it.
    TemporaryWorkDir dir;
    std::unique_ptr<TestForm1> window = createWindow();
    // Reference into the window's own state, so tests read and change it directly; it is valid
    // only as long as window lives.
    GameState &state = window->state;
};

void typeAnswer(QWidget *target, const QString &answer)
{
    // Every character and then the Return go to the same target, so one call both types and checks
    // an answer.
    QTest::keyClicks(target, answer);
    QTest::keyClick(target, Qt::Key_Return);
}

// Records the key presses that reach a widget, to see which ones the check button passed on.
class KeySpy : public QObject
{
public:
    // The filter is installed on construction, so only presses sent after the spy is made are
    // recorded.
    explicit KeySpy(QWidget *watched) { watched->installEventFilter(this); }
    QList<std::pair<int, QString>> presses;

protected:
    // Records the key code and text of each press and returns false, so the press still reaches
    // the watched widget: the spy observes and never consumes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *press = static_cast<QKeyEvent *>(event);
            presses.append({press->key(), press->text()});
        }
        return false;
    }
};

// The three ways a check can be asked for; a test taking the route column runs once for each.
enum class Route
{
    EnterOnButton,
    ClickOnButton,
    EnterOnWindow,
};

// Asks for the check of the answer typed so far, the way the route says.
void askForCheck(Game &game, Route route)
{
    switch (route) {
    case Route::EnterOnButton:
        QTest::keyClick(game.window->BitBtn5, Qt::Key_Return);
        break;
    case Route::ClickOnButton:
        QTest::mouseClick(game.window->BitBtn5, Qt::LeftButton);
        break;
    case Route::EnterOnWindow:
        // The focus is cleared first so the Return goes to the window itself and not to the
        // button; this is the path where no control holds the focus.
        game.window->BitBtn5->clearFocus();
        QTest::keyClick(game.window.get(), Qt::Key_Return);
        break;
    }
}

void addRoutes()
{
    // Shared by the data functions that must cover every way of checking, one row per route.
    QTest::addColumn<Route>("route");
    QTest::newRow("Enter on the check button") << Route::EnterOnButton;
    QTest::newRow("click on the check button") << Route::ClickOnButton;
    QTest::newRow("Enter on the window, no control focused") << Route::EnterOnWindow;
}

} // namespace

// Registers Route with the meta-type system, which QTest::addColumn and QFETCH need to store it in
// a data row.
Q_DECLARE_METATYPE(Route)

class AnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void keysEditTheAnswer_data();
    void keysEditTheAnswer();
    void handlersConsumeRejectedKeysOnly_data();
    void handlersConsumeRejectedKeysOnly();
    void oneKeyReachesOneHandler_data();
    void oneKeyReachesOneHandler();
    void answerTypedStraightAfterTheStart_data();
    void answerTypedStraightAfterTheStart();

    void rightFirstAnswerScores_data();
    void rightFirstAnswerScores();
    void rightAnswerAfterAWrongOneEarnsNothing();
    void wrongAnswerLightensTheVeil_data();
    void wrongAnswerLightensTheVeil();
    void solvedQuestionIsNotJudgedAgain_data();
    void solvedQuestionIsNotJudgedAgain();
    void clickWithNoAnswerShowsTheMessage_data();
    void clickWithNoAnswerShowsTheMessage();
    void coverShowsFromTheFirstCheck_data();
    void coverShowsFromTheFirstCheck();
    void pausePosesOneQuestionAtItsSeventhTick();
    void everyPauseCountsFromZero();
    void keysAreIgnoredOutsideAGame_data();
    void keysAreIgnoredOutsideAGame();
    void keysReachTheAnswerOnceAfterFocusLeaves_data();
    void keysReachTheAnswerOnceAfterFocusLeaves();
    void noKeyTakesTheGameToTheMenu_data();
    void noKeyTakesTheGameToTheMenu();
    void menuKeyOpensNoEditMenu_data();
    void menuKeyOpensNoEditMenu();
};

// What each key does is the core's; these rows show each kind of key press reaching it through the check button.
void AnswersTest::keysEditTheAnswer_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    // Whether the press should travel on past the button to its parent, where the spy records it.
    QTest::addColumn<bool>("passedOn");

    QTest::newRow("digit after two digits") << QStringLiteral("12") << int(Qt::Key_4) << QStringLiteral("4")
                                            << QStringLiteral("124") << true;
    QTest::newRow("full stop after a digit") << QStringLiteral("3") << int(Qt::Key_Period) << QStringLiteral(".")
                                             << QStringLiteral("3.") << true;
    QTest::newRow("Backspace removes the last character")
        << QStringLiteral("12") << int(Qt::Key_Backspace) << QStringLiteral("\b") << QStringLiteral("1") << true;
    // Enter with nothing typed leaves the answer empty and, unlike a click on the button, brings
    // up no message box, since the watcher must stay empty.
    QTest::newRow("Enter on an empty answer") << QString() << int(Qt::Key_Return) << QStringLiteral("\r")
                                              << QString() << true;
    QTest::newRow("keypad Enter on an empty answer")
        << QString() << int(Qt::Key_Enter) << QStringLiteral("\r") << QString() << true;
    // A letter is rejected: the answer stays "7" and the press stops at the button.
    QTest::newRow("capital letter after a digit")
        << QStringLiteral("7") << int(Qt::Key_Z) << QStringLiteral("Z") << QStringLiteral("7") << false;
    // Delete does not erase the way Backspace does: the answer stays "5" and the press is stopped.
    QTest::newRow("Delete") << QStringLiteral("5") << int(Qt::Key_Delete) << QStringLiteral("\x7f")
                            << QStringLiteral("5") << false;
}

void AnswersTest::keysEditTheAnswer()
{
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(bool, passedOn);

    Game game(2);
    QVERIFY(game.start());
    // Made before the key so any message box the key opens is recorded; none is expected for any
    // row.
    const MessageBoxWatcher watcher;
    // The spy sits on the button's parent, so it sees only the presses the button let through.
    const KeySpy spy(game.window->BitBtn5->parentWidget());
    game.state.answerText = before;
    // The starting answer is set directly so each row tests one key on a known text, and the
    // pictures are cleared so a redraw caused by that key shows.
    game.forgetPictures();

    // Sent with the row's own text, because the key handlers work from a character; Backspace
    // carries its control character here.
    QTest::sendKeyEvent(QTest::Click, game.window->BitBtn5, Qt::Key(key), text, Qt::NoModifier);

    QCOMPARE(game.state.answerText, after);
    // The question is redrawn after every key, rejected ones included: the picture must equal the
    // state's and not be the null that forgetPictures left.
    QCOMPARE(game.window->Image1->picture(), game.questionPicture());
    QVERIFY(!game.window->Image1->picture().isNull());
    // A key that is taken goes on, unchanged, to the button and from there to its parent; a rejected one stops.
    QList<std::pair<int, QString>> passed;
    if (passedOn)
        passed.append({key, text});
    QCOMPARE(spy.presses, passed);
    // No key on its own checks anything.
    QCOMPARE(game.state.wrongAttempts, 0);
    QCOMPARE(game.state.showCover, false);
    QCOMPARE(game.state.score, 0);
    QCOMPARE(watcher.texts(), QStringList());
}

void AnswersTest::handlersConsumeRejectedKeysOnly_data()
{
    QTest::addColumn<bool>("windowHandler");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QChar>("keyAfter");
    QTest::addColumn<QString>("answer");
    // Each case runs for both handlers, the window's and the check button's, called directly with
    // a character.
    for (const bool windowHandler : {false, true}) {
        const char *handler = windowHandler ? "FormKeyPress" : "BitBtn5KeyPress";
        QTest::addRow("%s keeps a digit", handler) << windowHandler << QChar('8') << QChar('8') << QStringLiteral("8");
        // A slash is rejected: after the call the character must be the null QChar and the answer
        // stays empty.
        QTest::addRow("%s consumes a slash", handler) << windowHandler << QChar('/') << QChar() << QStringLiteral("");
    }
}

void AnswersTest::handlersConsumeRejectedKeysOnly()
{
    QFETCH(bool, windowHandler);
    QFETCH(QChar, key);
    QFETCH(QChar, keyAfter);
    QFETCH(QString, answer);

    Game game(1);
    QVERIFY(game.start());
    game.forgetPictures();
    if (windowHandler)
        game.window->FormKeyPress(key);
    else
        game.window->BitBtn5KeyPress(key);
    // The handler changes the character it was given, nulling it when it consumes it, so the key
    // is compared after the call.
    QCOMPARE(key, keyAfter);
    QCOMPARE(game.state.answerText, answer);
    // A consumed key still redraws the question.
    QCOMPARE(game.window->Image1->picture(), game.questionPicture());
}

void AnswersTest::oneKeyReachesOneHandler_data()
{
    QTest::addColumn<bool>("buttonFocused");
    QTest::newRow("keys to the check button holding the focus") << true;
    QTest::newRow("keys to the window, no control focused") << false;
}

void AnswersTest::oneKeyReachesOneHandler()
{
    QFETCH(bool, buttonFocused);
    Game game(4);
    QVERIFY(game.start());
    QWidget *target = game.window->BitBtn5;
    // With the focus cleared, keys go to the window and its handler; checking that no widget has
    // the focus rules out the keys landing on the button as well.
    if (!buttonFocused) {
        game.window->BitBtn5->clearFocus();
        QCOMPARE(QApplication::focusWidget(), nullptr);
        target = game.window.get();
    }
    // If a key reached both the button's and the window's handler, "5.3" would come out with
    // doubled characters, so an exact match shows one handler per key.
    QTest::keyClicks(target, QStringLiteral("5.3"));
    QCOMPARE(game.state.answerText, QStringLiteral("5.3"));
    QTest::keyClick(target, Qt::Key_Backspace);
    QCOMPARE(game.state.answerText, QStringLiteral("5."));
    // Enter on "5." is judged exactly once: one wrong attempt, not two.
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(game.state.wrongAttempts, 1);
}

void AnswersTest::answerTypedStraightAfterTheStart_data()
{
    QTest::addColumn<bool>("throughThePlatform");
    QTest::newRow("keys to the focused control") << false;
    QTest::newRow("keys to the window from the platform") << true;
}

void AnswersTest::answerTypedStraightAfterTheStart()
{
    QFETCH(bool, throughThePlatform);
    Game game(1);
    QVERIFY(game.start());
    const QString answer = game.rightAnswer();
    // Through the QWindow, the platform's path, only the first character is sent; comparing the
    // answer with the whole right answer requires it to be one character long at level 1 with this
    // seed.
    if (throughThePlatform) {
        QWindow *window = game.window->windowHandle();
        QTest::keyClick(window, answer.at(0).toLatin1());
        QTest::keyClick(window, Qt::Key_Return);
    } else {
        // Right after the start the focus widget is the check button, as start requires.
        typeAnswer(QApplication::focusWidget(), answer);
    }
    QCOMPARE(game.state.answerText, answer);
    // A right first answer scores one point and marks the question solved on either path.
    QCOMPARE(game.state.score, 1);
    QCOMPARE(game.state.questionSolved, 1);
}

void AnswersTest::rightFirstAnswerScores_data()
{
    addRoutes();
}

void AnswersTest::rightFirstAnswerScores()
{
    QFETCH(Route, route);
    Game game(2);
    QVERIFY(game.start());
    QTest::keyClicks(game.window->BitBtn5, game.rightAnswer());
    // Pause count, elapsed ticks and timer interval are set to other values, so the checks show
    // the right answer resetting the pause to 0 and the interval to 200; the 30 ticks go into the
    // expected score picture.
    game.state.pauseTicks = 5;
    game.state.elapsedTicks = 30;
    game.window->Timer3->setInterval(250);
    game.forgetPictures();

    askForCheck(game, route);

    QCOMPARE(game.state.score, 1);
    QCOMPARE(game.window->gauge->picture(), game.scoreShown());
    // A solved question is drawn with veil erase 255 and the cover on, and its answer text is
    // kept.
    QCOMPARE(game.state.veilErase, 255);
    QCOMPARE(game.state.showCover, true);
    QCOMPARE(game.state.answerText, game.rightAnswer());
    QCOMPARE(game.window->Image1->picture(), game.questionPicture());
    // The pause after a right answer runs on Timer3 at 200 ms a tick, counted from 0, while the
    // question stays solved with no wrong attempt.
    QVERIFY(game.window->Timer3->isActive());
    QCOMPARE(game.window->Timer3->interval(), 200);
    QCOMPARE(game.state.pauseTicks, 0);
    QCOMPARE(game.state.questionSolved, 1);
    QCOMPARE(game.state.wrongAttempts, 0);
}

void AnswersTest::rightAnswerAfterAWrongOneEarnsNothing()
{
    Game game(5);
    QVERIFY(game.start());
    QWidget *button = game.window->BitBtn5;
    // One wrong check; the wrong answer here is a single digit, so the single Backspace that
    // follows empties it, as the right judgement of the next answer confirms.
    typeAnswer(button, game.wrongAnswer());
    QCOMPARE(game.state.wrongAttempts, 1);
    QTest::keyClick(button, Qt::Key_Backspace);
    game.forgetPictures();

    typeAnswer(button, game.rightAnswer());

    // Solved after a wrong try earns no point: the score stays 0 and the gauge is not redrawn, yet
    // the pause timer starts as after any right answer.
    QCOMPARE(game.state.score, 0);
    QVERIFY2(game.window->gauge->picture().isNull(), "the score was redrawn");
    QCOMPARE(game.state.wrongAttempts, 1);
    QCOMPARE(game.state.veilErase, 255);
    QCOMPARE(game.window->Image1->picture(), game.questionPicture());
    QVERIFY(game.window->Timer3->isActive());
    QCOMPARE(game.state.questionSolved, 1);
}

void AnswersTest::wrongAnswerLightensTheVeil_data()
{
    QTest::addColumn<int>("minuend");
    QTest::addColumn<int>("subtrahend");
    QTest::addColumn<QString>("answer");
    // Which answers are wrong is the core's; these show a wrong check reaching the state, the clock and the picture.
    QTest::newRow("9 - 2: another digit") << 9 << 2 << QStringLiteral("6");
    // For 5 - 5 the text "00" must be judged wrong, not read as the number 0.
    QTest::newRow("5 - 5: double zero") << 5 << 5 << QStringLiteral("00");
}

void AnswersTest::wrongAnswerLightensTheVeil()
{
    QFETCH(int, minuend);
    QFETCH(int, subtrahend);
    QFETCH(QString, answer);
    Game game(1);
    QVERIFY(game.start());
    // The question is posed directly, so the row's terms decide which answer is wrong.
    game.pose(minuend, subtrahend);
    QTest::keyClicks(game.window->BitBtn5, answer);
    game.forgetPictures();

    QTest::keyClick(game.window->BitBtn5, Qt::Key_Return);

    // A wrong check sets the veil erase to 120 and shows the cover, keeps the typed text, leaves
    // score and solved flag alone and does not start the pause timer.
    QCOMPARE(game.state.veilErase, 120);
    QCOMPARE(game.state.wrongAttempts, 1);
    QCOMPARE(game.state.answerText, answer);
    QCOMPARE(game.state.showCover, true);
    QCOMPARE(game.state.score, 0);
    QCOMPARE(game.state.questionSolved, 0);
    QVERIFY(!game.window->Timer3->isActive());
    QVERIFY2(game.window->gauge->picture().isNull(), "the score was redrawn");
    const QImage picture = game.questionPicture();
    QCOMPARE(game.window->Image1->picture(), picture);

    // The same wrong answer checked again, by a click this time, counts once more and shows the same.
    game.forgetPictures();
    QTest::mouseClick(game.window->BitBtn5, Qt::LeftButton);
    // The veil does not lighten further on a second wrong try: it stays at 120 and the picture is
    // the same.
    QCOMPARE(game.state.wrongAttempts, 2);
    QCOMPARE(game.state.veilErase, 120);
    QCOMPARE(game.window->Image1->picture(), picture);
}

void AnswersTest::solvedQuestionIsNotJudgedAgain_data()
{
    QTest::addColumn<QString>("typedAfter");
    QTest::addColumn<Route>("route");
    QTest::newRow("Enter again") << QString() << Route::EnterOnButton;
    QTest::newRow("click again") << QString() << Route::ClickOnButton;
    // Text added after the solve, "3" or ".", shows that even a changed answer is not judged
    // again.
    QTest::newRow("a wrong digit added, then Enter") << QStringLiteral("3") << Route::EnterOnButton;
    QTest::newRow("a full stop added, then a click") << QStringLiteral(".") << Route::ClickOnButton;
}

void AnswersTest::solvedQuestionIsNotJudgedAgain()
{
    QFETCH(QString, typedAfter);
    QFETCH(Route, route);
    Game game(3);
    QVERIFY(game.start());
    typeAnswer(game.window->BitBtn5, game.rightAnswer());
    QCOMPARE(game.state.score, 1);
    // Pause counter set to 3 as if mid-pause; a new check must not restart it at 0, which a first
    // right check would do.
    game.state.pauseTicks = 3;
    QTest::keyClicks(game.window->BitBtn5, typedAfter);
    game.forgetPictures();

    askForCheck(game, route);

    // Typing still edits the answer after the solve; only the check is skipped, and the pause goes
    // on.
    QCOMPARE(game.state.answerText, game.rightAnswer() + typedAfter);
    QCOMPARE(game.state.score, 1);
    QVERIFY2(game.window->gauge->picture().isNull(), "the score was redrawn");
    QCOMPARE(game.state.veilErase, 255);
    QCOMPARE(game.state.wrongAttempts, 0);
    QCOMPARE(game.state.questionSolved, 1);
    QCOMPARE(game.state.pauseTicks, 3);
    QVERIFY(game.window->Timer3->isActive());
}

void AnswersTest::clickWithNoAnswerShowsTheMessage_data()
{
    QTest::addColumn<bool>("solvedFirst");
    QTest::newRow("open question") << false;
    QTest::newRow("solved question, its answer erased") << true;
}

void AnswersTest::clickWithNoAnswerShowsTheMessage()
{
    QFETCH(bool, solvedFirst);
    Game game(2);
    QVERIFY(game.start());
    if (solvedFirst) {
        typeAnswer(game.window->BitBtn5, game.rightAnswer());
        // Backspace empties the one-digit right answer, leaving a solved question with no text.
        QTest::keyClick(game.window->BitBtn5, Qt::Key_Backspace);
    }
    // Copy of the state taken before the click, to show the empty click changes nothing.
    const GameState before = game.state;
    game.forgetPictures();
    MessageBoxWatcher watcher;

    QTest::mouseClick(game.window->BitBtn5, Qt::LeftButton);

    QCOMPARE(watcher.texts(), QStringList{QStringLiteral("Tu n'as rien écrit")});
    // The box must carry the object name "messageBox", so one built without that name fails here.
    QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("messageBox")});
    QCOMPARE(game.state.answerText, QString());
    QCOMPARE(game.state.score, before.score);
    QCOMPARE(game.state.wrongAttempts, before.wrongAttempts);
    QCOMPARE(game.state.veilErase, before.veilErase);
    QCOMPARE(game.state.showCover, before.showCover);
    QCOMPARE(game.state.questionSolved, before.questionSolved);
    QCOMPARE(game.state.questionRow, before.questionRow);
    // Neither surface is redrawn by an empty click: both stay the null that forgetPictures left.
    QVERIFY2(game.window->Image1->picture().isNull(), "the question was redrawn");
    QVERIFY2(game.window->gauge->picture().isNull(), "the score was redrawn");
}

void AnswersTest::coverShowsFromTheFirstCheck_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("first check right") << true;
    QTest::newRow("first check wrong") << false;
}

void AnswersTest::coverShowsFromTheFirstCheck()
{
    QFETCH(bool, right);
    Game game(8);
    // Level 8 uses display mode 12, in which a question starts with the cover off and veil erase
    // 70.
    QCOMPARE(game.state.displayMode, 12);
    QVERIFY(game.start());
    QCOMPARE(game.state.showCover, false);
    QCOMPARE(game.state.veilErase, 70);
    QCOMPARE(game.window->Image1->picture(), game.questionPicture());

    // Either outcome of the first check turns the cover on.
    typeAnswer(game.window->BitBtn5, right ? game.rightAnswer() : game.wrongAnswer());
    QCOMPARE(game.state.showCover, true);
    QCOMPARE(game.window->Image1->picture(), game.questionPicture());

    // The cover stays while the question is current, whatever is typed; the next question starts without it.
    QTest::keyClick(game.window->BitBtn5, Qt::Key_Backspace);
    QCOMPARE(game.state.showCover, true);
    typeAnswer(game.window->BitBtn5, game.rightAnswer());
    QCOMPARE(game.state.showCover, true);
    // Seven ticks of the pause timer pose the next question, which starts in display mode 12
    // again: cover off, veil erase 70.
    for (int tick = 0; tick < 7; ++tick)
        game.window->Timer3Timer();
    QCOMPARE(game.state.showCover, false);
    QCOMPARE(game.state.veilErase, 70);
}

void AnswersTest::pausePosesOneQuestionAtItsSeventhTick()
{
    Game game(10);
    QVERIFY(game.start());
    typeAnswer(game.window->BitBtn5, game.rightAnswer());
    // Snapshot of the solved question, to show the first six ticks change only the pause counter.
    const GameState solved = game.state;

    // Ticks 1 to 6 only count: pauseTicks follows the tick number while rows, answer and solved
    // flag stay as they were.
    for (int tick = 1; tick <= 6; ++tick) {
        game.window->Timer3Timer();
        QCOMPARE(game.state.pauseTicks, tick);
        QVERIFY(game.window->Timer3->isActive());
        QCOMPARE(game.state.recentRows, solved.recentRows);
        QCOMPARE(game.state.answerText, solved.answerText);
        QCOMPARE(game.state.questionSolved, 1);
    }

    game.forgetPictures();
    // The seventh tick stops the timer and poses a new question: recentRows shifts left, the
    // solved row moves to index 2 and the new row enters at index 3.
    game.window->Timer3Timer();
    QVERIFY(!game.window->Timer3->isActive());
    const std::array<qint32, 4> &rows = game.state.recentRows;
    QCOMPARE(rows[2], solved.questionRow);
    QCOMPARE(rows[3], game.state.questionRow);
    // The new row differs from the solved one, and the new question starts empty, open and at veil
    // erase 70.
    QVERIFY(game.state.questionRow != solved.questionRow);
    QCOMPARE(game.state.answerText, QString());
    QCOMPARE(game.state.questionSolved, 0);
    QCOMPARE(game.state.wrongAttempts, 0);
    QCOMPARE(game.state.veilErase, 70);
    QCOMPARE(game.window->Image1->picture(), game.questionPicture());

    // Ticks that come after the pause pose nothing more.
    const std::array<qint32, 4> posed = rows;
    // Called directly although the timer is stopped, so the handler itself must pose nothing once
    // the pause is over.
    for (int tick = 0; tick < 10; ++tick)
        game.window->Timer3Timer();
    QCOMPARE(game.state.recentRows, posed);
    QCOMPARE(game.state.questionSolved, 0);
}

void AnswersTest::everyPauseCountsFromZero()
{
    Game game(1);
    QVERIFY(game.start());
    typeAnswer(game.window->BitBtn5, game.rightAnswer());
    // The first pause runs its seven ticks to the next question; the interval is then changed so
    // the reset to 200 on the next solve shows.
    for (int tick = 0; tick < 7; ++tick)
        game.window->Timer3Timer();
    game.window->Timer3->setInterval(250);

    typeAnswer(game.window->BitBtn5, game.rightAnswer());
    QCOMPARE(game.state.score, 2);
    // The second right answer brings the score to 2 and the pause counter back to 0.
    QCOMPARE(game.state.pauseTicks, 0);
    QCOMPARE(game.window->Timer3->interval(), 200);
    const qint32 solvedRow = game.state.questionRow;
    // Six ticks keep the solved question and the seventh replaces it, as in the first pause, so
    // the count restarted instead of going on from 7.
    for (int tick = 0; tick < 6; ++tick)
        game.window->Timer3Timer();
    QCOMPARE(game.state.questionRow, solvedRow);
    game.window->Timer3Timer();
    QVERIFY(game.state.questionRow != solvedRow);
}

void AnswersTest::keysAreIgnoredOutsideAGame_data()
{
    QTest::addColumn<bool>("gamePlayed");
    QTest::newRow("before the start picture is clicked") << false;
    QTest::newRow("after the last tick of the game clock") << true;
}

void AnswersTest::keysAreIgnoredOutsideAGame()
{
    QFETCH(bool, gamePlayed);
    Game game(1);
    if (gamePlayed) {
        QVERIFY(game.start());
        const MessageBoxWatcher watcher;
        // With 99 ticks elapsed, one more Timer2 tick ends the game, shown by its closing message.
        game.state.elapsedTicks = 99;
        game.window->Timer2Timer();
        QCOMPARE(watcher.texts().value(0), QStringLiteral("C'est fini pour cette fois."));
    }
    // Outside a game the check button is disabled, before the start and after the end alike.
    QVERIFY(!game.window->BitBtn5->isEnabled());
    const GameState before = game.state;
    // Before any question the expected result is 0, after a game that of its last open question.
    const QString right = game.rightAnswer();
    QCOMPARE(before.questionSolved, 0);

    // Keys go to the focused widget, when there is one, and to the window; the null test skips the
    // focus when no widget holds it.
    for (QWidget *target : {QApplication::focusWidget(), static_cast<QWidget *>(game.window.get())}) {
        if (target)
            typeAnswer(target, right);
    }
    // Both handlers are also called directly, with a digit and with character 13, a carriage
    // return, so neither the event path nor a direct call may edit or judge an answer.
    QChar key = right.at(0);
    game.window->FormKeyPress(key);
    game.window->BitBtn5KeyPress(key);
    QChar enter(13);
    game.window->FormKeyPress(enter);
    game.window->BitBtn5KeyPress(enter);

    QCOMPARE(game.state.answerText, before.answerText);
    QCOMPARE(game.state.score, before.score);
    QCOMPARE(game.state.questionSolved, 0);
    QCOMPARE(game.state.wrongAttempts, 0);
    // The pause timer stays stopped, so no answer was judged right.
    QVERIFY(!game.window->Timer3->isActive());
}

// The two ways the window loses the keyboard before keys are sent straight to its platform window.
enum class FocusLoss
{
    MessageBox,
    OtherWindowClosed,
};
// Registered so the FocusLoss column can be stored in rows and read with QFETCH.
Q_DECLARE_METATYPE(FocusLoss)

void AnswersTest::keysReachTheAnswerOnceAfterFocusLeaves_data()
{
    QTest::addColumn<FocusLoss>("loss");
    QTest::newRow("after \"Tu n'as rien écrit\" is closed") << FocusLoss::MessageBox;
    QTest::newRow("no active window, the focus remembered on the check button") << FocusLoss::OtherWindowClosed;
}

// Without a window manager, once another window closes no window of the program is active, yet the platform
// still hands the keys to the window's remembered focus, the check button: each key must count once.
void AnswersTest::keysReachTheAnswerOnceAfterFocusLeaves()
{
    QFETCH(FocusLoss, loss);
    Game game(1);
    QVERIFY(game.start());
    if (loss == FocusLoss::MessageBox) {
        const MessageBoxWatcher watcher;
        // Clicking with nothing typed brings up the message box, which takes activation away from
        // the window until it closes.
        QTest::mouseClick(game.window->BitBtn5, Qt::LeftButton);
        QCOMPARE(watcher.texts(), QStringList{QStringLiteral("Tu n'as rien écrit")});
        // The box hands the keyboard back to the window.
        QTRY_COMPARE(QApplication::activeWindow(), game.window.get());
    } else {
        // A second top-level widget takes activation and closes; the test waits until no window is
        // active, and the window must still remember the check button as its focus.
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.close();
        QTRY_COMPARE(QApplication::activeWindow(), nullptr);
        QCOMPARE(game.window->focusWidget(), game.window->BitBtn5);
    }
    QWindow *platformWindow = game.window->windowHandle();
    // A wrong answer made by putting "0" before the right one: for a right answer "5" this types
    // "05", which the check counts wrong and two Backspaces empty.
    const QString wrong = QStringLiteral("0") + game.rightAnswer();
    for (const QChar digit : wrong)
        QTest::keyClick(platformWindow, digit.toLatin1());
    // Every character lands once; a doubled delivery would show in the answer text.
    QCOMPARE(game.state.answerText, wrong);
    QTest::keyClick(platformWindow, Qt::Key_Return);
    QCOMPARE(game.state.wrongAttempts, 1);
    QTest::keyClick(platformWindow, Qt::Key_Backspace);
    QTest::keyClick(platformWindow, Qt::Key_Backspace);
    QCOMPARE(game.state.answerText, QString());
    for (const QChar digit : game.rightAnswer())
        QTest::keyClick(platformWindow, digit.toLatin1());
    QTest::keyClick(platformWindow, Qt::Key_Return);
    QCOMPARE(game.state.questionSolved, 1);
    // Solved after a wrong try, so no point is scored.
    QCOMPARE(game.state.score, 0);
}

// Keys that lead into a program's menus elsewhere, each followed by an answer and two Enters, as the platform
// delivers them to the window: the answer is checked, no menu opens, and the game goes on at its level.
void AnswersTest::noKeyTakesTheGameToTheMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("a lone Alt") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("AltGr") << int(Qt::Key_AltGr) << Qt::KeyboardModifiers();
    QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers();
    QTest::newRow("the Menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
    QTest::newRow("Alt+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Alt+I") << int(Qt::Key_I) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
}

void AnswersTest::noKeyTakesTheGameToTheMenu()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Game game(3);
    QVERIFY(game.start());
    // Posing 9 - 4 makes "5", typed below, the right answer.
    game.pose(9, 4);
    QWindow *platformWindow = game.window->windowHandle();
    // Sent without a text: Qt Test has none for some of these keys.
    QTest::sendKeyEvent(QTest::Click, platformWindow, Qt::Key(key), QString(), modifiers);
    QTest::keyClick(platformWindow, '5');
    QTest::keyClick(platformWindow, Qt::Key_Return);
    // The second Enter falls on a solved question and must neither be judged again nor reach a
    // menu.
    QTest::keyClick(platformWindow, Qt::Key_Return);
    // The game is still on at level 3 with its clock running, and no popup or menu action is
    // active.
    QCOMPARE(game.state.level, 3);
    QVERIFY(game.window->Commencer->isHidden());
    QVERIFY(game.window->Timer2->isActive());
    QCOMPARE(game.state.answerText, QStringLiteral("5"));
    QCOMPARE(game.state.questionSolved, 1);
    QCOMPARE(game.state.score, 1);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(game.window->MainMenu1->activeAction(), nullptr);
}

// On the selection screen the pupil types into two fields; there the Menu key asks for their edit menu.
void AnswersTest::menuKeyOpensNoEditMenu_data()
{
    QTest::addColumn<bool>("registration");
    QTest::newRow("the registration field") << true;
    QTest::newRow("the player list's field") << false;
}

void AnswersTest::menuKeyOpensNoEditMenu()
{
    QFETCH(bool, registration);
    TemporaryWorkDir dir;
    // A shown window that stays on the selection screen, where both fields are.
    const auto window = createShownWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QWidget *field = registration ? static_cast<QWidget *>(window->Edit2) : window->ComboBox1->lineEdit();
    field->setFocus();
    const QPoint inside = field->rect().center();
    // A context menu request from the keyboard must open no popup.
    QContextMenuEvent fromTheKey(QContextMenuEvent::Keyboard, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &fromTheKey);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // A mouse request still opens the edit menu, so only the keyboard request is refused; the menu
    // is closed so it does not outlive the test.
    QContextMenuEvent fromTheMouse(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &fromTheMouse);
    QWidget *editMenu = QApplication::activePopupWidget();
    QVERIFY(editMenu);
    editMenu->close();
}

QTEST_MAIN(AnswersTest)
#include "tst_answers.moc"
