/*
 * Checks that a new window, made inside a temporary working directory, starts with the player name
 * "null" and that the player folder exists.
 */
#include "testsupport.h"
#include "unit1.h"

#include <QTest>

class SkeletonTest : public QObject
{
    Q_OBJECT
private slots:
    void startsOnTheSelectionScreen()
    {
        TemporaryWorkDir dir;
        auto window = createWindow();
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QVERIFY(QDir(dir.playerFolder()).exists());
    }
};

QTEST_MAIN(SkeletonTest)
#include "tst_skeleton.moc"
