// The game clock: starting a game, its 100 ticks, the end panel and what its three buttons lead to.

#include "apperror.h"
#include "gauge.h"
#include "playerfile.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The box text shown when the 100th tick ends a game, before the end panel appears.
const QString endMessage = QStringLiteral("C'est fini pour cette fois.");
// Number of Timer2Timer calls in one game; the call that makes elapsedTicks reach this value ends
// the game.
constexpr int gameLength = 100;

// A pupil's file at the given level, before any saved game.
QByteArray playerFileAt(int level)
{
    // The level line followed by the results heading with no history yet; the heading is written
    // as raw UTF-8 bytes to match what fileBytes reads back.
    return "Ton niveau :\n" + QByteArray::number(level) + "\nTes r\xc3\xa9sultats :\n";
}

QString todaysHistoryLine(int level, int score)
{
    // For example, level 1 and 5 points give "<today's date> -> Niveau 1 : 5 points."
    return playerfile::dateText(QDate::currentDate()) + QStringLiteral(" -> Niveau ") + QString::number(level) +
           QStringLiteral(" : ") + QString::number(score) + QStringLiteral(" points.");
}

QString passedText(int level)
{
    // The line break is written as \r, as in the end panel's caption.
    return QStringLiteral("Bravo !\rTu passes au niveau ") + QString::number(level) + QStringLiteral(".");
}

QString failedText(int level)
{
    return QStringLiteral("Pas assez de points.\rTu restes au niveau ") + QString::number(level) +
           QStringLiteral(".");
}

