// Player files through the window: registration, loading, saving, and what a failed load or save leaves on
// disk and in the window. Disk faults are made with a small tmpfs mounted over the player folder.

#include "apperror.h"
#include "playerfile.h"
#include "tables.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// These are the first and third lines of every player file; the level stands between them.
const QString levelHeader = QStringLiteral("Ton niveau :");
const QString resultsHeader = QStringLiteral("Tes résultats :");
const QString newLine = QStringLiteral("5-3-09 -> Niveau 4 : 12 points.");

// A fresh program in a fresh working directory.
struct Program
{
    // Declared before window so the window is built inside the temporary working directory.
    // Members are destroyed in reverse order, so the window goes before the directory.
    TemporaryWorkDir dir;
    std::unique_ptr<TestForm1> window = createWindow();

    QString folder() const { return dir.playerFolder(); }
    // Joined by plain concatenation, so playerFolder() must already end with a separator.
    QString path(const QString &name) const { return dir.playerFolder() + name; }
};

QStringList playerLines(int level, const QStringList &history)
{
    // Example: playerLines(3, {}) gives "Ton niveau :", "3", "Tes résultats :", the content of a
    // pupil with no games.
    return QStringList{levelHeader, QString::number(level), resultsHeader} + history;
}

QByteArray fileOf(const QStringList &lines)
{
    // Every line, the last included, ends with LF, and an empty list gives an empty array.
    // fileOf(playerLines(1, {})) is 13 + 2 + 17 = 32 bytes, because the é takes two bytes in
    // UTF-8.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

QStringList historyOf(int count)
{
    // Days cycle from 1 to 28 and scores from 10 to 49. Game 0 gives "1-3-09 -> Niveau 3 : 10
    // points." and game 27 gives "28-3-09 -> Niveau 3 : 37 points.". With its LF, a line is 32
    // bytes for days 1 to 9 and 33 otherwise. So 250 games make 8,169 bytes and 600 games make
    // 19,602.
    QStringList history;
    for (int game = 0; game < count; ++game)
        history.append(QStringLiteral("%1-3-09 -> Niveau 3 : %2 points.").arg(game % 28 + 1).arg(game % 40 + 10));
    return history;
}

// Sets the player list's text as the pupil would type it, without the change handler: the test decides what runs.
void typeInList(TestForm1 &window, const QString &text)
{
    // The blocker silences every signal of the list until it goes out of scope. setEditText
    // therefore runs no handler, and the test alone decides whether a load follows.
    const QSignalBlocker quiet(window.ComboBox1);
    window.ComboBox1->setEditText(text);
}

void load(TestForm1 &window, const QString &name)
{
    typeInList(window, name);
    // chargeinfos is given no name; the list text just set is the only name this helper hands on.
    window.chargeinfos();
}

// "Jouer", then a game that ends with this score.
void playGame(TestForm1 &window, int score)
{
    // Jouer is clicked first. The score is then written into the state directly, with no round
    // played, as if the game had just ended.
    window.BitBtn1Click();
    window.state.score = score;
}

// Anna at level 3 with two games, loaded, then a game of 12 points: what the next save adds to. Her file's path.
QString annaAfterAGame(Program &program)
{
    // The file holds level 3 and two games. After the load and a game of 12, the next enregistrer
    // has exactly one line to add.
    const QString path = program.path(QStringLiteral("Anna"));
    writeBytes(path, fileOf(playerLines(3, historyOf(2))));
    load(*program.window, QStringLiteral("Anna"));
    playGame(*program.window, 12);
    return path;
}

// The names of a folder's entries as the file system holds them.
QList<QByteArray> rawNames(const QString &folder)
{
    QList<QByteArray> names;
    // readdir gives the names as the stored bytes, with "." and ".." among them, where QDir would
    // decode them. A folder that cannot be opened gives an empty list.
    if (DIR *listing = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *entry = ::readdir(listing))
            names.append(QByteArray(entry->d_name));
        ::closedir(listing);
    }
    return names;
}

// Everything in the player folder: a failed save must leave each byte and entry as it was.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    // A missing folder is recorded as one entry with an empty key, so its snapshot never equals
    // that of an empty folder.
    if (!QDir(folder).exists())
        return {{QString(), QByteArrayLiteral("(pas de dossier)")}};
    // Hidden and System take in dot-named entries such as the filler, so any such entry left
    // behind shows up. Subfolders are marked, not read.
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : infos)
        entries.insert(info.fileName(), info.isDir() ? QByteArrayLiteral("(dossier)") : fileBytes(info.filePath()));
    return entries;
}

qint64 freeBytes(const QString &folder)
{
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(folder).constData(), &status) != 0)
        return -1;
    // f_bavail counts the blocks free to an unprivileged process, and f_frsize gives their size.
    // Both are widened to 64 bits before multiplying.
    return qint64(status.f_bavail) * qint64(status.f_frsize);
}

const QString fillerName = QStringLiteral(".remplissage");

// Fills the file system that holds the folder until no more than `leave` bytes are free.
bool fillLeaving(const QString &folder, qint64 leave)
{
    // The filler lives in the folder itself, so on the tmpfs it uses up the same 64 KiB the player
    // file needs. It stays on disk after return, for mendFault to remove.
    QFile filler(folder + fillerName);
    // Unbuffered, so each 4096-byte write reaches the file system at once and the next freeBytes
    // call sees it.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'r');
    while (freeBytes(folder) > leave) {
        // A short or failed write means the file system is full. The loop stops there, and the
        // final check alone decides the result.
        if (filler.write(block) != block.size())
            break;
    }
    return freeBytes(folder) <= leave;
}

