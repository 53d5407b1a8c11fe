// A save killed at any moment: the player file is the old one or the new one, whole, and the next start lists
// only the real pupils, even those whose names look like a temporary file's.

#include "testsupport.h"
#include "unit1.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <unistd.h>

namespace {

// Real pupils: a leading full stop and a name shaped like Qt's temporary files are names like any other.
const QStringList realPupils{QStringLiteral(".x"), QStringLiteral("Alice"), QStringLiteral("Alice.k3Hq9Z"),
                             QStringLiteral("Bob")};
const QString stagingFolder = QStringLiteral("...");

// A pupil's file with this many games saved, about 35 bytes each.
QByteArray playerFile(int level, int games)
{
    QByteArray bytes = QByteArrayLiteral("Ton niveau :\n") + QByteArray::number(level) +
                       QByteArrayLiteral("\nTes r\xc3\xa9sultats :\n");
    for (int game = 0; game < games; ++game)
        bytes += QStringLiteral("%1-3-09 -> Niveau 3 : %2 points.\n").arg(game % 28 + 1).arg(game % 40 + 10).toUtf8();
    return bytes;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

void savedPupils()
{
    QTest::addColumn<QString>("saved");
    QTest::newRow("Alice") << QStringLiteral("Alice");
    QTest::newRow("a hidden name") << QStringLiteral(".x");
}

// The player list of a fresh start in the current working directory.
QStringList listAtStart()
{
    const auto window = createWindow();
    return itemTexts(window->ComboBox1);
}

} // namespace

class KilledSaveTest : public QObject
{
    Q_OBJECT

private slots:
    // A hidden name's staged copies are hidden files too: ".x" and ".x.XXXXXX" in the staging folder.
    void killedSaveLeavesOnlyTheRealPupils_data() { savedPupils(); }

    void killedSaveLeavesOnlyTheRealPupils()
    {
        QFETCH(QString, saved);
        const QString saveLoop = qEnvironmentVariable("TIRELUNE_SAVELOOP");
        QVERIFY2(QFileInfo(saveLoop).isExecutable(), "TIRELUNE_SAVELOOP names no program");
        TemporaryWorkDir dir;
        QVERIFY(QDir().mkpath(dir.playerFolder()));
        // A save of a file of 10,000 games adds one game and moves the pupil up one level.
        const QByteArray oldBytes = playerFile(3, 10000);
        const QByteArray newBytes = playerFile(4, 10001);
        for (const QString &pupil : realPupils)
            writeBytes(dir.playerFolder() + pupil, oldBytes);
        const QString oldFile = dir.path() + QStringLiteral("/ancien");
        const QString newFile = dir.path() + QStringLiteral("/nouveau");
        writeBytes(oldFile, oldBytes);
        writeBytes(newFile, newBytes);
        const QString path = dir.playerFolder() + saved;
        const QStringList listed = listAtStart();
        QCOMPARE(sorted(listed), realPupils);

        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator moments(seed);
        QElapsedTimer clock;
        clock.start();
        int stagedLeftovers = 0;
        int newContents = 0;
        for (int round = 0; round < 50; ++round) {
            const QString where = QStringLiteral("round %1, seed %2").arg(round).arg(seed);
            QProcess saver;
            saver.start(saveLoop, {path, oldFile, newFile});
            QVERIFY2(saver.waitForReadyRead(10000) && saver.readLine() == "ready\n", qPrintable(where));
            // Real timing is the point here: the kill lands anywhere in a few saves of about 2 ms each.
            ::usleep(moments.bounded(20000u));
            saver.kill();
            QVERIFY2(saver.waitForFinished(10000), qPrintable(where));
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

            const QByteArray bytes = fileBytes(path);
            QVERIFY2(bytes == oldBytes || bytes == newBytes,
                     qPrintable(where + QStringLiteral(": a file of %1 bytes").arg(bytes.size())));
            newContents += bytes == newBytes ? 1 : 0;
            // Whatever the kill left lies in the staging folder, which is no pupil.
            QStringList entries = folderNames(dir.playerFolder());
            if (entries.removeAll(stagingFolder) > 0)
                ++stagedLeftovers;
            QCOMPARE(entries, realPupils);

            QCOMPARE(listAtStart(), listed);
            QCOMPARE(folderNames(dir.playerFolder()), realPupils);
            QCOMPARE(fileBytes(path), bytes);
        }
        for (const QString &pupil : realPupils) {
            if (pupil != saved)
                QCOMPARE(fileBytes(dir.playerFolder() + pupil), oldBytes);
        }
        qInfo("50 kills in %lld ms: %d left the new file, %d left a staged copy", clock.elapsed(), newContents,
              stagedLeftovers);
        QVERIFY2(stagedLeftovers > 0, "no kill landed while a copy was staged: the clearing was not tried");
    }

