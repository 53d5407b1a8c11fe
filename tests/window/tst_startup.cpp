// What the program holds once its window is created and first shown.

#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using StateField = std::function<QVariant(const GameState &)>;

// Packs the four recentRows entries into a QVariantList, so that the array compares against
// QVariantList{0, 0, 0, 0} in a single QVariant comparison.
QVariantList asList(const std::array<qint32, 4> &values)
{
    return {values[0], values[1], values[2], values[3]};
}

// Takes the next count outputs of the generator in order and advances it by the same count. Two
// generators give equal vectors only if they started from the same state.
std::vector<std::mt19937::result_type> draws(std::mt19937 &random, int count)
{
    std::vector<std::mt19937::result_type> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random());
    return values;
}

} // namespace

// Registers the std::function type with the meta-type system, so that QTest::addColumn and QFETCH
// can store one extractor per data row.
Q_DECLARE_METATYPE(StateField)

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a field reader with the value that field holds once the window is shown.
    // Since there is one field per row, a failing row names the field that differs.
    void stateWhenFirstShown_data()
    {
        QTest::addColumn<StateField>("field");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char *name, StateField field, const QVariant &expected) {
            QTest::newRow(name) << std::move(field) << expected;
        };
        // The expected value is the four-letter text "null", so an empty or null QString fails
        // this row.
        row("playerName is null", [](const GameState &s) { return QVariant(s.playerName); }, QStringLiteral("null"));
        row("level", [](const GameState &s) { return QVariant(s.level); }, 1);
        row("score", [](const GameState &s) { return QVariant(s.score); }, 0);
        row("elapsedTicks", [](const GameState &s) { return QVariant(s.elapsedTicks); }, 0);
        row("veilErase", [](const GameState &s) { return QVariant(s.veilErase); }, 88);
        row("showCover", [](const GameState &s) { return QVariant(s.showCover); }, true);
        row("intervalBonus", [](const GameState &s) { return QVariant(s.intervalBonus); }, 0);
        row("firstRow", [](const GameState &s) { return QVariant(s.firstRow); }, 1);
        row("lastRow", [](const GameState &s) { return QVariant(s.lastRow); }, 9);
        row("resultSaved", [](const GameState &s) { return QVariant(s.resultSaved); }, 0);
        row("questionSolved", [](const GameState &s) { return QVariant(s.questionSolved); }, 0);
        row("recentRows all 0", [](const GameState &s) { return QVariant(asList(s.recentRows)); },
            QVariantList{0, 0, 0, 0});
        row("questionRow", [](const GameState &s) { return QVariant(s.questionRow); }, 0);
        row("minuend", [](const GameState &s) { return QVariant(s.minuend); }, 0);
        row("subtrahend", [](const GameState &s) { return QVariant(s.subtrahend); }, 0);
        row("expectedResult", [](const GameState &s) { return QVariant(s.expectedResult); }, 0);
        row("wrongAttempts", [](const GameState &s) { return QVariant(s.wrongAttempts); }, 0);
        row("displayMode", [](const GameState &s) { return QVariant(s.displayMode); }, 0);
        row("pauseTicks", [](const GameState &s) { return QVariant(s.pauseTicks); }, 0);
        row("questionText empty", [](const GameState &s) { return QVariant(s.questionText); }, QString());
        row("answerText empty", [](const GameState &s) { return QVariant(s.answerText); }, QString());
        row("lineBuffer empty", [](const GameState &s) { return QVariant(s.lineBuffer); }, QByteArray());
        row("historyLines empty", [](const GameState &s) { return QVariant::fromValue(s.historyLines); },
            QVariant::fromValue(QByteArrayList()));
        row("normalLeft", [](const GameState &s) { return QVariant(s.normalLeft); }, 174);
        // The window's top at creation is 73, as windowSettings checks, so 73 + 20 gives 93.
        row("normalTop is the top at creation plus 20", [](const GameState &s) { return QVariant(s.normalTop); },
            93);
        row("normalWidth", [](const GameState &s) { return QVariant(s.normalWidth); }, 970);
        row("normalHeight", [](const GameState &s) { return QVariant(s.normalHeight); }, 620);
    }

    // Every row builds a fresh window inside its own temporary work directory, so no row sees
    // files or state left by another.
    void stateWhenFirstShown()
    {
        QFETCH(StateField, field);
        QFETCH(QVariant, expected);
        TemporaryWorkDir dir;
        auto window = createShownWindow();
        QCOMPARE(field(window->state), expected);
    }

    void levelsTextShowsTwoLines()
    {
        TemporaryWorkDir dir;
        auto window = createWindow();
        const Label *label = window->Label5;
        // The caption carries a carriage return between the two sentences.
        QCOMPARE(label->caption(), QStringLiteral("Nombre de niveaux disponibles : 20 \r"
                                                  " Passage au niveau suivant : 10 points minimum."));
        // The displayed text must hold exactly one newline and no carriage return, so the
        // caption's \r shows as a single line break.
        QCOMPARE(label->text().count(QLatin1Char('\n')), 1);
        QVERIFY(!label->text().contains(QLatin1Char('\r')));
        // The height must lie strictly between 1.5 and 2.5 line spacings, using integer division.
        // With a line spacing of 16, that means above 24 and below 40, which fits two lines but
        // not one or three.
        const int line = QFontMetrics(label->font()).lineSpacing();
        QVERIFY2(label->height() > line * 3 / 2 && label->height() < line * 5 / 2,
                 qPrintable(QStringLiteral("height %1, line %2").arg(label->height()).arg(line)));
        // The second line is wider than the label's first caption, "Nombre de niveaux disponibles : 8  ", so the
        // label grew to fit it.
        QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(
                                      QStringLiteral(" Passage au niveau suivant : 10 points minimum.")));
    }

    void windowSettings()
    {
        TemporaryWorkDir dir;
        auto window = createWindow();
        QCOMPARE(window->objectName(), QStringLiteral("Form1"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tirelune"));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->windowFlags().testFlag(Qt::Window));
        // This geometry is read on a window that was created but not shown.
        QCOMPARE(window->geometry(), QRect(174, 73, 970, 620));
    }

    void timers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("interval");
        // Only Timer1 is expected to be running. The other two timers have their intervals set but
        // stay stopped until something starts them.
        QTest::newRow("Timer1 runs from the start") << QStringLiteral("Timer1") << true << 456;
        QTest::newRow("Timer2, the game clock, stopped") << QStringLiteral("Timer2") << false << 800;
        QTest::newRow("Timer3, the pause timer, stopped") << QStringLiteral("Timer3") << false << 250;
    }

    void timers()
    {
        QFETCH(QString, name);
        QFETCH(bool, active);
        QFETCH(int, interval);
        TemporaryWorkDir dir;
        auto window = createShownWindow();
        const auto *timer = window->findChild<QTimer *>(name);
        QVERIFY(timer);
        QCOMPARE(timer->isActive(), active);
        QCOMPARE(timer->interval(), interval);
        // None of the three timers fires only once; each repeats at its interval.
        QVERIFY(!timer->isSingleShot());
    }

    // The generator is seeded with the time in whole seconds: two starts in one second draw alike.
    void windowsOfOneSecondSeedAlike()
    {
        TemporaryWorkDir dir;
        // Up to three tries are allowed, because creating both windows can straddle a second
        // boundary, which would give them different seeds.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const qint64 before = QDateTime::currentSecsSinceEpoch();
            auto first = createWindow();
            auto second = createWindow();
            // If the clock moved to the next second during creation, the seeds may differ, so this
            // try proves nothing and is skipped.
            if (QDateTime::currentSecsSinceEpoch() != before)
                continue;
            // A reference generator seeded with the same whole-second count that the windows were
            // expected to use.
            std::mt19937 expected(static_cast<std::mt19937::result_type>(before));
            const auto firstDraws = draws(first->random, 5);
            QCOMPARE(draws(second->random, 5), firstDraws);
            // Matching a freshly seeded mt19937 shows that the seed is exactly the second count
            // and that no draws were made before this point.
            QCOMPARE(firstDraws, draws(expected, 5));
            return;
        }
        // This is reached only when all three tries crossed a second boundary.
        QFAIL("could not create two windows within one second");
    }
};

// Creates the application object that widgets need and runs every private slot as a test.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