QStringList fileLines(const QString &path)
{
    // Empty parts are dropped, so the final newline adds no line. Index 1 is the level, and from
    // index 3 onward are the history lines.
    return QString::fromUtf8(fileBytes(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// What the gauge shows for these ticks and points.
QImage gaugeAt(const TestForm1 &window, qint32 ticks, qint32 points)
{
    // scorePicture takes the points before the ticks, the reverse of this helper's argument order.
    return scorePicture(window.gauge->size(), points, ticks);
}

// The pupil's name typed into the player list, which loads that pupil.
void choosePlayer(TestForm1 &window, const QString &name)
{
    // Cleared so the typed name replaces whatever the list currently shows.
    window.ComboBox1->lineEdit()->clear();
    QTest::keyClicks(window.ComboBox1->lineEdit(), name);
}

void clickStart(TestForm1 &window)
{
    QTest::mouseClick(window.Commencer, Qt::LeftButton);
}

// The clock's ticks up to the last one, with the given score standing from the first.
void playTo99(TestForm1 &window, qint32 score)
{
    // The score is set before the first tick. Timer2Timer is called directly 99 times without
    // waiting for the real timer, leaving elapsedTicks at 99.
    window.state.score = score;
    for (int tick = 1; tick < gameLength; ++tick)
        window.Timer2Timer();
}

void playWholeGame(TestForm1 &window, qint32 score)
{
    playTo99(window, score);
    // The 100th call ends the game.
    window.Timer2Timer();
}

void addPlayer(const TemporaryWorkDir &dir, const QString &name, int level)
{
    // mkpath also succeeds when the folder already exists, so several pupils can be added to the
    // same directory.
    QDir().mkpath(dir.playerFolder());
    writeBytes(dir.playerFolder() + name, playerFileAt(level));
}

// A window on the selection screen with the pupil already loaded.
std::unique_ptr<TestForm1> windowWithPlayer(const TemporaryWorkDir &dir, const QString &name, int level)
{
    // The file is written before the window is created, so the pupil is already on disk when the
    // window starts.
    addPlayer(dir, name, level);
    auto window = createShownWindow();
    choosePlayer(*window, name);
    return window;
}

// "Jouer" and then the start picture: the pupil's game is on the clock.
void startGame(TestForm1 &window)
{
    QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
    clickStart(window);
}

} // namespace

class GameClockTest : public QObject
{
    Q_OBJECT
private slots:
    // Each of these private slots runs as one test function; the _data slots supply rows to the
    // slot of the same name.
    void startingAGame();
    void endOfGame_data();
    void endOfGame();
    void failuresAtOneLevelSettle();
    void gameWithoutPointsWritesNothing();
    void endMessageComesBeforeTheEndPanel();
    void resultIsCentredOnTheEndPanel_data();
    void resultIsCentredOnTheEndPanel();
    void failedSaveLeavesTheResultUnwritten_data();
    void failedSaveLeavesTheResultUnwritten();
    void otherPupilPlaysWithTheLastBonus();
    void quitterEndsWithoutSaving();
    void rightAnswerTypedScoresOnTheGauge();
    void clocksAreNeverEarly_data();
    void clocksAreNeverEarly();
};

void GameClockTest::startingAGame()
{
    TemporaryWorkDir dir;
    auto window = windowWithPlayer(dir, QStringLiteral("Anna"), 1);
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    // A pause left running from before, as "Niveau précédent" during a pause leaves it.
    window->Timer3->start();
    // Set to 1 beforehand so the check after the start shows that starting a game clears it.
    window->state.resultSaved = 1;

    clickStart(*window);

    QVERIFY(window->Commencer->isHidden());
    QCOMPARE(window->state.resultSaved, 0);
    QVERIFY(window->BitBtn5->isEnabled());
    QVERIFY(window->Timer2->isActive());
    // Level 1 with no bonus plays at 750 ms a tick.
    QCOMPARE(window->Timer2->interval(), 750);
    QVERIFY(!window->Timer3->isActive());
    QCOMPARE(window->state.elapsedTicks, 0);
    QCOMPARE(window->state.score, 0);
    QVERIFY(window->state.questionRow >= 1 && window->state.questionRow <= 9);
    // Index 3 of recentRows holds the row just chosen for the first question.
    QCOMPARE(window->state.recentRows[3], window->state.questionRow);
    QVERIFY(!window->state.questionText.isEmpty());
}

void GameClockTest::endOfGame_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("bonus");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("levelAfter");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("bonusAfter");
    QTest::addColumn<int>("nextLevel");
    QTest::addColumn<int>("nextInterval");

    // The pass, the raise, the texts and the bonus of every case are the core's; these rows show each of them
    // reaching the player file, the end panel and the next game's clock.
    QTest::newRow("10 points pass at level 5 after a failed game")
        << 5 << 75 << 10 << 6 << passedText(6) << 0 << 6 << 750;
    QTest::newRow("9 points fail at level 1") << 1 << 0 << 9 << 1 << failedText(1) << 75 << 1 << 825;
    QTest::newRow("pass at level 20 names 21") << 20 << 0 << 15 << 21 << passedText(21) << 0 << 20 << 950;
    QTest::newRow("fail at level 13 at 1045 ms") << 13 << 95 << 1 << 13 << failedText(13) << 104 << 13 << 1054;
}

void GameClockTest::endOfGame()
{
    QFETCH(int, level);
    QFETCH(int, bonus);
    QFETCH(int, score);
    QFETCH(int, levelAfter);
    QFETCH(QString, result);
    QFETCH(int, bonusAfter);
    QFETCH(int, nextLevel);
    QFETCH(int, nextInterval);

    TemporaryWorkDir dir;
    const QString name = QStringLiteral("Anna");
    auto window = windowWithPlayer(dir, name, level);
    // The bonus is set after the pupil is loaded and before the start, so this game's end starts
    // from it.
    window->state.intervalBonus = bonus;
    startGame(*window);
    // Created after the start so that it catches only the end-of-game box.
    MessageBoxWatcher watcher;
    playWholeGame(*window, score);

    QCOMPARE(watcher.texts(), QStringList{endMessage});
    QCOMPARE(window->state.elapsedTicks, gameLength);
    QVERIFY(!window->Timer2->isActive());
    QVERIFY(!window->Timer3->isActive());
    QVERIFY(!window->BitBtn5->isEnabled());
    QVERIFY(!window->Fini->isHidden());
    QCOMPARE(window->state.level, levelAfter);
    const QString history = todaysHistoryLine(level, score);
    // The level line is rewritten to the level after the game, and the history line is added with
    // its own newline.
    QCOMPARE(fileBytes(dir.playerFolder() + name),
             "Ton niveau :\n" + QByteArray::number(levelAfter) + "\nTes r\xc3\xa9sultats :\n" + history.toUtf8() +
                 "\n");
    QCOMPARE(itemTexts(window->ListBox1).constLast(), history);
    QCOMPARE(window->Label4->caption(), result);
    // The result is centred on the 434-pixel end panel.
    QCOMPARE(window->Label4->x(), (434 - window->Label4->width()) / 2);
    QCOMPARE(window->state.intervalBonus, bonusAfter);
    QCOMPARE(window->state.resultSaved, 1);

    // BitBtn2 leads to the next game. The panel closes and the start picture shows again, but
    // Timer2 waits for the next click on it.
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);

    QVERIFY(window->Fini->isHidden());
    QVERIFY(!window->Commencer->isHidden());
    QVERIFY(!window->Timer2->isActive());
    QCOMPARE(window->state.level, nextLevel);
    QCOMPARE(window->Timer2->interval(), nextInterval);
    QCOMPARE(window->state.elapsedTicks, 0);
    QCOMPARE(window->state.score, 0);
}