    // A disk that cannot keep the new file fails the save, and the old file stays: Qt's own sync as it commits
    // ignores a failure, so the save syncs and checks for itself before the file is renamed.
    void failedSyncKeepsTheOldFile()
    {
#ifdef TIRELUNE_SANITIZED
        QSKIP("the sanitizers' runtime must be the first library loaded: no other can be preloaded");
#endif
        const QString saveLoop = qEnvironmentVariable("TIRELUNE_SAVELOOP");
        const QString probe = qEnvironmentVariable("TIRELUNE_SYNCPROBE");
        QVERIFY2(QFileInfo(saveLoop).isExecutable(), "TIRELUNE_SAVELOOP names no program");
        QVERIFY2(QFileInfo(probe).isFile(), "TIRELUNE_SYNCPROBE names no library");
        TemporaryWorkDir dir;
        QVERIFY(QDir().mkpath(dir.playerFolder()));
        const QString log = dir.path() + QStringLiteral("/syncs");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), probe);
        environment.insert(QStringLiteral("TIRELUNE_SYNCPROBE_LOG"), log);
        // Whether a preloaded library takes here at all: dd syncs what it wrote when asked.
        QProcess dd;
        dd.setProcessEnvironment(environment);
        dd.start(QStringLiteral("dd"), {QStringLiteral("if=/dev/null"), QStringLiteral("of=") + dir.path() +
                                        QStringLiteral("/dd"), QStringLiteral("conv=fsync")});
        if (!dd.waitForFinished(30000) || !fileBytes(log).startsWith("fsync "))
            QSKIP("no library can be preloaded into a program here");
        QFile::remove(log);

        const QString path = dir.playerFolder() + QStringLiteral("Alice");
        const QByteArray oldBytes = playerFile(3, 2);
        writeBytes(path, oldBytes);
        writeBytes(dir.path() + QStringLiteral("/ancien"), oldBytes);
        writeBytes(dir.path() + QStringLiteral("/nouveau"), playerFile(4, 3));
        QProcess saver;
        saver.setProcessEnvironment(environment);
        saver.start(saveLoop, {path, dir.path() + QStringLiteral("/ancien"), dir.path() + QStringLiteral("/nouveau")});
        // A save that reports success goes on saving for ever.
        QVERIFY2(saver.waitForFinished(30000), "the save went on as if the file were on the disk");
        QCOMPARE(saver.exitCode(), 1);
        const QString error = QString::fromUtf8(saver.readAllStandardError());
        QVERIFY2(error.startsWith(QStringLiteral("Impossible d'enregistrer le fichier du joueur")), qPrintable(error));
        QCOMPARE(fileBytes(path), oldBytes);
        QCOMPARE(folderNames(dir.playerFolder()), QStringList{QStringLiteral("Alice")});
        const QByteArray syncs = fileBytes(log);
        // The sync that failed was the staged copy's, a file in the staging folder.
        const QByteArray staging = QFile::encodeName(QFileInfo(dir.playerFolder()).canonicalFilePath()) + "/.../";
        QVERIFY2(syncs.startsWith("fsync " + staging) || syncs.startsWith("fdatasync " + staging), syncs.constData());
    }

    // What a save killed half way leaves, a complete staged copy and a temporary one, is cleared at start;
    // real files are left as they were.
    void leftoversAreClearedAtStart_data() { savedPupils(); }

    void leftoversAreClearedAtStart()
    {
        QFETCH(QString, saved);
        TemporaryWorkDir dir;
        const QString staging = dir.playerFolder() + stagingFolder + QLatin1Char('/');
        QVERIFY(QDir().mkpath(staging));
        const QByteArray oldBytes = playerFile(3, 2);
        for (const QString &pupil : realPupils)
            writeBytes(dir.playerFolder() + pupil, oldBytes);
        writeBytes(staging + saved, playerFile(4, 3));
        writeBytes(staging + saved + QStringLiteral(".a1B2c3"), playerFile(4, 3).left(20));
        const auto window = createWindow();
        QCOMPARE(sorted(itemTexts(window->ComboBox1)), realPupils);
        QVERIFY(!itemTexts(window->ListBox2).contains(stagingFolder));
        QVERIFY(!itemTexts(window->ListBox2).contains(saved + QStringLiteral(".a1B2c3")));
        QCOMPARE(folderNames(dir.playerFolder()), realPupils);
        for (const QString &pupil : realPupils)
            QCOMPARE(fileBytes(dir.playerFolder() + pupil), oldBytes);
    }
};

QTEST_MAIN(KilledSaveTest)
#include "tst_killedsave.moc"
