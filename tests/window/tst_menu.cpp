// The menu commands "Niveau précédent", "Changer de joueur", "Quitter" and "A propos ...", and the closing of
// the window, driven through the window's own actions and widgets from every screen they can come from.

#include "apperror.h"
#include "playerfile.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <memory>

namespace {

// The pupil each session chooses first; its file starts at the row's fileLevel, with oldLine as
// its only history line.
const QString pupil = QStringLiteral("Lucie");
// The second registered pupil, whose file holds otherPupilLevel and no history line at all.
const QString otherPupil = QStringLiteral("Marc");
const qint32 otherPupilLevel = 3;
// The history line already in the pupil's file before any game, so rows that expect the file
// unchanged expect this as its last line.
const QString oldLine = QStringLiteral("2-9-24 -> Niveau 4 : 11 points.");
// Clock ticks played before the points of a game are scored.
const qint32 ticksPlayed = 25;

// The history line a save is expected to append for a game played today, in the same shape as
// oldLine; today(5, 3) ends in " -> Niveau 5 : 3 points.".
QString today(qint32 level, qint32 score)
{
    return playerfile::dateText(QDate::currentDate()) + QStringLiteral(" -> Niveau ") + QString::number(level) +
           QStringLiteral(" : ") + QString::number(score) + QStringLiteral(" points.");
}

// The exact bytes expected of a player file: the level header, the level, the results header, then
// each history line in UTF-8 ending in '\n'. playerBytes(4, {oldLine}) gives "Ton niveau :\n4\nTes
// résultats :\n" followed by oldLine and '\n'.
QByteArray playerBytes(qint32 level, const QStringList &history)
{
    QByteArray bytes = "Ton niveau :\n" + QByteArray::number(level) + "\nTes résultats :\n";
    for (const QString &line : history)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

// A file ending in '\n' splits into a trailing empty piece, so the last text line is the second
// piece from the end. For a file with no history this is the results header itself, as the
// other-pupil row expects. Fewer than two pieces gives an empty string.
QString lastLine(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    return lines.size() < 2 ? QString() : QString::fromUtf8(lines.at(lines.size() - 2));
}

// What the pupil sees of the play area and what runs behind it.
struct View
{
    bool entree;
    bool fini;
    bool commencer;
    bool clock;
    bool pause;
    bool check;

    // Renders all six flags as one string, so a failed QCOMPARE shows the whole screen at once
    // instead of only the first flag that differs.
    QString text() const
    {
        const auto shown = [](bool on) { return on ? QStringLiteral("shown") : QStringLiteral("hidden"); };
        const auto running = [](bool on) { return on ? QStringLiteral("running") : QStringLiteral("stopped"); };
        return QStringLiteral("Entree %1, Fini %2, Commencer %3, Timer2 %4, Timer3 %5, BitBtn5 %6")
            .arg(shown(entree), shown(fini), shown(commencer), running(clock), running(pause),
                 check ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    }
};

// isVisibleTo asks about visibility relative to the window itself, so the result does not depend
// on whether the window is on screen or was closed.
QString viewOf(const TestForm1 &window)
{
    return View{window.Entree->isVisibleTo(&window),    window.Fini->isVisibleTo(&window),
                window.Commencer->isVisibleTo(&window), window.Timer2->isActive(),
                window.Timer3->isActive(),              window.BitBtn5->isEnabled()}
        .text();
}

// The selection panel and the start picture shown, nothing running.
const QString startView = View{true, false, true, false, false, false}.text();
const QString selectionView = View{true, false, false, false, false, false}.text();
const QString readyView = View{false, false, true, false, false, false}.text();
// Only the play area is live: Timer2 runs and the check button is enabled.
const QString playingView = View{false, false, false, true, false, true}.text();
// Playing with the pause clock Timer3 also running, as after a right answer.
const QString pauseView = View{false, false, false, true, true, true}.text();
const QString finishedView = View{false, true, false, false, false, false}.text();
// The end panel hidden over the last question, with no game.
const QString lastQuestionView = View{false, false, false, false, false, false}.text();
// The start picture of a new game while the pause clock of the game just left is still running.
const QString readyInPauseView = View{false, false, true, false, true, false}.text();

// Session::reach brings a fresh session to each screen, the later ones building on earlier ones:
// Finished goes through Playing, OtherPupil through Finished.
enum class Screen {
    NoPlayer,    // the selection panel, nobody chosen
    Selection,   // the selection panel, the pupil loaded
    Ready,       // after "Jouer"
    Playing,     // after the start picture, some ticks and the points answered
    Pause,       // Playing, just after a right answer
    Finished,    // the end panel after 100 ticks
    OtherPupil,  // Finished, then "Autre joueur" and the other pupil chosen
    LeftGame,    // Playing, then "Changer de joueur"
    // The player file made impossible to rewrite, then:
    FailedPlaying,   // Playing
    FailedPause,     // Pause
    FailedFinished,  // the end panel of a game whose own save failed
};

// The four commands that save: three of the menu and the closing of the window.
enum class Command { PreviousLevel, ChangePlayer, Quit, Close };

} // namespace

// Lets QTest::addColumn and QFETCH carry these enums as values of data rows.
Q_DECLARE_METATYPE(Screen)
Q_DECLARE_METATYPE(Command)

namespace {

// The command as the pupil gives it: the menu item's action, or the request to close the window.
void give(TestForm1 &window, Command command)
{
    // Each menu command fires through the action's trigger(), as a click on the item would. Close
    // goes through the window's close(), so the window's close handling runs.
    switch (command) {
    case Command::PreviousLevel:
        window.MenuItem5->trigger();
        break;
    case Command::ChangePlayer:
        window.MenuItem6->trigger();
        break;
    case Command::Quit:
        window.MenuItem4->trigger();
        break;
    case Command::Close:
        window.close();
        break;
    }
}

// One run of the program with two registered pupils, driven to a screen through its own widgets.
class Session
{
public:
    // Both player files are written before createWindow, so they already exist when the window
    // starts; the first pupil's file gets the row's level and oldLine.
    explicit Session(qint32 level)
    {
        QDir().mkpath(dir.playerFolder());
        writeBytes(path(), playerBytes(level, {oldLine}));
        writeBytes(dir.playerFolder() + otherPupil, playerBytes(otherPupilLevel, {}));
        window = createWindow();
        // The clocks tick only when a test calls their handlers.
        for (QTimer *timer : {window->Timer1, window->Timer2, window->Timer3})
            timer->blockSignals(true);
        window->show();
        // Recorded instead of checked here, so reach can refuse every screen with a warning when
        // the window was never exposed.
        exposed = QTest::qWaitForWindowExposed(window.get());
    }

    // A pupil's file is named after the pupil inside the player folder.
    QString path(const QString &name = pupil) const { return dir.playerFolder() + name; }
    // The file of the pupil loaded now, or of the first pupil while nobody is.
    QString currentPath() const { return path(window->state.playerName == otherPupil ? otherPupil : pupil); }

    // Each step returns false after a warning when the window does not react as expected, and &&
    // stops the chain at the first such step. The points matter only for screens that go through
    // Playing or Pause.
    bool reach(Screen screen, qint32 points)
    {
        if (!exposed)
            return fail("the window is not shown");
        switch (screen) {
        case Screen::NoPlayer:
            return true;
        case Screen::Selection:
            return choose(pupil);
        case Screen::Ready:
            return choose(pupil) && play();
        case Screen::Playing:
            return choose(pupil) && play() && start() && score(points, true);
        case Screen::Pause:
            return choose(pupil) && play() && start() && score(points, false);
        case Screen::Finished:
            return reach(Screen::Playing, points) && finish();
        case Screen::OtherPupil:
            return reach(Screen::Finished, points) && click(window->BitBtn3) && choose(otherPupil);
        case Screen::LeftGame:
            if (!reach(Screen::Playing, points))
                return false;
            // The screen itself already gave "Changer de joueur" once, so a row on this screen
            // tests a second one.
            give(*window, Command::ChangePlayer);
            return viewOf(*window) == selectionView || fail("\"Changer de joueur\" did not leave the game");
        case Screen::FailedPlaying:
            return reach(Screen::Playing, points) && breakSave();
        case Screen::FailedPause:
            return reach(Screen::Pause, points) && breakSave();
        case Screen::FailedFinished:
            return reachFinishedUnsaved(points);
        }
        // Reached only by a value outside the enum.
        return false;
    }

    // From here on the player file cannot be rewritten: a folder stands at its path.
    bool breakSave()
    {
        // The original file is moved aside rather than deleted, so a test can compare its bytes
        // later and repairSave can put it back. Both steps must succeed.
        return (QFile::rename(path(), path() + QStringLiteral(".moved")) && QDir().mkdir(path())) ||
               fail("cannot put a folder in the place of the player file");
    }

    bool repairSave()
    {
        // Undoes breakSave in reverse order: the folder must be gone before the file can be
        // renamed back to its path. rmdir removes only an empty folder.
        return (QDir().rmdir(path()) && QFile::rename(path() + QStringLiteral(".moved"), path())) ||
               fail("cannot put the player file back");
    }

    // Only boxes whose object name is "errorBox" count here; the about box uses "messageBox".
    int errorBoxes() const { return int(boxes.objectNames().count(QStringLiteral("errorBox"))); }

    // Members are destroyed in reverse order, so the window goes first, while the watcher and the
    // temporary folder still exist.
    TemporaryWorkDir dir;
    MessageBoxWatcher boxes;
    std::unique_ptr<TestForm1> window;

private:
    // The warning tells which step failed; the false return ends a && chain or follows a failed
    // check joined by ||.
    static bool fail(const char *what)
    {
        qWarning("%s", what);
        return false;
    }

    // A name missing from the list makes findText return -1 and clears the selection. The pupil
    // counts as loaded only once state.playerName becomes that name.
    bool choose(const QString &name)
    {
        window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(name));
        return window->state.playerName == name || fail("the pupil was not loaded");
    }

    // Always true, so a click can take its place in a && chain.
    bool click(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton);
        return true;
    }

    // "Jouer" must leave only the start picture shown, with nothing running.
    bool play() { return click(window->BitBtn1) && (viewOf(*window) == readyView || fail("\"Jouer\" set up nothing")); }

    // The timers' signals are blocked, so the game clock's handler is called directly. A row left
    // on Playing therefore expects elapsedTicks equal to ticksPlayed.
    bool start()
    {
        click(window->Commencer);
        if (viewOf(*window) != playingView)
            return fail("the start picture started no game");
        for (int tick = 0; tick < ticksPlayed; ++tick)
            window->Timer2Timer();
        return true;
    }

    // Answers right, one question after another; the last answer's pause is left running unless asked.
    bool score(qint32 points, bool endLastPause)
    {
        // Each answer types the expected result into the check button and presses Return. A right
        // answer must raise the score to the answer's number and start the pause clock. Seven
        // pause ticks end a pause and pose the next question. With zero points the loop does
        // nothing, so Playing stays at its first question.
        for (qint32 point = 1; point <= points; ++point) {
            QTest::keyClicks(window->BitBtn5, QString::number(window->state.expectedResult));
            QTest::keyClick(window->BitBtn5, Qt::Key_Return);
            if (window->state.score != point || !window->Timer3->isActive())
                return fail("a right answer scored no point");
            if (point < points || endLastPause) {
                for (int tick = 0; tick < 7; ++tick)
                    window->Timer3Timer();
            }
        }
        return true;
    }

    // The end of the game, whose save is made to fail first: the error reaches the test.
    bool reachFinishedUnsaved(qint32 points)
    {
        // finish() is expected to throw AppError out of the failed save. The checks after the
        // throw require an end panel with resultSaved still 0. finish's own return value is not
        // used here.
        if (!reach(Screen::Playing, points) || !breakSave())
            return false;
        try {
            finish();
        } catch (const AppError &) {
            return (window->state.resultSaved == 0 && viewOf(*window) == finishedView) ||
                   fail("the end of the game went on past its failed save");
        }
        return fail("the end of the game saved through a folder");
    }

    bool finish()
    {
        // Starting from the ticksPlayed of Playing, this runs the game clock until it reaches 100
        // ticks, where the game must end on the end panel.
        while (window->state.elapsedTicks < 100)
            window->Timer2Timer();
        return viewOf(*window) == finishedView || fail("the game did not end");
    }

    bool exposed = false;
};

// The caption Label2 is expected to show after a command that sets up a new game at the given
// level.
QString nameLabel(qint32 level)
{
    return QStringLiteral("Tu es ") + pupil + QStringLiteral(", et tu joues au niveau ") + QString::number(level) +
           QStringLiteral(".");
}

// Everything the game state holds, one field after another.
QString stateText(const GameState &state)
{
    QStringList fields;
    const auto add = [&fields](const char *name, const auto &value) {
        fields.append(QLatin1String(name) + QLatin1Char('=') + QVariant::fromValue(value).toString());
    };
    add("score", state.score);
    add("elapsedTicks", state.elapsedTicks);
    add("normalTop", state.normalTop);
    add("normalLeft", state.normalLeft);
    add("normalWidth", state.normalWidth);
    add("normalHeight", state.normalHeight);
    for (const qint32 row : state.recentRows)
        add("recentRows", row);
    add("playerName", state.playerName);
    add("lineBuffer", state.lineBuffer);
    for (const QByteArray &line : state.historyLines)
        add("historyLines", line);
    add("questionText", state.questionText);
    add("answerText", state.answerText);
    add("questionRow", state.questionRow);
    add("expectedResult", state.expectedResult);
    add("minuend", state.minuend);
    add("subtrahend", state.subtrahend);
    add("wrongAttempts", state.wrongAttempts);
    add("displayMode", state.displayMode);
    add("randomOffset", state.randomOffset);
    add("pauseTicks", state.pauseTicks);
    add("firstRow", state.firstRow);
    add("lastRow", state.lastRow);
    add("level", state.level);
    add("resultSaved", state.resultSaved);
    add("questionSolved", state.questionSolved);
    add("veilErase", state.veilErase);
    add("intervalBonus", state.intervalBonus);
    add("showCover", state.showCover);
    return fields.join(QLatin1Char(' '));
}

// Where a command comes from: the pupil's level in the file, the screen, the points scored there.
void addStartColumns()
{
    // The order of these columns fixes the order of the values streamed into each row.
    // previousLevel_data adds its "view" column between these and the outcome columns.
    QTest::addColumn<qint32>("fileLevel");
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<qint32>("points");
}

// What a command leaves: the level, the player file rewritten as `file` or else unchanged, its last line.
void addOutcomeColumns()
{
    // When written is false the row's file is an empty array and is ignored: the file must keep
    // the bytes it had before the command.
    QTest::addColumn<qint32>("level");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("history");
}

// A run of the program brought to the row's screen, or none when it could not get there.
std::unique_ptr<Session> startRow()
{
    // QFETCH reads the current data row, so this works only inside a test function whose data
    // function added the start columns.
    QFETCH(qint32, fileLevel);
    QFETCH(Screen, screen);
    QFETCH(qint32, points);
    auto session = std::make_unique<Session>(fileLevel);
    // reach has already warned about the failing step; the caller's QVERIFY on the null result
    // ends the test.
    if (!session->reach(screen, points))
        return nullptr;
    return session;
}

// Runs the command, then compares the level and the player file with the row's; no error may be shown.
void checkOutcome(const Session &session, const std::function<void()> &command)
{
    // The path is taken before the command, so a command that changes the loaded pupil is still
    // judged on the file of the pupil loaded before it.
    QFETCH(qint32, level);
    QFETCH(bool, written);
    QFETCH(QByteArray, file);
    QFETCH(QString, history);
    const QString path = session.currentPath();
    const QByteArray before = fileBytes(path);

    command();

    // A failed QCOMPARE returns only from this helper, so each caller checks
    // QTest::currentTestFailed before going on.
    QCOMPARE(session.window->state.level, level);
    QCOMPARE(fileBytes(path), written ? file : before);
    QCOMPARE(lastLine(fileBytes(path)), history);
    QCOMPARE(session.errorBoxes(), 0);
}

} // namespace