void GameClockTest::failuresAtOneLevelSettle()
{
    TemporaryWorkDir dir;
    const QString name = QStringLiteral("Anna");
    auto window = windowWithPlayer(dir, name, 1);
    MessageBoxWatcher watcher;
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    QList<int> intervals;
    // Four games of 5 points each, all failed at level 1.
    for (int game = 0; game < 4; ++game) {
        // From the second game on, BitBtn2 brings back the start picture first.
        if (game > 0)
            QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
        // Each interval is read before its game starts, so it reflects the bonus left by the
        // previous game.
        intervals.append(window->Timer2->interval());
        clickStart(*window);
        playWholeGame(*window, 5);
    }

    // The intervals rise by 75, 7 and then 1 ms. The bonus after the fourth game stays at 83, so
    // the interval settles at 833 ms.
    QCOMPARE(intervals, (QList<int>{750, 825, 832, 833}));
    QCOMPARE(window->state.intervalBonus, 83);
    QCOMPARE(watcher.texts(), QStringList(4, endMessage));
    const QStringList lines = fileLines(dir.playerFolder() + name);
    QCOMPARE(lines.mid(3), QStringList(4, todaysHistoryLine(1, 5)));
    QCOMPARE(lines.at(1), QStringLiteral("1"));
}

void GameClockTest::gameWithoutPointsWritesNothing()
{
    TemporaryWorkDir dir;
    const QString name = QStringLiteral("Anna");
    auto window = windowWithPlayer(dir, name, 1);
    const QByteArray before = fileBytes(dir.playerFolder() + name);
    startGame(*window);
    MessageBoxWatcher watcher;
    playWholeGame(*window, 0);

    // A game with no points leaves the file byte for byte as it was, yet counts as a failure: the
    // bonus becomes 75 and resultSaved is still set.
    QCOMPARE(fileBytes(dir.playerFolder() + name), before);
    QCOMPARE(watcher.texts(), QStringList{endMessage});
    QVERIFY(!window->Fini->isHidden());
    QCOMPARE(window->Label4->caption(), failedText(1));
    QCOMPARE(window->state.intervalBonus, 75);
    QCOMPARE(window->state.level, 1);
    QCOMPARE(window->state.resultSaved, 1);
}

void GameClockTest::endMessageComesBeforeTheEndPanel()
{
    TemporaryWorkDir dir;
    auto window = windowWithPlayer(dir, QStringLiteral("Anna"), 1);
    startGame(*window);
    // Timer3 is started so the check below shows that the end of the game stops it too.
    window->Timer3->start();
    MessageBoxWatcher watcher;
    bool panelHidden = false;
    QString resultShown;
    bool clocksStopped = false;
    bool checkDisabled = false;
    bool gaugeFull = false;
    // A snapshot taken while the end message is open. At that moment the panel is still hidden and
    // empty, both clocks are stopped, BitBtn5 is disabled and the gauge already shows 100 ticks
    // and 12 points.
    watcher.onOpen = [&] {
        panelHidden = window->Fini->isHidden();
        resultShown = window->Label4->caption();
        clocksStopped = !window->Timer2->isActive() && !window->Timer3->isActive();
        checkDisabled = !window->BitBtn5->isEnabled();
        gaugeFull = window->gauge->picture() == gaugeAt(*window, gameLength, 12);
    };

    playTo99(*window, 12);
    QVERIFY(watcher.texts().isEmpty());
    QVERIFY(window->Timer2->isActive());
    QCOMPARE(window->state.elapsedTicks, gameLength - 1);
    window->Timer2Timer();

    QCOMPARE(watcher.texts(), QStringList{endMessage});
    QVERIFY(panelHidden);
    QCOMPARE(resultShown, QString());
    QVERIFY(clocksStopped);
    QVERIFY(checkDisabled);
    QVERIFY(gaugeFull);
    QVERIFY(!window->Fini->isHidden());
    // 12 points pass at level 1, so the panel names level 2.
    QCOMPARE(window->Label4->caption(), passedText(2));
    QCOMPARE(window->state.elapsedTicks, gameLength);
}

