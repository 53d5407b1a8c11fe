// The window's places: centred at the first show, and the two views of the "Affichage" menu, the whole screen and
// the normal place remembered at creation. Each run has one screen; CTest runs this on several sizes.

#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

const QSize windowSize(970, 620);
const QSize groupBoxSize(952, 575);

// Where the window stands on each screen size the tests run on: the program's own places where they fit (centred,
// and "Normal" at 174,93), else moved just enough to stay on the screen, with its top-left corner on it.
struct ScreenPlaces
{
    QSize screen;
    QPoint firstShow;
    QPoint normal;
};
const ScreenPlaces knownScreens[] = {
    {{1280, 1024}, {155, 202}, {174, 93}}, {{1366, 768}, {198, 74}, {174, 93}}, {{1024, 768}, {27, 74}, {54, 93}},
    {{1024, 600}, {27, 0}, {54, 0}},       {{800, 600}, {0, 0}, {0, 0}},
};
// The window's child layout keeps the group box this far from the client area's edges at the least.
constexpr int layoutSpacing = 5;

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->geometry();
}

const ScreenPlaces &placesHere()
{
    for (const ScreenPlaces &places : knownScreens) {
        if (places.screen == screenArea().size())
            return places;
    }
    qFatal("no places known for a screen of %d x %d", screenArea().width(), screenArea().height());
}

QRect normalView()
{
    return {placesHere().normal, windowSize};
}

// Centred in the client area, or held at the spacing from the left or top edge where it does not fit.
QPoint centredGroupBox(QSize client)
{
    return {std::max(layoutSpacing, (client.width() - groupBoxSize.width()) / 2),
            std::max(layoutSpacing, (client.height() - groupBoxSize.height()) / 2)};
}

// Every field of the game state, to compare two states as a whole.
auto fields(const GameState &s)
{
    return std::tie(s.score, s.elapsedTicks, s.normalTop, s.normalLeft, s.normalWidth, s.normalHeight, s.recentRows,
                    s.playerName, s.lineBuffer, s.historyLines, s.questionText, s.answerText, s.questionRow,
                    s.expectedResult, s.minuend, s.subtrahend, s.wrongAttempts, s.displayMode, s.randomOffset,
                    s.pauseTicks, s.firstRow, s.lastRow, s.level, s.resultSaved, s.questionSolved, s.veilErase,
                    s.intervalBonus, s.showCover);
}

// What a view command must leave as it was: the game state, the clocks and which screen is up.
struct Snapshot
{
    GameState state;
    bool gameClock;
    bool pauseTimer;
    int gameInterval;
    bool selection;
    bool end;
    bool start;
    bool check;

    static Snapshot of(const TestForm1 &window)
    {
        return {window.state,          window.Timer2->isActive(),   window.Timer3->isActive(),
                window.Timer2->interval(), !window.Entree->isHidden(), !window.Fini->isHidden(),
                !window.Commencer->isHidden(), window.BitBtn5->isEnabled()};
    }

    bool operator==(const Snapshot &other) const
    {
        return fields(state) == fields(other.state) &&
               std::tie(gameClock, pauseTimer, gameInterval, selection, end, start, check) ==
                   std::tie(other.gameClock, other.pauseTimer, other.gameInterval, other.selection, other.end,
                            other.start, other.check);
    }
};

enum class Stage { Selection, Ready, Playing, Paused, Finished };

// A shown window brought to a stage of a game through its own handlers, for a pupil registered beforehand.
std::unique_ptr<TestForm1> windowAt(const TemporaryWorkDir &dir, Stage stage)
{
    auto window = createShownWindow();
    writeBytes(dir.playerFolder() + QStringLiteral("Lou"), "Ton niveau :\n3\nTes résultats :\n");
    if (stage == Stage::Selection)
        return window;
    window->ComboBox1->setEditText(QStringLiteral("Lou"));
    window->BitBtn1Click();
    if (stage == Stage::Ready)
        return window;
    window->CommencerClick();
    if (stage == Stage::Paused) {
        window->state.answerText = QString::number(window->state.expectedResult);
        window->verifier();
    }
    if (stage == Stage::Finished) {
        MessageBoxWatcher watcher;
        window->state.elapsedTicks = 99;
        window->Timer2Timer();
    }
    return window;
}

} // namespace

Q_DECLARE_METATYPE(Stage)