// Each slot with a _data twin runs once for every row its data function adds.
class MenuTest : public QObject
{
    Q_OBJECT
private slots:
    void previousLevel_data();
    void previousLevel();
    void previousLevelLeavesAPauseRunningThatPosesAQuestion();
    void startPictureEndsAPauseLeftRunningByPreviousLevel();
    void changePlayer_data();
    void changePlayer();
    void shutDown_data();
    void shutDown();
    void failedSave_data();
    void failedSave();
    void about_data();
    void about();
};

// Worked example: playing at level 5 with 3 points, "Niveau précédent" saves today's line with
// level 4 and resets the score and ticks to 0. At level 1 the command does nothing, and the game
// keeps its points and ticks. A pass of 12 at level 5 was raised and saved when the game ended, so
// the command lowers the level back to 5 without writing.
void MenuTest::previousLevel_data()
{
    addStartColumns();
    QTest::addColumn<QString>("view");
    addOutcomeColumns();
    QTest::addColumn<qint32>("score");
    QTest::addColumn<qint32>("ticks");

    // An empty array, only ever paired with written false.
    const QByteArray unchanged;
    QTest::newRow("playing at level 5 with 3 points")
        << 5 << Screen::Playing << 3 << readyView << 4 << true << playerBytes(4, {oldLine, today(5, 3)})
        << today(5, 3) << 0 << 0;
    QTest::newRow("pause at level 5 with 2 points")
        << 5 << Screen::Pause << 2 << readyInPauseView << 4 << true << playerBytes(4, {oldLine, today(5, 2)})
        << today(5, 2) << 0 << 0;
    // A game without a point lowers the level but writes nothing, so oldLine stays last.
    QTest::newRow("playing at level 5 without a point")
        << 5 << Screen::Playing << 0 << readyView << 4 << false << unchanged << oldLine << 0 << 0;
    QTest::newRow("ready at level 5")
        << 5 << Screen::Ready << 0 << readyView << 4 << false << unchanged << oldLine << 0 << 0;
    QTest::newRow("end panel after a saved pass at level 5")
        << 5 << Screen::Finished << 12 << readyView << 5 << false << unchanged << today(5, 12) << 0 << 0;
    QTest::newRow("end panel after a saved fail at level 5")
        << 5 << Screen::Finished << 4 << readyView << 4 << false << unchanged << today(5, 4) << 0 << 0;
    QTest::newRow("selection panel with the pupil loaded at level 3")
        << 3 << Screen::Selection << 0 << readyView << 2 << false << unchanged << oldLine << 0 << 0;
    QTest::newRow("playing at level 1 with 3 points")
        << 1 << Screen::Playing << 3 << playingView << 1 << false << unchanged << oldLine << 3 << ticksPlayed;
    QTest::newRow("pause at level 1 with 2 points")
        << 1 << Screen::Pause << 2 << pauseView << 1 << false << unchanged << oldLine << 2 << ticksPlayed;
    // At level 1 the ended game keeps its 4 points and 100 ticks, and the end panel is hidden with
    // nothing running.
    QTest::newRow("end panel after a saved fail at level 1")
        << 1 << Screen::Finished << 4 << lastQuestionView << 1 << false << unchanged << today(1, 4) << 4 << 100;
    QTest::newRow("ready at level 1")
        << 1 << Screen::Ready << 0 << readyView << 1 << false << unchanged << oldLine << 0 << 0;
    QTest::newRow("selection panel with the pupil loaded at level 1")
        << 1 << Screen::Selection << 0 << startView << 1 << false << unchanged << oldLine << 0 << 0;
    // With nobody chosen the level reads 1, whatever the file level of the row.
    QTest::newRow("selection panel with nobody chosen")
        << 4 << Screen::NoPlayer << 0 << startView << 1 << false << unchanged << oldLine << 0 << 0;
}