// The left edge is (434 - width) / 2 with integer division. 301 gives 133 / 2 = 66, and 501 gives
// -67 / 2 = -33, because C++ division truncates toward zero.
void GameClockTest::resultIsCentredOnTheEndPanel_data()
{
    QTest::addColumn<int>("labelWidth");
    QTest::addColumn<int>("left");

    QTest::newRow("301 px, odd margin rounds down") << 301 << 66;
    QTest::newRow("300 px") << 300 << 67;
    QTest::newRow("as wide as the panel") << 434 << 0;
    QTest::newRow("501 px, wider than the panel, rounds toward zero") << 501 << -33;
}

// The label is held at a given width, so the place it takes shows the rule whatever the font.
void GameClockTest::resultIsCentredOnTheEndPanel()
{
    QFETCH(int, labelWidth);
    QFETCH(int, left);

    TemporaryWorkDir dir;
    auto window = windowWithPlayer(dir, QStringLiteral("Anna"), 1);
    window->Label4->setFixedWidth(labelWidth);
    // Read before the game so the check below shows that centring moves the label only sideways.
    const int top = window->Label4->y();
    startGame(*window);
    MessageBoxWatcher watcher;
    playWholeGame(*window, 3);

    QCOMPARE(window->Fini->width(), 434);
    QCOMPARE(window->Label4->width(), labelWidth);
    QCOMPARE(window->Label4->x(), left);
    QCOMPARE(window->Label4->y(), top);
}

void GameClockTest::failedSaveLeavesTheResultUnwritten_data()
{
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("levelAfter");
    QTest::addColumn<QString>("history");

    QTest::newRow("passed game") << 12 << 2 << todaysHistoryLine(1, 12);
    QTest::newRow("failed game") << 4 << 1 << todaysHistoryLine(1, 4);
}

// The file's place is taken by a folder before the end of the second game, so its save fails.
void GameClockTest::failedSaveLeavesTheResultUnwritten()
{
    QFETCH(int, score);
    QFETCH(int, levelAfter);
    QFETCH(QString, history);

    TemporaryWorkDir dir;
    const QString name = QStringLiteral("Anna");
    const QString path = dir.playerFolder() + name;
    auto window = windowWithPlayer(dir, name, 1);
    MessageBoxWatcher watcher;
    startGame(*window);
    // The first game, with 3 points, fails at level 1 and is saved normally.
    playWholeGame(*window, 3);
    QTest::mouseClick(window->BitBtn2, Qt::LeftButton);
    clickStart(*window);
    // The saved bytes are kept so the file can be restored after the folder is removed.
    const QByteArray saved = fileBytes(path);
    QVERIFY(QFile::remove(path));
    // A folder now has the file's name, so the second game's save cannot write it.
    QVERIFY(QDir().mkdir(path));

    playTo99(*window, score);
    // Called directly, the 100th tick lets the save's AppError through instead of showing the
    // error box.
    QVERIFY_THROWS_EXCEPTION(AppError, window->Timer2Timer());

    // Both games' end messages were shown, so the message comes before the failed save.
    QCOMPARE(watcher.texts(), QStringList(2, endMessage));
    QVERIFY(!window->Fini->isHidden());
    QVERIFY(!window->Timer2->isActive());
    QVERIFY(!window->BitBtn5->isEnabled());
    // The level in memory has moved on even though the file was not written.
    QCOMPARE(window->state.level, levelAfter);
    // The caption and the bonus are still those of the first game, even in the passed row, where a
    // pass would give passedText(2) and a bonus of 0.
    QCOMPARE(window->Label4->caption(), failedText(1));
    QCOMPARE(window->state.intervalBonus, 75);
    QCOMPARE(window->state.resultSaved, 0);

    // Once the fault is mended, the next save of this run writes the game.
    QVERIFY(QDir().rmdir(path));
    writeBytes(path, saved);
    // Calling enregistrer again once the file is back writes this game's result. The file then
    // holds the new level and both history lines.
    window->enregistrer(window->state.playerName, history);
    QCOMPARE(window->state.resultSaved, 1);
    const QStringList lines = fileLines(path);
    QCOMPARE(lines.at(1), QString::number(levelAfter));
    QCOMPARE(lines.mid(3), (QStringList{todaysHistoryLine(1, 3), history}));
}