// A 64 KiB tmpfs over a folder for the life of the object, unmounted whatever happens.
class TmpfsMount
{
public:
    explicit TmpfsMount(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        // mount needs root or CAP_SYS_ADMIN. strerror is read straight away, before any other call
        // can change errno.
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
        if (!m_mounted)
            m_failure = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~TmpfsMount()
    {
        // MNT_DETACH unmounts lazily, so it succeeds even while a file on the mount is still open.
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    // Copies are forbidden, because two objects would unmount the same folder twice.
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString failure() const { return m_failure; }
    bool setReadOnly(bool readOnly)
    {
        // MS_REMOUNT changes the flags of the mounted tmpfs in place and keeps its files. The size
        // option is passed again so the bound stays at 64 KiB.
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", flags, "size=64k") == 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_failure;
};

// The four ways a save or registration is made to fail: applyFault creates each one and mendFault
// undoes it.
enum class Fault { FullDisk, ReadOnlyFolder, FileIsFolder, FolderRemoved };

bool needsMount(Fault fault)
{
    // Only these two need the private tmpfs; the other two act on the ordinary folder with
    // ordinary calls.
    return fault == Fault::FullDisk || fault == Fault::ReadOnlyFolder;
}

bool applyFault(Fault fault, const QString &folder, const QString &name, qint64 leaveFree, TmpfsMount *mount)
{
    // mount is dereferenced only for ReadOnlyFolder, so the other faults may pass nullptr; name is
    // used only by FileIsFolder.
    switch (fault) {
    case Fault::FullDisk:
        return fillLeaving(folder, leaveFree);
    case Fault::ReadOnlyFolder:
        return mount->setReadOnly(true);
    case Fault::FileIsFolder:
        // The player file gives way to an empty folder of the same name, and && stops at a failed
        // removal.
        return QFile::remove(folder + name) && QDir(folder).mkdir(name);
    case Fault::FolderRemoved:
        return QDir(folder).removeRecursively();
    }
    // Reached only with a value outside the enum.
    return false;
}

bool mendFault(Fault fault, const QString &folder, const QString &name, TmpfsMount *mount)
{
    // After FullDisk the filler goes. After FileIsFolder and FolderRemoved the player file no
    // longer exists, so the next save has to write it whole from what was loaded.
    switch (fault) {
    case Fault::FullDisk:
        return QFile::remove(folder + fillerName);
    case Fault::ReadOnlyFolder:
        return mount->setReadOnly(false);
    case Fault::FileIsFolder:
        // rmdir removes only an empty folder, which the one made by applyFault is.
        return QDir(folder).rmdir(name);
    case Fault::FolderRemoved:
        return QDir().mkpath(folder);
    }
    return false;
}

// The message of the AppError that `action` raises, or a null text when it raises none.
template <typename Action>
QString errorOf(Action action)
{
    // Only AppError is caught; any other exception leaves the test. Callers tell "no error" apart
    // with isNull.
    try {
        action();
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class PlayerFilesWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void registration_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("throughButton");
        // Both paths are tried: inscrit called directly and then loaded, or the Inscrire button
        // through Button5Click. 120 × U+00E9 and 240 × 'z' both make 240 bytes of UTF-8, since
        // each é takes two.
        QTest::newRow("Anna, by inscrit") << QStringLiteral("Anna") << false;
        QTest::newRow("Anna, by Inscrire") << QStringLiteral("Anna") << true;
        QTest::newRow("accented name, by Inscrire") << QStringLiteral("Émile") << true;
        QTest::newRow("two blanks, by Inscrire") << QStringLiteral("  ") << true;
        QTest::newRow("blank in front, by Inscrire") << QStringLiteral(" Anna") << true;
        QTest::newRow("240 bytes, by Inscrire") << QString(120, QChar(0xe9)) << true;
        QTest::newRow("240 bytes, by inscrit") << QString(240, QLatin1Char('z')) << false;
    }

    void registration()
    {
        QFETCH(QString, name);
        QFETCH(bool, throughButton);
        Program program;
        TestForm1 &window = *program.window;
        // Button5Click reads the name from Edit2 and must leave it alone in the list, already
        // chosen.
        if (throughButton) {
            window.Edit2->setText(name);
            window.Button5Click();
            QCOMPARE(itemTexts(window.ComboBox1), QStringList{name});
            QCOMPARE(window.ComboBox1->currentText(), name);
        } else {
            // inscrit is given the level text "1" and the folder, and the file is then loaded as
            // the list would load it.
            window.inscrit(name, QStringLiteral("1"), playerfile::playerFolder);
            load(window, name);
        }
        // The name on disk must be exactly the UTF-8 bytes of the name typed, blanks included.
        QVERIFY(rawNames(program.folder()).contains(name.toUtf8()));
        QCOMPARE(fileBytes(program.path(name)), QByteArrayLiteral("Ton niveau :\n1\nTes r\xc3\xa9sultats :\n"));
        QCOMPARE(fileBytes(program.path(name)).size(), 32);
        QCOMPARE(itemTexts(window.ListBox1), (QStringList{levelHeader, QStringLiteral("1"), resultsHeader}));
        QCOMPARE(window.state.level, 1);
        QCOMPARE(window.state.playerName, name);
        QVERIFY(window.BitBtn1->isEnabled());
        QCOMPARE(window.windowTitle(),
                 QStringLiteral(" Minuvelle. Tu es ") + name + QStringLiteral(" et tu joues au niveau 1."));
    }

    void saveRewritesTheWholeFile()
    {
        Program program;
        TestForm1 &window = *program.window;
        const QStringList old{QStringLiteral("5-3-09 -> Niveau 3 : 12 points."),
                              QStringLiteral("14-11-11 -> Niveau 4 : 15 points.")};
        writeBytes(program.path(QStringLiteral("Anna")), fileOf(playerLines(4, old)));
        load(window, QStringLiteral("Anna"));
        playGame(window, 12);
        // Jouer stays disabled from the start of the game until its result is saved.
        QVERIFY(!window.BitBtn1->isEnabled());
        window.enregistrer(window.state.playerName, newLine);
        const QStringList expected = playerLines(4, old + QStringList{newLine});
        QCOMPARE(fileBytes(program.path(QStringLiteral("Anna"))), fileOf(expected));
        QCOMPARE(itemTexts(window.ListBox1), expected);
        // Six rows: the three header lines and three games.
        QCOMPARE(window.ListBox1->count(), 6);
        QCOMPARE(window.state.resultSaved, 1);
        QVERIFY(window.BitBtn1->isEnabled());
        QCOMPARE(window.windowTitle(), QStringLiteral(" Minuvelle. Tu es Anna et tu joues au niveau 4."));
    }

    // Two windows on one folder with the same pupil, as two machines on a shared folder: each save adds its line
    // to the file as the other left it, in the order of the saves, and each list then shows the file as saved.
    void twoWindowsSaveTheSamePupil()
    {
        Program program;
        TestForm1 &first = *program.window;
        const auto second = createWindow();
        const QString path = program.path(QStringLiteral("Anna"));
        writeBytes(path, fileOf(playerLines(3, historyOf(2))));
        load(first, QStringLiteral("Anna"));
        // Both windows load before either saves, so each holds only the two original games.
        load(*second, QStringLiteral("Anna"));
        const QString firstGame = QStringLiteral("5-3-09 -> Niveau 3 : 1 points.");
        const QString secondGame = QStringLiteral("5-3-09 -> Niveau 3 : 2 points.");
        const QString thirdGame = QStringLiteral("6-3-09 -> Niveau 3 : 3 points.");
        playGame(first, 1);
        playGame(*second, 2);
        first.enregistrer(first.state.playerName, firstGame);
        QCOMPARE(itemTexts(first.ListBox1), playerLines(3, historyOf(2) + QStringList{firstGame}));
        // The second window's save holds the first window's game before its own. The save must
        // start from the file on disk, not from the lines that window loaded.
        second->enregistrer(second->state.playerName, secondGame);
        QCOMPARE(fileBytes(path), fileOf(playerLines(3, historyOf(2) + QStringList{firstGame, secondGame})));
        QCOMPARE(itemTexts(second->ListBox1), playerLines(3, historyOf(2) + QStringList{firstGame, secondGame}));
        playGame(first, 3);
        first.enregistrer(first.state.playerName, thirdGame);
        const QStringList all = playerLines(3, historyOf(2) + QStringList{firstGame, secondGame, thirdGame});
        QCOMPARE(fileBytes(path), fileOf(all));
        QCOMPARE(itemTexts(first.ListBox1), all);
    }

    // Two programs on one folder saving the same pupil at the very same moments, as two windows started on one
    // machine: saves take turns, so every game of both is in the file, each program's in its own order.
    void twoProgramsSaveTheSamePupilAtOnce()
    {
        // The environment variable must name an executable. The test runs it with "--games", the
        // file, a count and a tag, and expects it to print once ready and, after "go", to save
        // lines "<tag> <n>" for n from 1 to the count.
        const QString saveLoop = qEnvironmentVariable("TIRELUNE_SAVELOOP");
        QVERIFY2(QFileInfo(saveLoop).isExecutable(), "TIRELUNE_SAVELOOP names no program");
        TemporaryWorkDir dir;
        QVERIFY(QDir().mkpath(dir.playerFolder()));
        const QString path = dir.playerFolder() + QStringLiteral("Anna");
        writeBytes(path, fileOf(playerLines(3, {})));
        const int games = 200;
        const QStringList tags{QStringLiteral("A"), QStringLiteral("B")};
        std::vector<std::unique_ptr<QProcess>> programs;
        for (const QString &tag : tags) {
            programs.push_back(std::make_unique<QProcess>());
            programs.back()->start(saveLoop, {QStringLiteral("--games"), path, QString::number(games), tag});
            // Each program's first output is awaited, so both are ready before either is told to
            // go.
            QVERIFY(programs.back()->waitForReadyRead(30000));
        }
        // Both told at once: QProcess writes only when waited on.
        for (const auto &program : programs) {
            program->write("go\n");
            QVERIFY(program->waitForBytesWritten(30000));
        }
        for (const auto &program : programs) {
            // Each program gets two minutes for its 200 saves; its standard error becomes the
            // failure message.
            QVERIFY(program->waitForFinished(120000));
            QVERIFY2(program->exitCode() == 0, program->readAllStandardError().constData());
        }
        const QList<QByteArray> lines = playerfile::splitLines(fileBytes(path));
        // 3 header lines plus 200 lines from each of the two programs makes 403.
        QCOMPARE(lines.size(), 3 + int(tags.size()) * games);
        for (const QString &tag : tags) {
            QList<QByteArray> own;
            // A tag followed by a blank picks out one program's lines; no header line starts that
            // way.
            for (const QByteArray &line : lines)
                if (line.startsWith(tag.toUtf8() + ' '))
                    own.append(line);
            QList<QByteArray> expected;
            for (int game = 1; game <= games; ++game)
                expected.append(QStringLiteral("%1 %2").arg(tag).arg(game).toUtf8());
            // Each program's lines must appear in its own order, 1 to 200, with none lost or
            // doubled. How the two programs' lines interleave is not checked.
            QCOMPARE(own, expected);
        }
        QVERIFY(!QFileInfo::exists(dir.playerFolder() + QStringLiteral("...")));
    }

    // What an editor did to the file between the load and the save is kept, byte for byte; a file that no longer
    // loads gives way to what was loaded, so that the game is saved all the same.
    void saveKeepsTheFileAsItStands_data()
    {
        QTest::addColumn<QByteArray>("edited");
        QTest::addColumn<QByteArray>("saved");
        // This is what the load read: level 3 and two games.
        const QByteArray loaded = fileOf(playerLines(3, historyOf(2)));
        const QByteArray game = newLine.toUtf8() + '\n';
        const QByteArray header = QByteArrayLiteral("Ton niveau :\n4\n");
        // The byte in the Latin-1 row that is not UTF-8 must come back unchanged.
        QTest::newRow("a line corrected, in Latin-1")
            << QByteArrayLiteral("Ton niveau :\n3\nTes r\xc3\xa9sultats :\n1-3-09 -> Niveau 3 : 10 points.\n"
                                 "2-3-09 -> Niveau 3 : 14 points (corrig\xe9).\n")
            << header + QByteArrayLiteral("Tes r\xc3\xa9sultats :\n1-3-09 -> Niveau 3 : 10 points.\n"
                                          "2-3-09 -> Niveau 3 : 14 points (corrig\xe9).\n") + game;
        // CR LF ends become LF, and the line the editor added is kept.
        QTest::newRow("a line added with CR LF, the level changed")
            << QByteArrayLiteral("Ton niveau :\r\n9\r\nTes r\xc3\xa9sultats :\r\nnote du ma\xc3\xaetre\r\n")
            << header + QByteArrayLiteral("Tes r\xc3\xa9sultats :\nnote du ma\xc3\xaetre\n") + game;
        QTest::newRow("file removed") << QByteArray() << header + loaded.mid(QByteArray("Ton niveau :\n3\n").size()) + game;
        // A level line that no longer reads as a number falls back on the loaded lines, just as a
        // removed file does.
        QTest::newRow("line 2 damaged")
            << QByteArrayLiteral("Ton niveau :\nquatre\nTes r\xc3\xa9sultats :\n")
            << header + loaded.mid(QByteArray("Ton niveau :\n3\n").size()) + game;
    }

    void saveKeepsTheFileAsItStands()
    {
        QFETCH(QByteArray, edited);
        QFETCH(QByteArray, saved);
        Program program;
        TestForm1 &window = *program.window;
        const QString path = annaAfterAGame(program);
        window.state.level = 4;
        // A null array marks the removed-file row; an empty but non-null array would write an
        // empty file instead.
        if (edited.isNull())
            QVERIFY(QFile::remove(path));
        else
            writeBytes(path, edited);
        window.enregistrer(window.state.playerName, newLine);
        QCOMPARE(fileBytes(path), saved);
        // The window's history and its list must both match the file as saved, line for line.
        QCOMPARE(window.state.historyLines, playerfile::splitLines(saved));
        QCOMPARE(window.ListBox1->count(), playerfile::splitLines(saved).size());
    }

    void fileGrownAboveTheBoundsIsNotReplaced_data()
    {
        QTest::addColumn<QByteArray>("grown");
        QTest::addColumn<QString>("reason");
        const QLocale french(QLocale::French, QLocale::France);
        // 65 << 20 is 68,157,440 bytes, formatted with French digit grouping. A null array makes
        // the test grow the file by resize instead of writing it.
        QTest::newRow("65 MiB") << QByteArray()
                                << QStringLiteral("il fait 65,0 Mio (%1 octets)").arg(french.toString(65 << 20));
        // The header plus largestLineCount + 1 empty lines. The refusal names 1 << 20, which is
        // 1,048,576.
        QTest::newRow("a line more than the bound")
            << fileOf(playerLines(3, {})) + QByteArray(int(playerfile::largestLineCount) + 1, '\n')
            << QStringLiteral("il compte plus de %1 lignes").arg(french.toString(1 << 20));
    }

    // A save reads the file as it stands: one that grew past the bounds since the load is refused, not replaced
    // by what was loaded.
    void fileGrownAboveTheBoundsIsNotReplaced()
    {
        QFETCH(QByteArray, grown);
        QFETCH(QString, reason);
        Program program;
        TestForm1 &window = *program.window;
        const QString path = annaAfterAGame(program);
        // QFile::resize pads the file with zero bytes up to 65 MiB.
        if (grown.isNull())
            QVERIFY(QFile::resize(path, qint64(65) << 20));
        else
            writeBytes(path, grown);
        const QByteArray before = fileBytes(path);
        MessageBoxWatcher watcher;
        // close() must return false: the window stays open after the failed save, and exactly one
        // error box gives the reason.
        QVERIFY(!window.close());
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        QVERIFY2(watcher.texts().value(0).contains(reason), qPrintable(watcher.texts().value(0)));
        // The file is compared with its state after growth, so the save may neither shorten nor
        // replace it.
        QCOMPARE(fileBytes(path), before);
        QVERIFY(!QFileInfo::exists(program.path(QStringLiteral("..."))));
    }

    void saveWritesNothing_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("playerName");
        QTest::addColumn<QString>("nameGiven");
        QTest::addColumn<bool>("savedBefore");
        // Each row gives one reason for a save to write nothing: a zero score, no pupil loaded
        // ("null"), the game already saved, or a name that is all full stops or holds a slash.
        QTest::newRow("score of 0") << 0 << QStringLiteral("Anna") << QStringLiteral("Anna") << false;
        QTest::newRow("no player chosen") << 12 << QStringLiteral("null") << QStringLiteral("Anna") << false;
        QTest::newRow("second save of the same game")
            << 12 << QStringLiteral("Anna") << QStringLiteral("Anna") << true;
        QTest::newRow("name made of full stops") << 12 << QStringLiteral("Anna") << QStringLiteral("..") << false;
        QTest::newRow("name with a slash") << 12 << QStringLiteral("Anna") << QStringLiteral("x/Anna") << false;
    }

    void saveWritesNothing()
    {
        QFETCH(int, score);
        QFETCH(QString, playerName);
        QFETCH(QString, nameGiven);
        QFETCH(bool, savedBefore);
        Program program;
        TestForm1 &window = *program.window;
        writeBytes(program.path(QStringLiteral("Anna")), fileOf(playerLines(3, historyOf(2))));
        load(window, QStringLiteral("Anna"));
        playGame(window, score);
        if (savedBefore)
            window.enregistrer(window.state.playerName, newLine);
        // playerName is set after the load and any first save, so only the second enregistrer sees
        // the row's value.
        window.state.playerName = playerName;
        const auto before = snapshot(program.folder());
        window.enregistrer(nameGiven, newLine);
        // The folder must be byte for byte as before, yet resultSaved is 1 in every row: a save
        // that writes nothing still marks the game as done.
        QCOMPARE(snapshot(program.folder()), before);
        QCOMPARE(window.state.resultSaved, 1);
    }

    // A pupil named "null" plays but is never saved; "Null" is another name and is saved, with today's date.
    void pupilsNamedNull_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("null") << QStringLiteral("null") << false;
        QTest::newRow("Null") << QStringLiteral("Null") << true;
    }

    void pupilsNamedNull()
    {
        QFETCH(QString, name);
        QFETCH(bool, saved);
        Program program;
        TestForm1 &window = *program.window;
        // Registration by the button creates the file at level 1 and loads it, so both names start
        // with an empty history.
        window.Edit2->setText(name);
        window.Button5Click();
        playGame(window, 12);
        QVERIFY(window.Entree->isHidden());
        // The date is read on both sides of FormClose, so a run that crosses midnight still
        // matches one of the two.
        const QDate before = QDate::currentDate();
        window.FormClose();
        const QDate after = QDate::currentDate();
        const QByteArray bytes = fileBytes(program.path(name));
        QCOMPARE(window.state.resultSaved, 1);
        if (!saved) {
            QCOMPARE(bytes, fileOf(playerLines(1, {})));
            return;
        }
        const auto savedOn = [](const QDate &date) {
            return fileOf(playerLines(1, {playerfile::dateText(date) + QStringLiteral(" -> Niveau 1 : 12 points.")}));
        };
        QVERIFY2(bytes == savedOn(before) || bytes == savedOn(after), bytes.constData());
    }

    void twoLineFileGainsItsThirdLine()
    {
        Program program;
        TestForm1 &window = *program.window;
        const QString path = program.path(QStringLiteral("Anna"));
        // Only two lines are written: the results header is missing.
        writeBytes(path, QByteArrayLiteral("Ton niveau :\n2\n"));
        load(window, QStringLiteral("Anna"));
        QCOMPARE(itemTexts(window.ListBox1), (QStringList{levelHeader, QStringLiteral("2")}));
        playGame(window, 12);
        window.enregistrer(window.state.playerName, newLine);
        QCOMPARE(fileBytes(path), fileOf({levelHeader, QStringLiteral("2"), newLine}));
        playGame(window, 15);
        const QString secondLine = QStringLiteral("14-11-11 -> Niveau 2 : 15 points.");
        window.enregistrer(window.state.playerName, secondLine);
        QCOMPARE(fileBytes(path), fileOf({levelHeader, QStringLiteral("2"), newLine, secondLine}));
    }

    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<bool>("lastEnded");
        // These are the line endings the load must read: LF, CR LF, a lone CR, and CR LF with the
        // last line unended.
        QTest::newRow("LF") << QByteArrayLiteral("\n") << true;
        QTest::newRow("CR LF") << QByteArrayLiteral("\r\n") << true;
        QTest::newRow("CR") << QByteArrayLiteral("\r") << true;
        QTest::newRow("CR LF, last line without its end") << QByteArrayLiteral("\r\n") << false;
    }