void MenuTest::previousLevel()
{
    QFETCH(QString, view);
    QFETCH(qint32, score);
    QFETCH(qint32, ticks);

    const std::unique_ptr<Session> session = startRow();
    QVERIFY(session);
    TestForm1 &window = *session->window;
    checkOutcome(*session, [&window] { give(window, Command::PreviousLevel); });
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(viewOf(window), view);
    QCOMPARE(window.state.score, score);
    QCOMPARE(window.state.elapsedTicks, ticks);
    // The name caption is checked only when the command set up a new game.
    if (view == readyView || view == readyInPauseView)
        QCOMPARE(window.Label2->caption(), nameLabel(window.state.level));
}

void MenuTest::previousLevelLeavesAPauseRunningThatPosesAQuestion()
{
    Session session(5);
    QVERIFY(session.reach(Screen::Pause, 2));
    TestForm1 &window = *session.window;
    // Given during a pause, the command sets up a new game but leaves the pause clock running, as
    // readyInPauseView shows.
    window.MenuItem5->trigger();
    QCOMPARE(viewOf(window), readyInPauseView);
    const auto recentBefore = window.state.recentRows;

    // Six pause ticks keep the pause running and pose no question yet.
    for (int tick = 1; tick < 7; ++tick)
        window.Timer3Timer();
    QVERIFY(window.Timer3->isActive());
    QCOMPARE(window.state.recentRows, recentBefore);
    window.Timer3Timer();

    // The seventh tick poses a question behind the start picture, in a game not yet started.
    QCOMPARE(viewOf(window), readyView);
    // The new question enters at the last slot of recentRows, and the earlier entries shift down
    // by one, dropping the oldest.
    QCOMPARE(window.state.recentRows[3], window.state.questionRow);
    QCOMPARE(window.state.recentRows[0], recentBefore[1]);
    QCOMPARE(window.state.recentRows[2], recentBefore[3]);
    QCOMPARE(window.state.questionSolved, 0);
    QCOMPARE(window.state.score, 0);
    QCOMPARE(window.state.elapsedTicks, 0);
}