void GameClockTest::otherPupilPlaysWithTheLastBonus()
{
    TemporaryWorkDir dir;
    // Bob's file exists before the window starts, at level 4.
    addPlayer(dir, QStringLiteral("Bob"), 4);
    auto window = windowWithPlayer(dir, QStringLiteral("Anna"), 1);
    MessageBoxWatcher watcher;
    startGame(*window);
    playWholeGame(*window, 4);

    // A snapshot of what the end panel left on the selection screen, compared after BitBtn3.
    const QString listText = window->ComboBox1->currentText();
    const QStringList history = itemTexts(window->ListBox1);
    const bool jouerEnabled = window->BitBtn1->isEnabled();
    const QImage gaugePicture = window->gauge->picture();
    // BitBtn3 goes back to the selection screen with Anna still loaded and her score, gauge and
    // bonus untouched.
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);

    QVERIFY(window->Fini->isHidden());
    QVERIFY(!window->Entree->isHidden());
    QVERIFY(window->Commencer->isHidden());
    QCOMPARE(window->state.playerName, QStringLiteral("Anna"));
    QCOMPARE(window->ComboBox1->currentText(), listText);
    QCOMPARE(itemTexts(window->ListBox1), history);
    QCOMPARE(window->BitBtn1->isEnabled(), jouerEnabled);
    QCOMPARE(window->state.level, 1);
    QCOMPARE(window->state.score, 4);
    QCOMPARE(window->gauge->picture(), gaugePicture);
    // 4 points fail at level 1, which leaves a bonus of 75.
    QCOMPARE(window->state.intervalBonus, 75);

    choosePlayer(*window, QStringLiteral("Bob"));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    QCOMPARE(window->state.level, 4);
    // Bob plays with Anna's last bonus: at level 4 his interval is 825 ms, the same as Anna's at
    // level 1 with a bonus of 75.
    QCOMPARE(window->Timer2->interval(), 825);
}

void GameClockTest::quitterEndsWithoutSaving()
{
    TemporaryWorkDir dir;
    const QString name = QStringLiteral("Anna");
    auto window = windowWithPlayer(dir, name, 1);
    MessageBoxWatcher watcher;
    startGame(*window);
    playWholeGame(*window, 6);
    const QByteArray saved = fileBytes(dir.playerFolder() + name);
    // Counts terminateRequested signals instead of letting the window end the process.
    QSignalSpy terminate(window.get(), &TForm1::terminateRequested);

    QTest::mouseClick(window->BitBtn4, Qt::LeftButton);

    QCOMPARE(terminate.count(), 1);
    // Quitting writes nothing more: the file is as the end of the game left it, and no further box
    // is opened.
    QCOMPARE(fileBytes(dir.playerFolder() + name), saved);
    QCOMPARE(watcher.texts(), QStringList{endMessage});
}

void GameClockTest::rightAnswerTypedScoresOnTheGauge()
{
    TemporaryWorkDir dir;
    auto window = windowWithPlayer(dir, QStringLiteral("Anna"), 1);
    // The window must be active so that the key clicks below reach its focus widget.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    clickStart(*window);
    for (int tick = 0; tick < 5; ++tick)
        window->Timer2Timer();

    // Whatever widget the start gave focus to receives the answer, as it would from the pupil's
    // keyboard.
    QWidget *typedInto = QApplication::focusWidget();
    QVERIFY(typedInto);
    QTest::keyClicks(typedInto, QString::number(window->state.expectedResult));
    QTest::keyClick(typedInto, Qt::Key_Return);

    QCOMPARE(window->state.score, 1);
    QCOMPARE(window->state.questionSolved, 1);
    // One point after 5 ticks, drawn on the gauge just as scorePicture draws it.
    QCOMPARE(window->gauge->picture(), gaugeAt(*window, 5, 1));
}