    void lineEnds()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(bool, lastEnded);
        Program program;
        TestForm1 &window = *program.window;
        const QStringList lines = playerLines(3, historyOf(2));
        // Every LF becomes the row's ending; chop then drops the last one when the row says the
        // last line has none.
        QByteArray bytes = fileOf(lines).replace("\n", lineEnd);
        if (!lastEnded)
            bytes.chop(lineEnd.size());
        const QString path = program.path(QStringLiteral("Anna"));
        writeBytes(path, bytes);
        load(window, QStringLiteral("Anna"));
        QCOMPARE(itemTexts(window.ListBox1), lines);
        QCOMPARE(window.state.level, 3);
        playGame(window, 12);
        window.enregistrer(window.state.playerName, newLine);
        // The saved file always uses LF, whatever the loaded file used.
        QCOMPARE(fileBytes(path), fileOf(lines + QStringList{newLine}));
    }

    void levelLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("level");
        const auto withLevel = [](const char *text) {
            return QByteArrayLiteral("Ton niveau :\n") + text + QByteArrayLiteral("\nTes r\xc3\xa9sultats :\n");
        };
        QTest::newRow("blank and 7") << withLevel(" 7") << true << 7;
        QTest::newRow("tab and 7") << withLevel("\t7") << true << 7;
        QTest::newRow("+7") << withLevel("+7") << true << 7;
        QTest::newRow("-3") << withLevel("-3") << true << -3;
        QTest::newRow("21") << withLevel("21") << true << 21;
        QTest::newRow("0") << withLevel("0") << true << 0;
        QTest::newRow("largest") << withLevel("2147483647") << true << 2147483647;
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
        QTest::newRow("smallest") << withLevel("-2147483648") << true << int(-2147483647 - 1);
        QTest::newRow("letters") << withLevel("abc") << false << 0;
        QTest::newRow("empty line 2") << withLevel("") << false << 0;
        QTest::newRow("blank after 7") << withLevel("7 ") << false << 0;
        QTest::newRow("0x10") << withLevel("0x10") << false << 0;
        QTest::newRow("$10") << withLevel("$10") << false << 0;
        QTest::newRow("one above the largest") << withLevel("2147483648") << false << 0;
        QTest::newRow("one below the smallest") << withLevel("-2147483649") << false << 0;
        QTest::newRow("file of one line") << QByteArrayLiteral("Ton niveau :\n") << false << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0;
    }

    // Zoe's file is loaded after Bob's: a good level line replaces Bob's state, a bad one leaves nobody loaded,
    // as at start-up.
    void levelLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(int, level);
        Program program;
        TestForm1 &window = *program.window;
        // Bob is loaded at level 5 first, so a failed load must visibly undo his state and not
        // merely leave Zoe's unset.
        writeBytes(program.path(QStringLiteral("Bob")), fileOf(playerLines(5, {})));
        writeBytes(program.path(QStringLiteral("Zoe")), bytes);
        load(window, QStringLiteral("Bob"));
        const QString message = errorOf([&window] { load(window, QStringLiteral("Zoe")); });
        if (valid) {
            QVERIFY2(message.isNull(), qPrintable(message));
            QCOMPARE(window.state.level, level);
            // Three rows: the level line and the two headers of Zoe's file.
            QCOMPARE(window.ListBox1->count(), 3);
            QCOMPARE(window.state.playerName, QStringLiteral("Zoe"));
            QCOMPARE(window.windowTitle(), QStringLiteral(" Minuvelle. Tu es Zoe et tu joues au niveau %1.").arg(level));
            return;
        }
        QVERIFY2(!message.isNull(), "loaded without an error");
        QVERIFY2(message.contains(QStringLiteral("./Eleves/TRLN1/Zoe")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("n'est pas un niveau valable")), qPrintable(message));
        QCOMPARE(window.ListBox1->count(), 0);
        QVERIFY(window.state.historyLines.isEmpty());
        QCOMPARE(window.state.level, 1);
        QVERIFY(!window.BitBtn1->isEnabled());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tirelune"));
        QCOMPARE(window.state.playerName, QStringLiteral("null"));
        QCOMPARE(fileBytes(program.path(QStringLiteral("Zoe"))), bytes);
    }

    void failedLoadLeavesJouerDisabled()
    {
        Program program;
        TestForm1 &window = *program.window;
        writeBytes(program.path(QStringLiteral("Zoe")), QByteArrayLiteral("Ton niveau :\nabc\n"));
        // On a fresh window, the level 1 and name "null" checked below are the start-up values,
        // which the failure must leave as they are.
        QVERIFY(!errorOf([&window] { load(window, QStringLiteral("Zoe")); }).isNull());
        QVERIFY(!window.BitBtn1->isEnabled());
        QCOMPARE(window.state.level, 1);
        QCOMPARE(window.state.playerName, QStringLiteral("null"));
    }

    // Typed into the player list, a damaged file's name shows the error box and loads nobody.
    void failedLoadShowsTheErrorBox()
    {
        Program program;
        TestForm1 &window = *program.window;
        writeBytes(program.path(QStringLiteral("Zoe")), QByteArrayLiteral("Ton niveau :\nabc\n"));
        MessageBoxWatcher watcher;
        // There is no blocker here, so setting the text runs the list's change handler; the error
        // reaches the test as a box, caught by the watcher.
        window.ComboBox1->setEditText(QStringLiteral("Zoe"));
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        QVERIFY2(watcher.texts().value(0).contains(QStringLiteral("« abc » n'est pas un niveau valable")),
                 qPrintable(watcher.texts().value(0)));
        QVERIFY2(watcher.texts().value(0).contains(QStringLiteral("./Eleves/TRLN1/Zoe")),
                 qPrintable(watcher.texts().value(0)));
        QCOMPARE(window.state.playerName, QStringLiteral("null"));
        QCOMPARE(window.ListBox1->count(), 0);
    }

    // After a failed load no save of this run touches the damaged file, nor the pupil loaded before it.
    void failedLoadIsNeverRewritten()
    {
        Program program;
        TestForm1 &window = *program.window;
        const QByteArray anna = fileOf(playerLines(3, historyOf(2)));
        const QByteArray damaged = QByteArrayLiteral("Ton niveau :\nsept\nTes r\xc3\xa9sultats :\n") +
                                   fileOf(historyOf(5));
        writeBytes(program.path(QStringLiteral("Anna")), anna);
        writeBytes(program.path(QStringLiteral("Zoe")), damaged);
        load(window, QStringLiteral("Anna"));
        playGame(window, 12);
        QVERIFY(!errorOf([&window] { load(window, QStringLiteral("Zoe")); }).isNull());
        // After Zoe's failed load, every path that could save is tried: a save under the current
        // name, a save naming Zoe, closing, and Jouer. resultSaved is reset to 0 before each one,
        // so it is the lost pupil, not the already-saved mark, that must stop the write.
        window.enregistrer(window.state.playerName, newLine);
        window.state.resultSaved = 0;
        window.enregistrer(QStringLiteral("Zoe"), newLine);
        window.state.resultSaved = 0;
        window.FormClose();
        window.BitBtn1Click();
        QCOMPARE(fileBytes(program.path(QStringLiteral("Zoe"))), damaged);
        QCOMPARE(fileBytes(program.path(QStringLiteral("Anna"))), anna);
        // The game still ends up marked as saved, though nothing was written.
        QCOMPARE(window.state.resultSaved, 1);
    }

    // The list's text was changed to a damaged file's name without a load: Anna's save is written, the reload
    // of Zoe fails, and the game still counts as saved, so its line is never written twice.
    void writtenSaveWhoseReloadFailsCountsAsDone()
    {
        Program program;
        TestForm1 &window = *program.window;
        const QByteArray damaged = QByteArrayLiteral("Ton niveau :\n\nTes r\xc3\xa9sultats :\n");
        writeBytes(program.path(QStringLiteral("Anna")), fileOf(playerLines(3, historyOf(2))));
        writeBytes(program.path(QStringLiteral("Zoe")), damaged);
        load(window, QStringLiteral("Anna"));
        playGame(window, 12);
        // The list now names Zoe while Anna's state is still loaded, as if the text changed with
        // no load.
        typeInList(window, QStringLiteral("Zoe"));
        // The save writes Anna's file; the reload of the list's name then fails and raises an
        // error naming Zoe's path.
        const QString message = errorOf([&window] { window.enregistrer(window.state.playerName, newLine); });
        QVERIFY2(message.contains(QStringLiteral("./Eleves/TRLN1/Zoe")), qPrintable(message));
        const QByteArray saved = fileOf(playerLines(3, historyOf(2) + QStringList{newLine}));
        QCOMPARE(fileBytes(program.path(QStringLiteral("Anna"))), saved);
        QCOMPARE(window.state.resultSaved, 1);
        // A further save and the close must not add the line a second time.
        window.enregistrer(QStringLiteral("Anna"), newLine);
        window.FormClose();
        QCOMPARE(fileBytes(program.path(QStringLiteral("Anna"))), saved);
        QCOMPARE(fileBytes(program.path(QStringLiteral("Zoe"))), damaged);
    }

    // A pupil whose file fails to load after another was loaded leaves nobody loaded, as at start-up: no game
    // can then be set up or saved for nobody.
    void failedLoadForgetsThePupilBefore_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("letters for a level") << QByteArrayLiteral("Ton niveau :\nsept\nTes r\xc3\xa9sultats :\n");
        QTest::newRow("file of one line") << QByteArrayLiteral("Ton niveau :\n");
        // 1 << 20 fours, 1,048,576 digits, far beyond int's range.
        QTest::newRow("level line of 1 MB") << QByteArrayLiteral("Ton niveau :\n") + QByteArray(1 << 20, '4') + '\n';
    }

    void failedLoadForgetsThePupilBefore()
    {
        QFETCH(QByteArray, damaged);
        Program program;
        TestForm1 &window = *program.window;
        writeBytes(program.path(QStringLiteral("Anna")), fileOf(playerLines(3, historyOf(2))));
        writeBytes(program.path(QStringLiteral("Zoe")), damaged);
        // Set without a blocker, so the handler loads Anna.
        window.ComboBox1->setEditText(QStringLiteral("Anna"));
        QCOMPARE(window.state.level, 3);
        QVERIFY(window.BitBtn1->isEnabled());
        MessageBoxWatcher watcher;
        window.ComboBox1->setEditText(QStringLiteral("Zoe"));
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});

        QCOMPARE(window.state.playerName, QStringLiteral("null"));
        QCOMPARE(window.state.level, 1);
        // lineBuffer must be emptied too, not only the visible state.
        QCOMPARE(window.state.lineBuffer, QByteArray());
        QVERIFY(window.state.historyLines.isEmpty());
        QCOMPARE(window.ListBox1->count(), 0);
        QVERIFY(!window.BitBtn1->isEnabled());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tirelune"));

        // "Niveau précédent" finds level 1 and sets up nothing; "Jouer" does nothing; nothing is written.
        const auto before = snapshot(program.folder());
        const QString nameLabel = window.Label2->caption();
        window.MenuItem5->trigger();
        // Qt ignores a click on the disabled button. Calling BitBtn1Click directly skips that
        // guard, so the handler must refuse on its own.
        QTest::mouseClick(window.BitBtn1, Qt::LeftButton);
        window.BitBtn1Click();
        window.state.score = 12;
        // MenuItem6 is triggered with a score of 12 set; nothing after it may write, set up a game
        // or change the level.
        window.MenuItem6->trigger();
        QCOMPARE(window.state.level, 1);
        QVERIFY(!window.Entree->isHidden());
        QVERIFY(!window.Timer2->isActive());
        QCOMPARE(window.Label2->caption(), nameLabel);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tirelune"));
        QCOMPARE(snapshot(program.folder()), before);
        // There is still only the box from the failed load; none of these actions opened another.
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
    }

    // Old lines go back byte for byte, whatever they hold: only the list's display replaces what is not UTF-8.
    void historyBytesSurviveASave_data()
    {
        QTest::addColumn<QByteArrayList>("history");
        QTest::addColumn<QByteArray>("lineEnd");
        QByteArray binary;
        // 253 bytes: every value from 1 to 255 except LF and CR, which would end the line.
        for (int byte = 1; byte < 256; ++byte) {
            if (byte != '\n' && byte != '\r')
                binary += char(byte);
        }
        // Eight lines that are not valid UTF-8.
        const QByteArrayList broken{"\xc3\x28", "\xa0\xa1", "\xe2\x28\xa1", "\xf0\x28\x8c\xbc", "\xed\xa0\x80",
                                    "\xc0\xaf", "\xf8\x88\x80\x80\x80", "fin coup\xc3"};
        QTest::newRow("Latin-1 accents") << QByteArrayList{"\xe9t\xe9 -> Niveau 2 : 11 points."} << QByteArray("\n");
        QTest::newRow("tabs") << QByteArrayList{"\t5-3-09\t-> Niveau 3 : 12 points.\t", "\t\t"} << QByteArray("\n");
        QTest::newRow("every byte but NUL, CR and LF") << QByteArrayList{binary} << QByteArray("\n");
        QTest::newRow("broken UTF-8 sequences") << broken << QByteArray("\n");
        QTest::newRow("the replacement character itself") << QByteArrayList{"\xef\xbf\xbd"} << QByteArray("\n");
        // The length is given, so the NUL stays inside the array.
        QTest::newRow("a NUL inside") << QByteArrayList{QByteArray("a\0b", 3)} << QByteArray("\n");
        QTest::newRow("empty lines") << QByteArrayList{"", "x", ""} << QByteArray("\n");
        // A CR ends a line: the lines come back with LF ends, every other byte as it was.
        const QByteArrayList all = broken + QByteArrayList{binary, "\t\xe9"};
        QTest::newRow("all of it, with CR ends") << all << QByteArray("\r");
        QTest::newRow("all of it, with CR LF ends") << all << QByteArray("\r\n");
    }

    void historyBytesSurviveASave()
    {
        QFETCH(QByteArrayList, history);
        QFETCH(QByteArray, lineEnd);
        Program program;
        TestForm1 &window = *program.window;
        const QByteArrayList header{"Ton niveau :", "3", "Tes r\xc3\xa9sultats :"};
        // Puts one ending after each line, the last included.
        const auto joined = [](const QByteArrayList &lines, const QByteArray &end) {
            QByteArray bytes;
            for (const QByteArray &line : lines)
                bytes += line + end;
            return bytes;
        };
        const QString path = program.path(QStringLiteral("Anna"));
        writeBytes(path, joined(header + history, lineEnd));
        window.ComboBox1->setEditText(QStringLiteral("Anna"));
        QStringList shown;
        // The list shows each line decoded as UTF-8, with invalid bytes replaced; the file must
        // still get the original bytes.
        for (const QByteArray &line : header + history)
            shown.append(QString::fromUtf8(line));
        QCOMPARE(itemTexts(window.ListBox1), shown);

        playGame(window, 12);
        window.enregistrer(window.state.playerName, newLine);
        const QByteArrayList saved = header + history + QByteArrayList{newLine.toUtf8()};
        // The saved file holds the original bytes with LF ends, never the decoded text shown in
        // the list.
        QCOMPARE(fileBytes(path), joined(saved, "\n"));
        QCOMPARE(itemTexts(window.ListBox1), shown + QStringList{newLine});
        // The reload took the bytes from the file again: a second game keeps them too.
        playGame(window, 15);
        window.enregistrer(window.state.playerName, newLine);
        QCOMPARE(fileBytes(path), joined(saved + QByteArrayList{newLine.toUtf8()}, "\n"));
    }

    // A line of any length shows only its start, as much as the list can show, in rows of one height; the file
    // keeps every byte of it.
    void longLinesAreCutForDisplay_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("start");
        // 10 << 20 is 10,485,760 bytes. 5 << 20 é make the same size in UTF-8. 0xff bytes are not
        // UTF-8 and show as U+FFFD. "deux " repeated 200,000 times is 1,000,000 bytes.
        QTest::newRow("10 MB of letters") << QByteArray(10 << 20, 'x') << QStringLiteral("xxxx");
        QTest::newRow("10 MB of accented letters") << QString(5 << 20, QChar(0xe9)).toUtf8() << QString(4, QChar(0xe9));
        QTest::newRow("10 MB that are not UTF-8") << QByteArray(10 << 20, '\xff') << QString(4, QChar(0xfffd));
        QTest::newRow("1 MB of words") << QByteArray("deux ").repeated(200000) << QStringLiteral("deux deux ");
    }

    void longLinesAreCutForDisplay()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, start);
        Program program;
        TestForm1 &window = *program.window;
        const QString path = program.path(QStringLiteral("Zed"));
        // Six lines: three header lines, one game, the long line at row 4, and one more game.
        const QByteArray old = fileOf(playerLines(3, historyOf(1))) + line + '\n' + fileOf(historyOf(1));
        writeBytes(path, old);
        window.ComboBox1->setEditText(QStringLiteral("Zed"));
        QCOMPARE(window.ListBox1->count(), 6);
        const QStringList shownLines = itemTexts(window.ListBox1);
        const QString shown = shownLines.value(4);
        // The shown row's character count may exceed the list's width in pixels by at most one,
        // the room for the closing ellipsis U+2026.
        QVERIFY2(shown.size() <= window.ListBox1->width() + 1, qPrintable(QString::number(shown.size())));
        QVERIFY2(shown.startsWith(start) && shown.endsWith(QChar(0x2026)), qPrintable(shown.left(20)));
        QVERIFY(window.ListBox1->uniformItemSizes());
        QCOMPARE(shownLines.value(5), historyOf(1).value(0));
        // The model holds the cut text itself, not the whole line.
        QCOMPARE(window.ListBox1->model()->data(window.ListBox1->model()->index(4, 0)).toString(), shown);

        playGame(window, 12);
        window.enregistrer(window.state.playerName, newLine);
        // The file keeps the whole long line with the new game after it, and the list grows to 7
        // rows.
        QCOMPARE(fileBytes(path), old + newLine.toUtf8() + '\n');
        QCOMPARE(window.ListBox1->count(), 7);
    }

    // A file larger than any pupil's is refused with its size, read no further and never written: the pupil
    // loaded before it is forgotten, as after any failed load.
    void fileAboveTheBoundIsRefused()
    {
        Program program;
        TestForm1 &window = *program.window;
        writeBytes(program.path(QStringLiteral("Anna")), fileOf(playerLines(3, historyOf(2))));
        const QString path = program.path(QStringLiteral("Zed"));
        writeBytes(path, fileOf(playerLines(3, historyOf(2))));
        // 200 << 20 is 209,715,200 bytes; the resize pads the small file with zeros.
        const qint64 size = qint64(200) << 20;
        QVERIFY(QFile::resize(path, size));
        // Time and size are taken before any load, so the test can show that FormClose leaves the
        // file alone.
        const QDateTime modified = QFileInfo(path).lastModified();
        window.ComboBox1->setEditText(QStringLiteral("Anna"));
        // A game of 12 is pending for Anna when Zed fails, so FormClose has a result it must write
        // nowhere.
        playGame(window, 12);
        MessageBoxWatcher watcher;
        window.ComboBox1->setEditText(QStringLiteral("Zed"));
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        const QString expected =
            QStringLiteral("Impossible d'ouvrir le fichier du joueur « ./Eleves/TRLN1/Zed » : il fait 200,0 Mio (%1 "
                           "octets), plus que les 64,0 Mio qu'un fichier de joueur peut faire.\n\n")
                .arg(QLocale(QLocale::French, QLocale::France).toString(size));
        QVERIFY2(watcher.texts().value(0).startsWith(expected), qPrintable(watcher.texts().value(0)));
        QCOMPARE(window.state.playerName, QStringLiteral("null"));
        QCOMPARE(window.ListBox1->count(), 0);
        window.FormClose();
        QCOMPARE(QFileInfo(path).size(), size);
        QCOMPARE(QFileInfo(path).lastModified(), modified);
        // The first 16 bytes are still the header written above.
        QCOMPARE(fileBytes(path).left(16), fileOf(playerLines(3, {})).left(16));
    }

    void entryThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("link to a folder") << QStringLiteral("link to a folder");
    }

    // Such a name loads nobody and reads nothing: the branch for a missing file, with no error.
    void entryThatIsNoFile()
    {
        QFETCH(QString, kind);
        Program program;
        TestForm1 &window = *program.window;
        const QString path = program.path(QStringLiteral("Dossier"));
        // Dossier is either missing, a folder, or a symbolic link to a folder outside the player
        // folder.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(path));
        else if (kind == QLatin1String("link to a folder"))
            QVERIFY(QDir().mkdir(program.dir.path() + QStringLiteral("/ailleurs")) &&
                    QFile::link(program.dir.path() + QStringLiteral("/ailleurs"), path));
        writeBytes(program.path(QStringLiteral("Bob")), fileOf(playerLines(5, {})));
        load(window, QStringLiteral("Bob"));
        const QString bobTitle = window.windowTitle();
        // A caption set beforehand shows that the load clears it.
        window.Entree->setCaption(QStringLiteral("Qui joue ?"));
        const QString message = errorOf([&window] { load(window, QStringLiteral("Dossier")); });
        QVERIFY2(message.isNull(), qPrintable(message));
        QCOMPARE(window.Entree->caption(), QString());
        QCOMPARE(window.ListBox1->count(), 0);
        // Unlike a failed load, the name is taken over while Bob's level, Jouer and caption stay.
        QCOMPARE(window.state.playerName, QStringLiteral("Dossier"));
        QCOMPARE(window.state.level, 5);
        QVERIFY(window.BitBtn1->isEnabled());
        QCOMPARE(window.windowTitle(), bobTitle);
        window.BitBtn1Click();
        QVERIFY(!window.Entree->isHidden());
    }

    // A save that fails leaves every byte of the player folder as it was and the game unsaved; once the fault
    // is mended the next save of the same game writes its line, once.
    void saveFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("historyLines");
        QTest::addColumn<qint64>("leaveFree");
        // In French whatever the locale.
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("il n'y a plus de place sur le disque");
        const QString cutShort = QStringLiteral("l'écriture est restée incomplète (disque plein ?)");
        const QString readOnly = QStringLiteral("le disque est en lecture seule");
        // leaveFree is used by FullDisk only. 0 fills the tmpfs so nothing can be written. 8192 or
        // 4096 leave room for only part of a 19,602- or 8,169-byte history, so the write stops
        // short.
        QTest::newRow("full disk, small history") << Fault::FullDisk << 2 << qint64(0) << full;
        QTest::newRow("full disk, large history") << Fault::FullDisk << 600 << qint64(0) << full;
        QTest::newRow("nearly full disk, large history cut short") << Fault::FullDisk << 600 << qint64(8192) << cutShort;
        QTest::newRow("nearly full disk, history under Qt's write buffer cut short")
            << Fault::FullDisk << 250 << qint64(4096) << cutShort;
        QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << 2 << qint64(0) << readOnly;
        QTest::newRow("read-only folder, large history") << Fault::ReadOnlyFolder << 600 << qint64(0) << readOnly;
        QTest::newRow("player file replaced by a folder")
            << Fault::FileIsFolder << 2 << qint64(0) << QStringLiteral("ce n'est pas un fichier ordinaire mais un dossier");
        QTest::newRow("player folder removed")
            << Fault::FolderRemoved << 2 << qint64(0) << QStringLiteral("ce fichier ou ce dossier n'existe pas");
    }

    void saveFault()
    {
        QFETCH(Fault, fault);
        QFETCH(int, historyLines);
        QFETCH(qint64, leaveFree);
        QFETCH(QString, reason);
        Program program;
        TestForm1 &window = *program.window;
        std::optional<TmpfsMount> mount;
        if (needsMount(fault)) {
            // The tmpfs is mounted before the file is written, so the player file lives on it.
            mount.emplace(program.folder());
            // Without privileges the mount fails, and the row is skipped with the reason.
            if (!mount->mounted())
                QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN): ") +
                                 mount->failure()));
        }
        const QString name = QStringLiteral("Anna");
        const QStringList history = historyOf(historyLines);
        writeBytes(program.path(name), fileOf(playerLines(3, history)));
        load(window, name);
        playGame(window, 12);
        // The fault comes after the load and the game, so only the save meets it.
        QVERIFY(applyFault(fault, program.folder(), name, leaveFree, mount ? &*mount : nullptr));
        // Taken after the fault, so the filler file and the changed folder are part of what must
        // stay.
        const auto before = snapshot(program.folder());

        const QString message = errorOf([&window] { window.enregistrer(window.state.playerName, newLine); });
        QVERIFY2(message.startsWith(QStringLiteral("Impossible d'enregistrer le fichier du joueur « ./Eleves/TRLN1/Anna »")),
                 qPrintable(message));
        // Qt names no reason for a short write: the pupil's teacher still reads one, in French.
        QVERIFY2(!message.contains(QStringLiteral("Unknown error")), qPrintable(message));
        // The message is the fixed start, " : " and the reason in French, with nothing after.
        QVERIFY2(message.endsWith(QStringLiteral(" : ") + reason), qPrintable(message));
        QCOMPARE(snapshot(program.folder()), before);
        // resultSaved 0 keeps the game open for another save.
        QCOMPARE(window.state.resultSaved, 0);
        QCOMPARE(itemTexts(window.ListBox1), playerLines(3, history));

        // Once the fault is mended, the same game saves exactly one new line onto the loaded
        // history, even where the file had been removed.
        QVERIFY(mendFault(fault, program.folder(), name, mount ? &*mount : nullptr));
        window.enregistrer(window.state.playerName, newLine);
        QCOMPARE(fileBytes(program.path(name)), fileOf(playerLines(3, history + QStringList{newLine})));
        QCOMPARE(window.state.resultSaved, 1);
    }

    // A registration that cannot write creates no file, leaves no temporary file and changes no list.
    void registrationFault_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << Fault::FullDisk << QStringLiteral("il n'y a plus de place sur le disque");
        QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << QStringLiteral("le disque est en lecture seule");
        QTest::newRow("player folder removed")
            << Fault::FolderRemoved << QStringLiteral("ce fichier ou ce dossier n'existe pas");
    }

    void registrationFault()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, reason);
        Program program;
        TestForm1 &window = *program.window;
        std::optional<TmpfsMount> mount;
        if (needsMount(fault)) {
            mount.emplace(program.folder());
            if (!mount->mounted())
                QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (needs root or CAP_SYS_ADMIN): ") +
                                 mount->failure()));
        }
        // Anna is registered before the fault. The fault then takes an empty name, used by none of
        // these three faults, and leaves no free bytes for FullDisk.
        window.Edit2->setText(QStringLiteral("Anna"));
        window.Button5Click();
        QVERIFY(applyFault(fault, program.folder(), QString(), 0, mount ? &*mount : nullptr));
        const auto before = snapshot(program.folder());
        window.Edit2->setText(QStringLiteral("Nina"));
        const QString message = errorOf([&window] { window.Button5Click(); });
        QVERIFY2(message.startsWith(QStringLiteral("Impossible de créer le fichier du joueur « ./Eleves/TRLN1/Nina »")),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral(" : ") + reason), qPrintable(message));
        QCOMPARE(snapshot(program.folder()), before);
        // The failed registration of Nina leaves the list, the loaded pupil and her three rows as
        // they were.
        QCOMPARE(itemTexts(window.ComboBox1), QStringList{QStringLiteral("Anna")});
        QCOMPARE(window.state.playerName, QStringLiteral("Anna"));
        QCOMPARE(window.ListBox1->count(), 3);
    }
};

QTEST_MAIN(PlayerFilesWindowTest)
#include "tst_playerfiles_window.moc"