// Three pause ticks are played, so the pause is still running when the start picture is clicked.
void MenuTest::startPictureEndsAPauseLeftRunningByPreviousLevel()
{
    Session session(5);
    QVERIFY(session.reach(Screen::Pause, 2));
    TestForm1 &window = *session.window;
    window.MenuItem5->trigger();
    for (int tick = 0; tick < 3; ++tick)
        window.Timer3Timer();
    QVERIFY(window.Timer3->isActive());
    const auto recentBefore = window.state.recentRows;

    QTest::mouseClick(window.Commencer, Qt::LeftButton);

    // The start picture ends the pause: playingView requires Timer3 stopped.
    QCOMPARE(viewOf(window), playingView);
    // Exactly one question posed: the game's first, open and unanswered.
    QCOMPARE(window.state.recentRows[3], window.state.questionRow);
    QCOMPARE(window.state.recentRows[0], recentBefore[1]);
    QCOMPARE(window.state.recentRows[2], recentBefore[3]);
    QCOMPARE(window.state.questionSolved, 0);
    QVERIFY(window.state.answerText.isEmpty());
    QCOMPARE(window.state.score, 0);
    QCOMPARE(window.state.elapsedTicks, 0);
    // The level lowered from 5 by "Niveau précédent" is kept by the new game.
    QCOMPARE(window.state.level, 4);
}