// Real time: a coarse timer ran an 832 ms clock at 824.5 ms a tick, cutting the extra time of a failed game; a
// coarse timer moves each start to a round moment nearby, as often early as late. A late event loop can only
// delay a tick, so an early one is the fault: the clock is timed from the pupil's start, then started again at
// other moments of the second.
void GameClockTest::clocksAreNeverEarly_data()
{
    QTest::addColumn<bool>("pause");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("startsAgain");
    // A bonus of 83 at level 1 gives 833 ms: 6 ticks from the start, then 4 restarts. The pause
    // clock runs at 200 ms: 7 ticks, then 12 restarts.
    QTest::newRow("game clock with a bonus") << false << 833 << 6 << 4;
    QTest::newRow("pause after a right answer") << true << 200 << 7 << 12;
}

void GameClockTest::clocksAreNeverEarly()
{
    QFETCH(bool, pause);
    QFETCH(int, interval);
    QFETCH(int, ticks);
    QFETCH(int, startsAgain);
    const TemporaryWorkDir dir;
    const auto window = windowWithPlayer(dir, QStringLiteral("Zoe"), 1);
    // Set before Jouer so that the game clock's interval becomes 833 ms.
    window->state.intervalBonus = 83;
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    QTimer *const timer = pause ? window->Timer3 : window->Timer2;
    QElapsedTimer clock;
    QList<qint64> tickTimes;
    // Records the nanoseconds since the clock was last started, at every timeout of the chosen
    // timer.
    connect(timer, &QTimer::timeout, window.get(), [&] { tickTimes.append(clock.nsecsElapsed()); });
    // Tick k must not arrive before k × interval - 1 ms. For example, at 833 ms a third tick
    // before 2498 ms is reported with its time. An empty string means no tick was early.
    const auto noTickEarly = [&](const QString &start) {
        for (qsizetype tick = 1; tick <= tickTimes.size(); ++tick) {
            const double at = double(tickTimes.at(tick - 1)) / 1e6;
            if (at < double(tick * interval) - 1.0)
                return QStringLiteral("%1: tick %2 at %3 ms").arg(start).arg(tick).arg(at);
        }
        return QString();
    };
    if (pause) {
        // The game is started and Timer2 stopped so that only the pause's ticks are recorded. Then
        // the right answer is set and verifier is called just after the clock starts.
        clickStart(*window);
        window->Timer2->stop();
        window->state.answerText = QString::number(window->state.expectedResult);
        clock.start();
        window->verifier();
    } else {
        // The clock starts before the click, so the time of the pupil's start counts.
        clock.start();
        clickStart(*window);
    }
    QCOMPARE(timer->interval(), interval);
    // Waits up to 60 s for the ticks; 6 ticks at 833 ms take about 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(tickTimes.size() >= ticks, 60000);
    QCOMPARE(noTickEarly(QStringLiteral("the pupil's start")), QString());
    if (pause)
        QCOMPARE(window->state.questionSolved, 0);
    for (int again = 1; again <= startsAgain; ++again) {
        timer->stop();
        // Each restart sleeps a different part of one interval. At 833 ms with 4 restarts this is
        // 166, 333, 499 and 666 ms, so the timer is started again at different moments of the
        // second.
        QTest::qSleep(again * interval / (startsAgain + 1));
        tickTimes.clear();
        clock.start();
        timer->start();
        // After each restart only the first tick is checked.
        QTRY_VERIFY_WITH_TIMEOUT(!tickTimes.isEmpty(), 60000);
        QCOMPARE(noTickEarly(QStringLiteral("start %1").arg(again)), QString());
    }
}

// Creates the QApplication and runs every private slot of GameClockTest.
QTEST_MAIN(GameClockTest)
#include "tst_gameclock.moc"