class ViewsTest : public QObject
{
    Q_OBJECT

private slots:
    void fullScreenCoversTheScreen()
    {
        TemporaryWorkDir dir;
        const auto window = createShownWindow();
        window->MenuItem8->trigger();
        QCOMPARE(window->geometry(), screenArea());
        QCOMPARE(window->pos(), QPoint(0, 0));
        const QWidget *client = window->centralWidget();
        QCOMPARE(client->geometry(), QRect(0, 25, screenArea().width(), screenArea().height() - 25));
        QCOMPARE(window->GroupBox1->size(), groupBoxSize);
        QCOMPARE(window->GroupBox1->pos(), centredGroupBox(client->size()));
    }

    void normalAfterFullScreen()
    {
        TemporaryWorkDir dir;
        const auto window = createShownWindow();
        window->MenuItem8->trigger();
        window->MenuItem9->trigger();
        QCOMPARE(window->geometry(), normalView());
        QCOMPARE(window->centralWidget()->geometry(), QRect(0, 25, 970, 595));
        QCOMPARE(window->GroupBox1->geometry(), QRect(QPoint(9, 10), groupBoxSize));
    }

    void normalRightAfterStart()
    {
        TemporaryWorkDir dir;
        const auto window = createShownWindow();
        QCOMPARE(window->geometry(), QRect(placesHere().firstShow, windowSize));
        window->MenuItem9->trigger();
        QCOMPARE(window->geometry(), normalView());
    }

    void repeatingAViewChangesNothing_data()
    {
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("Plein écran twice") << true;
        QTest::newRow("Normal twice") << false;
    }

    void repeatingAViewChangesNothing()
    {
        QFETCH(bool, fullScreen);
        TemporaryWorkDir dir;
        const auto window = createShownWindow();
        QAction *view = fullScreen ? window->MenuItem8 : window->MenuItem9;
        view->trigger();
        const QRect once = window->geometry();
        const QRect boxOnce = window->GroupBox1->geometry();
        view->trigger();
        QCOMPARE(window->geometry(), once);
        QCOMPARE(window->GroupBox1->geometry(), boxOnce);
        QCOMPARE(once, fullScreen ? screenArea() : normalView());
    }

    void viewsTouchNoGame_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<bool>("fullScreen");
        const std::pair<const char *, Stage> stages[] = {{"selection", Stage::Selection},
                                                         {"ready", Stage::Ready},
                                                         {"playing", Stage::Playing},
                                                         {"pause after a right answer", Stage::Paused},
                                                         {"end panel", Stage::Finished}};
        for (const auto &[name, stage] : stages) {
            QTest::newRow(qPrintable(QStringLiteral("Plein écran, ") + QLatin1String(name))) << stage << true;
            QTest::newRow(qPrintable(QStringLiteral("Normal, ") + QLatin1String(name))) << stage << false;
        }
    }

    void viewsTouchNoGame()
    {
        QFETCH(Stage, stage);
        QFETCH(bool, fullScreen);
        TemporaryWorkDir dir;
        const auto window = windowAt(dir, stage);
        const Snapshot before = Snapshot::of(*window);
        MessageBoxWatcher watcher;
        (fullScreen ? window->MenuItem8 : window->MenuItem9)->trigger();
        QVERIFY(Snapshot::of(*window) == before);
        QVERIFY(watcher.texts().isEmpty());
        QCOMPARE(window->Timer1->isActive(), true);
        QCOMPARE(window->geometry(), fullScreen ? screenArea() : normalView());
    }

    void stagesAreReached_data()
    {
        QTest::addColumn<Stage>("stage");
        QTest::addColumn<bool>("gameClock");
        QTest::addColumn<bool>("pauseTimer");
        QTest::addColumn<bool>("endPanel");
        QTest::newRow("ready") << Stage::Ready << false << false << false;
        QTest::newRow("playing") << Stage::Playing << true << false << false;
        QTest::newRow("pause after a right answer") << Stage::Paused << true << true << false;
        QTest::newRow("end panel") << Stage::Finished << false << false << true;
    }

    // The stages that the view test compares across really are the ones it names.
    void stagesAreReached()
    {
        QFETCH(Stage, stage);
        QFETCH(bool, gameClock);
        QFETCH(bool, pauseTimer);
        QFETCH(bool, endPanel);
        TemporaryWorkDir dir;
        const auto window = windowAt(dir, stage);
        QCOMPARE(window->state.playerName, QStringLiteral("Lou"));
        QVERIFY(window->Entree->isHidden());
        QCOMPARE(window->Timer2->isActive(), gameClock);
        QCOMPARE(window->Timer3->isActive(), pauseTimer);
        QCOMPARE(!window->Fini->isHidden(), endPanel);
    }
};

QTEST_MAIN(ViewsTest)
#include "tst_views.moc"