// Worked thresholds from these rows: 12 or 10 points raise level 7 to 8, and 10 points raise 20 to
// 21, while 9 points leave 7. The last column tells whether "Jouer" is enabled afterwards.
void MenuTest::changePlayer_data()
{
    addStartColumns();
    addOutcomeColumns();
    QTest::addColumn<bool>("jouer");

    const QByteArray unchanged;
    QTest::newRow("playing at level 7 with 12 points")
        << 7 << Screen::Playing << 12 << 8 << true << playerBytes(8, {oldLine, today(7, 12)}) << today(7, 12)
        << true;
    QTest::newRow("pause at level 7 with 10 points")
        << 7 << Screen::Pause << 10 << 8 << true << playerBytes(8, {oldLine, today(7, 10)}) << today(7, 10)
        << true;
    QTest::newRow("playing at level 20 with 10 points")
        << 20 << Screen::Playing << 10 << 21 << true << playerBytes(21, {oldLine, today(20, 10)})
        << today(20, 10) << true;
    QTest::newRow("playing at level 7 with 9 points")
        << 7 << Screen::Playing << 9 << 7 << true << playerBytes(7, {oldLine, today(7, 9)}) << today(7, 9)
        << true;
    QTest::newRow("playing at level 7 without a point")
        << 7 << Screen::Playing << 0 << 7 << false << unchanged << oldLine << false;
    // The pass was raised and saved when the game ended: leaving its end panel earns nothing more.
    QTest::newRow("end panel after a pass at level 7")
        << 7 << Screen::Finished << 12 << 8 << false << unchanged << today(7, 12) << true;
    QTest::newRow("end panel after a fail at level 7")
        << 7 << Screen::Finished << 4 << 7 << false << unchanged << today(7, 4) << true;
    // The first "Changer de joueur" already saved today's line and the raised level, so the second
    // one writes nothing.
    QTest::newRow("a second time after leaving a game with 12 points")
        << 7 << Screen::LeftGame << 12 << 8 << false << unchanged << today(7, 12) << true;
    // The other pupil's file has no history, so its last line is the results header and the level
    // is otherPupilLevel.
    QTest::newRow("another pupil chosen after a pass with 12 points")
        << 7 << Screen::OtherPupil << 12 << otherPupilLevel << false << unchanged << QStringLiteral("Tes résultats :")
        << true;
    QTest::newRow("ready at level 7") << 7 << Screen::Ready << 0 << 7 << false << unchanged << oldLine << false;
    QTest::newRow("selection panel with the pupil loaded at level 7")
        << 7 << Screen::Selection << 0 << 7 << false << unchanged << oldLine << true;
    QTest::newRow("selection panel with nobody chosen")
        << 7 << Screen::NoPlayer << 0 << 1 << false << unchanged << oldLine << false;
}

// The score is read before the command because leaving a game must not reset it.
void MenuTest::changePlayer()
{
    QFETCH(bool, jouer);

    const std::unique_ptr<Session> session = startRow();
    QVERIFY(session);
    TestForm1 &window = *session->window;
    const qint32 score = window.state.score;
    checkOutcome(*session, [&window] { give(window, Command::ChangePlayer); });
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(viewOf(window), selectionView);
    QCOMPARE(window.state.score, score);
    QCOMPARE(window.BitBtn1->isEnabled(), jouer);
}

// The eight cases are crossed with both commands, so each runs once through "Quitter" and once
// through closing the window, giving sixteen rows named after the command and the case.
void MenuTest::shutDown_data()
{
    QTest::addColumn<Command>("command");
    addStartColumns();
    addOutcomeColumns();

    struct Case
    {
        const char *name;
        qint32 fileLevel;
        Screen screen;
        qint32 points;
        qint32 level;
        bool written;
        QByteArray file;
        QString history;
    };
    const Case cases[] = {
        {"playing at level 4 with 6 points", 4, Screen::Playing, 6, 4, true, playerBytes(4, {oldLine, today(4, 6)}),
         today(4, 6)},
        // Leaving never raises the level, whatever the points.
        {"playing at level 4 with 10 points", 4, Screen::Playing, 10, 4, true,
         playerBytes(4, {oldLine, today(4, 10)}), today(4, 10)},
        {"pause at level 4 with 3 points", 4, Screen::Pause, 3, 4, true, playerBytes(4, {oldLine, today(4, 3)}),
         today(4, 3)},
        {"playing at level 4 without a point", 4, Screen::Playing, 0, 4, false, {}, oldLine},
        {"end panel after a saved fail at level 4", 4, Screen::Finished, 6, 4, false, {}, today(4, 6)},
        {"end panel after a saved pass at level 4", 4, Screen::Finished, 12, 5, false, {}, today(4, 12)},
        {"ready at level 4", 4, Screen::Ready, 0, 4, false, {}, oldLine},
        {"selection panel with nobody chosen", 4, Screen::NoPlayer, 0, 1, false, {}, oldLine},
    };
    // The label only names the row: "quitter" or "closing", then the case name.
    for (const auto &[command, label] : {std::pair{Command::Quit, "quitter"}, std::pair{Command::Close, "closing"}}) {
        for (const Case &row : cases) {
            QTest::addRow("%s, %s", label, row.name) << command << row.fileLevel << row.screen << row.points
                                                      << row.level << row.written << row.file << row.history;
        }
    }
}

void MenuTest::shutDown()
{
    QFETCH(Command, command);

    const std::unique_ptr<Session> session = startRow();
    QVERIFY(session);
    TestForm1 &window = *session->window;
    // "Quitter" must ask for termination exactly once and leave the window shown; closing must not
    // ask and must hide the window.
    const QSignalSpy terminated(&window, &TForm1::terminateRequested);
    checkOutcome(*session, [&window, command] { give(window, command); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(terminated.count(), command == Command::Quit ? 1 : 0);
    QCOMPARE(window.isVisible(), command == Command::Quit);

    // The window closing after "Quitter" must not save the game a second time.
    const QByteArray saved = fileBytes(session->path());
    // For the Close rows the window is already closed; closing it again still must not touch the
    // file.
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(fileBytes(session->path()), saved);
}

// Each row gives the screen and level expected right after the failed save. A pass of 12 points at
// level 4 ends with level 5 before its save fails. "Niveau précédent" after the failed save of a
// pass at level 5 is expected to leave level 5.
void MenuTest::failedSave_data()
{
    QTest::addColumn<Command>("command");
    addStartColumns();
    QTest::addColumn<QString>("view");
    QTest::addColumn<qint32>("level");

    // The check button is disabled and the clocks are stopped before the save; nothing after it is done.
    const QString playingUnchecked = View{false, false, false, true, false, false}.text();
    const QString pauseUnchecked = View{false, false, false, true, true, false}.text();
    QTest::newRow("quitter while playing at level 4 with 6 points")
        << Command::Quit << 4 << Screen::FailedPlaying << 6 << playingView << 4;
    QTest::newRow("quitter on the end panel of a fail whose save failed")
        << Command::Quit << 4 << Screen::FailedFinished << 6 << finishedView << 4;
    QTest::newRow("closing while playing at level 4 with 6 points")
        << Command::Close << 4 << Screen::FailedPlaying << 6 << playingView << 4;
    QTest::newRow("closing on the end panel of a pass whose save failed")
        << Command::Close << 4 << Screen::FailedFinished << 12 << finishedView << 5;
    QTest::newRow("niveau precedent while playing at level 5 with 3 points")
        << Command::PreviousLevel << 5 << Screen::FailedPlaying << 3 << playingUnchecked << 4;
    QTest::newRow("niveau precedent in a pause at level 5 with 2 points")
        << Command::PreviousLevel << 5 << Screen::FailedPause << 2 << pauseUnchecked << 4;
    QTest::newRow("niveau precedent on the end panel of a pass whose save failed")
        << Command::PreviousLevel << 5 << Screen::FailedFinished << 12 << finishedView << 5;
    // "Changer de joueur" raises 12 points from level 7 to 8 before the save fails, and leaves
    // every panel hidden and both clocks stopped.
    QTest::newRow("changer de joueur while playing at level 7 with 12 points")
        << Command::ChangePlayer << 7 << Screen::FailedPlaying << 12 << lastQuestionView << 8;
    QTest::newRow("changer de joueur in a pause at level 7 with 9 points")
        << Command::ChangePlayer << 7 << Screen::FailedPause << 9 << lastQuestionView << 7;
    QTest::newRow("changer de joueur on the end panel of a pass whose save failed")
        << Command::ChangePlayer << 7 << Screen::FailedFinished << 12 << finishedView << 8;
}

void MenuTest::failedSave()
{
    QFETCH(Command, command);
    QFETCH(qint32, fileLevel);
    QFETCH(QString, view);
    QFETCH(qint32, level);

    const std::unique_ptr<Session> session = startRow();
    QVERIFY(session);
    TestForm1 &window = *session->window;
    const QSignalSpy terminated(&window, &TForm1::terminateRequested);
    // The score is read before the command and must survive the failure.
    const qint32 score = window.state.score;
    const int errorsBefore = session->errorBoxes();

    give(window, command);

    // The error is shown, answered OK, and the program runs on with the state the error left.
    QCOMPARE(session->errorBoxes(), errorsBefore + 1);
    // The error text must name the pupil; the whole text is printed when it does not.
    QVERIFY2(session->boxes.texts().constLast().contains(pupil), qPrintable(session->boxes.texts().constLast()));
    QCOMPARE(terminated.count(), 0);
    QVERIFY(window.isVisible());
    QCOMPARE(viewOf(window), view);
    QCOMPARE(window.state.level, level);
    QCOMPARE(window.state.score, score);
    QCOMPARE(window.state.resultSaved, 0);
    // The folder still blocks the path, and the moved original keeps only the file level and
    // oldLine, so nothing was written anywhere.
    QVERIFY(QFileInfo(session->path()).isDir());
    QCOMPARE(fileBytes(session->path() + QStringLiteral(".moved")), playerBytes(fileLevel, {oldLine}));

    // The result is still unsaved: the next saving command writes it, with its own history line.
    QVERIFY(session->repairSave());
    QVERIFY(window.close());
    QCOMPARE(fileBytes(session->path()), playerBytes(level, {oldLine, today(level, score)}));
}

// Every row starts from a session at level 6.
void MenuTest::about_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<qint32>("points");

    QTest::newRow("selection panel with nobody chosen") << Screen::NoPlayer << 0;
    QTest::newRow("selection panel with the pupil loaded") << Screen::Selection << 0;
    QTest::newRow("ready") << Screen::Ready << 0;
    QTest::newRow("playing with 4 points") << Screen::Playing << 4;
    QTest::newRow("pause with 3 points") << Screen::Pause << 3;
    QTest::newRow("end panel after a pass") << Screen::Finished << 11;
}

void MenuTest::about()
{
    QFETCH(Screen, screen);
    QFETCH(qint32, points);

    Session session(6);
    QVERIFY(session.reach(screen, points));
    TestForm1 &window = *session.window;
    // Everything the pupil or the player file could show, gathered so one comparison proves that
    // the about box changed nothing. The two pictures are compared apart as images.
    const auto snapshot = [&] {
        return QStringList{stateText(window.state), viewOf(window), QString::number(window.Timer2->interval()),
                           QString::number(window.Timer3->interval()), window.windowTitle(),
                           window.Label2->caption(), window.Label4->caption(), window.Entree->caption(),
                           QString::number(window.ListBox1->count()), QString::fromUtf8(fileBytes(session.path())),
                           QString::number(window.BitBtn1->isEnabled())};
    };
    const QStringList before = snapshot();
    const QImage question = window.Image1->picture();
    const QImage gauge = window.gauge->picture();
    const qsizetype boxesBefore = session.boxes.texts().size();

    window.MenuItem2->trigger();

    // Exactly one new box, of the plain message kind, not an error box.
    QCOMPARE(session.boxes.texts().size(), boxesBefore + 1);
    QCOMPARE(session.boxes.objectNames().constLast(), QStringLiteral("messageBox"));
    const QStringList lines = session.boxes.texts().constLast().split(QLatin1Char('\n'));
    // The text holds exactly two lines, and the second is checked against a pattern only.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Ce logiciel vous est proposé par l'équipe Tirelune"));
    QVERIFY2(QRegularExpression(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[a-z]+$")).match(lines.at(1)).hasMatch(),
             qPrintable(lines.at(1)));
    QCOMPARE(snapshot(), before);
    QCOMPARE(window.Image1->picture(), question);
    QCOMPARE(window.gauge->picture(), gauge);
}

// Builds the application's main function, which runs every slot of MenuTest. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
