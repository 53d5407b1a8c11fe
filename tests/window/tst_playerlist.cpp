// The player folder made at start and the player list read from it.

#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Tests how the window lists the player folder at start-up. Files and links to files go into the
// player list (ComboBox1); folders, links to folders and the dot entries go into the hidden list
// (ListBox2). Each test makes a fresh TemporaryWorkDir and fills it before createWindow, because
// the listing happens while the window is built. Other tests check that an unreadable folder gives
// exactly one error box and that start-up still finishes. The mode-bit case runs a probe program
// as another user, and sorted gives a sorted copy so that lists whose order the window does not
// fix can be compared.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// A player folder holding every kind of entry that the list treats in its own way.
void fillPlayerFolder(const TemporaryWorkDir &dir)
{
    // playerFolder() ends in a slash, since names are appended to it directly; this gives one
    // folder, five player files (one hidden, one accented) and three symbolic links.
    const QString folder = dir.playerFolder();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("classe")));
    for (const char *name : {"bob", "Anna", "Émile", "Claire", ".cachee"})
        writeBytes(folder + QString::fromUtf8(name), "Ton niveau :\n1\nTes résultats :\n");
    // The link targets are relative to the player folder: Dora leads to the file bob, lien-classe
    // to the folder classe, and perdu to "personne", which is never made, so it is a broken link.
    QVERIFY(QFile::link(QStringLiteral("bob"), folder + QStringLiteral("Dora")));
    QVERIFY(QFile::link(QStringLiteral("classe"), folder + QStringLiteral("lien-classe")));
    QVERIFY(QFile::link(QStringLiteral("personne"), folder + QStringLiteral("perdu")));
}

// Runs programs as a user other than root, for whom the mode bits hold: as the user running the tests when
// that is not root, else as "nobody" through setpriv.
class OtherUser
{
public:
    // Why no such user can run a program here, or a null text.
    QString unavailable;

    // A user is looked up only when the effective uid is 0. Otherwise m_uid stays empty, and own
    // and run act as the user running the tests.
    OtherUser()
    {
        if (::geteuid() != 0)
            return;
        // Both "nobody" and setpriv are needed. If either is missing, unavailable gets the reason,
        // m_uid stays empty, and the test that uses this class skips.
        const passwd *nobody = ::getpwnam("nobody");
        m_setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (!nobody || m_setpriv.isEmpty()) {
            unavailable = QStringLiteral("running as root without setpriv and a user \"nobody\"");
            return;
        }
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
    }

    // Gives the user the entries, so that their mode bits are what that user meets.
    bool own(const QStringList &paths) const
    {
        return std::all_of(paths.begin(), paths.end(), [this](const QString &path) {
            // With no uid to hand over, every path counts as done. Otherwise all_of stops at the
            // first chown that fails and returns false, which can leave the earlier paths already
            // given away.
            return !m_uid || ::chown(QFile::encodeName(path).constData(), *m_uid, *m_gid) == 0;
        });
    }

    // The program's output, run in the folder; nothing when it could not run or failed.
    std::optional<QString> run(const QString &folder, const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(folder);
        // HOME points at the work folder, which the other user may enter, and the runtime
        // directory of the user running the tests is not passed on.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("HOME"), folder);
        process.setProcessEnvironment(environment);
        // Under root, setpriv sets the real and effective uid and gid to the other user and clears
        // the supplementary groups, then starts the program named after "--" with its own
        // arguments.
        if (m_uid)
            process.start(m_setpriv, QStringList{QStringLiteral("--reuid=%1").arg(*m_uid),
                                                 QStringLiteral("--regid=%1").arg(*m_gid),
                                                 QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                                         arguments);
        else
            process.start(program, arguments);
        // A timeout after 30 s, a crash or a non-zero exit all give nullopt, so callers can use
        // has_value() as a yes/no answer, as with the shell utility test.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private:
    QString m_setpriv;
    // m_uid and m_gid are set together, only under root with "nobody" found; when they are empty,
    // programs run as the current user.
    std::optional<uid_t> m_uid;
    std::optional<gid_t> m_gid;
};

// An ordinary file at a path given as the file system's bytes.
bool makeFile(const QByteArray &path)
{
    // O_EXCL makes the call fail if the entry already exists. Success needs all 16 bytes written
    // and a clean close.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    return descriptor >= 0 && ::write(descriptor, "Ton niveau :\n1\n", 16) == 16 && ::close(descriptor) == 0;
}

// A socket bound at the path; the socket itself is closed again, its entry stays.
bool bindSocket(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path of sizeof(sun_path) bytes or more is refused, which always leaves at least one zero
    // byte from the zero-initialised address to end the path.
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket entry in the folder; closing the descriptor afterwards does not
    // remove that entry, so the listing finds it.
    const bool bound =
        descriptor >= 0 && ::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    if (descriptor >= 0)
        ::close(descriptor);
    return bound;
}

} // namespace

class PlayerListTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row names an entry made by fillPlayerFolder and says whether it must appear exactly
    // once in the player list and once in the hidden list; false means it is absent from that
    // list.
    void entriesGoToTheirList_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("player");
        QTest::addColumn<bool>("folder");
        QTest::newRow("a file is a player") << QStringLiteral("Anna") << true << false;
        QTest::newRow("a hidden file is a player") << QStringLiteral(".cachee") << true << false;
        QTest::newRow("a link to a file is a player") << QStringLiteral("Dora") << true << false;
        QTest::newRow("a folder is no player") << QStringLiteral("classe") << false << true;
        QTest::newRow("a link to a folder is no player") << QStringLiteral("lien-classe") << false << true;
        QTest::newRow("a link that leads nowhere is listed nowhere") << QStringLiteral("perdu") << false << false;
        QTest::newRow("the folder itself") << QStringLiteral(".") << false << true;
        QTest::newRow("the parent folder") << QStringLiteral("..") << false << true;
    }

    void entriesGoToTheirList()
    {
        QFETCH(QString, entry);
        QFETCH(bool, player);
        QFETCH(bool, folder);
        TemporaryWorkDir dir;
        fillPlayerFolder(dir);
        const auto window = createWindow();
        // count is used rather than contains, so an entry listed twice also fails.
        QCOMPARE(itemTexts(window->ComboBox1).count(entry), player ? 1 : 0);
        QCOMPARE(itemTexts(window->ListBox2).count(entry), folder ? 1 : 0);
    }

    // Letter case does not decide the order, and the accented É sorts with E.
    void playersAreSortedIgnoringCase()
    {
        TemporaryWorkDir dir;
        fillPlayerFolder(dir);
        const auto window = createWindow();
        QCOMPARE(itemTexts(window->ComboBox1), (QStringList{QStringLiteral(".cachee"), QStringLiteral("Anna"),
                                                        QStringLiteral("bob"), QStringLiteral("Claire"),
                                                        QStringLiteral("Dora"), QStringLiteral("Émile")}));
        // The hidden list's order is not part of the rule, so both sides are sorted and only the
        // content is compared.
        QCOMPARE(sorted(itemTexts(window->ListBox2)),
                 sorted({QStringLiteral("."), QStringLiteral(".."), QStringLiteral("classe"),
                         QStringLiteral("lien-classe")}));
    }

    // The list shows the prompt and selects nobody, so no player file is loaded at start.
    void listShowsThePrompt()
    {
        TemporaryWorkDir dir;
        fillPlayerFolder(dir);
        MessageBoxWatcher watcher;
        const auto window = createWindow();
        QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Qui joue ?"));
        // An index of -1 with the prompt as text means the prompt is a placeholder, not an item; a
        // playerName of "null" means no player file was loaded.
        QCOMPARE(window->ComboBox1->currentIndex(), -1);
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QCOMPARE(window->ListBox1->count(), 0);
        QVERIFY(!window->BitBtn1->isEnabled());
        QVERIFY(watcher.texts().isEmpty());
    }

    void firstStartCreatesThePlayerFolder()
    {
        TemporaryWorkDir dir;
        // Precondition: the work folder starts out completely empty, so any folder found
        // afterwards was made by the window.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        const auto window = createWindow();
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/Eleves")).isDir());
        QVERIFY(QFileInfo(dir.playerFolder()).isDir());
        QVERIFY(QDir(dir.playerFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(window->ComboBox1->count(), 0);
        QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Qui joue ?"));
        // A freshly made player folder holds only its two dot entries, and these still go into the
        // hidden list.
        QCOMPARE(sorted(itemTexts(window->ListBox2)), (QStringList{QStringLiteral("."), QStringLiteral("..")}));
    }

    // A player folder that cannot be listed says why, once, and start-up still completes with an empty list.
    void folderThatCannotBeListed_data()
    {
        // In each row exactly one column is non-null: file is a path written as an ordinary file,
        // and link is a path turned into a symbolic link to its own name.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("link");
        QTest::newRow("player folder is a file") << QStringLiteral("Eleves/TRLN1") << QString();
        QTest::newRow("its parent is a file") << QStringLiteral("Eleves") << QString();
        QTest::newRow("player folder is a link to itself") << QString() << QStringLiteral("Eleves/TRLN1");
    }

    void folderThatCannotBeListed()
    {
        QFETCH(QString, file);
        QFETCH(QString, link);
        TemporaryWorkDir dir;
        // For example, in the second row entry is the work folder plus "/Eleves", so the file sits
        // where the parent of the player folder should be.
        const QString entry = dir.path() + QLatin1Char('/') + (file.isNull() ? link : file);
        // This makes the parent of the entry: Eleves for "Eleves/TRLN1", and the work folder
        // itself, which already exists, for "Eleves".
        QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
        if (file.isNull())
            QVERIFY(QFile::link(QFileInfo(entry).fileName(), entry));
        else
            writeBytes(entry, "Anna\nbob\n");
        MessageBoxWatcher watcher;
        const auto window = createShownWindow();
        // Pending events are processed so that work queued while the window was shown runs before
        // the watcher is read.
        QCoreApplication::processEvents();
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        const QString text = watcher.texts().value(0);
        // Only the prefix is fixed; the reason after the colon differs with the fault.
        QVERIFY2(text.startsWith(QStringLiteral("Impossible de lire le dossier des joueurs « ./Eleves/TRLN1/ » : ")),
                 qPrintable(text));
        QCOMPARE(window->ComboBox1->count(), 0);
        QCOMPARE(window->ListBox2->count(), 0);
        QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Qui joue ?"));
        // The faulty entry must be left as it was: the window neither replaces the link nor
        // rewrites the file.
        if (file.isNull())
            QVERIFY(QFileInfo(entry).isSymLink());
        else
            QCOMPARE(fileBytes(entry), QByteArray("Anna\nbob\n"));
        // The steps after the listing ran.
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QCOMPARE(window->state.normalTop, 93);
        QVERIFY(window->Label5->caption().startsWith(QStringLiteral("Nombre de niveaux disponibles : 20 ")));
    }

    // Only names that can be a pupil's are listed. An entry that is no ordinary file is listed as any entry that
    // is no folder, and choosing it says why it loads nobody, at once.
    void entriesThatAreNoPupil_data()
    {
        // Rows that must not be listed leave reason null; it is read only for listed entries.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file named three full stops") << QStringLiteral("file") << QByteArray("...") << false << QString();
        QTest::newRow("a file named four full stops") << QStringLiteral("file") << QByteArray("....") << false << QString();
        QTest::newRow("a file whose name has 241 bytes")
            << QStringLiteral("file") << QByteArray(241, 'a') << false << QString();
        QTest::newRow("a file whose name is no UTF-8")
            << QStringLiteral("file") << QByteArray("caf\xe9") << false << QString();
        QTest::newRow("a pipe") << QStringLiteral("pipe") << QByteArray("Tube") << true
                                << QStringLiteral("ce n'est pas un fichier ordinaire mais un tube nommé");
        QTest::newRow("a socket") << QStringLiteral("socket") << QByteArray("Prise") << true
                                  << QStringLiteral("ce n'est pas un fichier ordinaire mais une prise de "
                                                    "communication (socket)");
        QTest::newRow("a link to a device") << QStringLiteral("device") << QByteArray("Nul") << true
                                            << QStringLiteral("ce n'est pas un fichier ordinaire mais un périphérique");
    }

    void entriesThatAreNoPupil()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, name);
        QFETCH(bool, listed);
        QFETCH(QString, reason);
        TemporaryWorkDir dir;
        QVERIFY(QDir().mkpath(dir.playerFolder()));
        writeBytes(dir.playerFolder() + QStringLiteral("Anna"), "Ton niveau :\n4\nTes résultats :\n");
        // The path is built in bytes so that a name which is not valid UTF-8 reaches the file
        // system unchanged.
        const QByteArray path = QFile::encodeName(dir.playerFolder()) + name;
        if (kind == QLatin1String("file"))
            QVERIFY(makeFile(path));
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(path.constData(), 0644), 0);
        else if (kind == QLatin1String("socket"))
            QVERIFY(bindSocket(path));
        else
            QCOMPARE(::symlink("/dev/null", path.constData()), 0);
        MessageBoxWatcher watcher;
        const auto window = createWindow();
        // Odd entries are listed silently; their reason shows only when one is chosen.
        QVERIFY(watcher.texts().isEmpty());
        const QString shownName = QFile::decodeName(name);
        QCOMPARE(itemTexts(window->ComboBox1),
                 listed ? sorted({QStringLiteral("Anna"), shownName}) : QStringList{QStringLiteral("Anna")});
        if (!listed)
            return;
        // Anna is loaded first, at level 4 from her file, so the failure that follows has a loaded
        // player to clear.
        window->ComboBox1->setCurrentIndex(int(itemTexts(window->ComboBox1).indexOf(QStringLiteral("Anna"))));
        QCOMPARE(window->state.level, 4);
        window->ComboBox1->setCurrentIndex(int(itemTexts(window->ComboBox1).indexOf(shownName)));
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        // The box text must start with the prefix, the shown name, " : ", the row's reason and a
        // full stop.
        QVERIFY2(watcher.texts().value(0).startsWith(QStringLiteral("Impossible d'ouvrir le fichier du joueur "
                                                                    "« ./Eleves/TRLN1/") +
                                                     shownName + QStringLiteral(" » : ") + reason + QLatin1Char('.')),
                 qPrintable(watcher.texts().value(0)));
        // After the failed choice nobody is loaded, even though Anna was before: the name is
        // "null", the level 1, the history empty and Jouer disabled.
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QCOMPARE(window->state.level, 1);
        QCOMPARE(window->ListBox1->count(), 0);
        QVERIFY(!window->BitBtn1->isEnabled());
    }

    // An entry whose status cannot be read is passed over: the entries of a player folder that may be listed but
    // not entered (mode 0600) cannot be loaded, and none is listed.
    void entryWhoseStatusCannotBeRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<QStringList>("folders");
        // The error boxes shown at start, each on one line.
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("folder that may be entered, 0700")
            << 0700 << QStringList{QStringLiteral("Anna"), QStringLiteral("bob")}
            << QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("classe")} << QStringList();
        // Mode 0600 allows reading the names but not entering the folder, so reading the status of
        // each entry fails. Every entry is passed over and no box is shown.
        QTest::newRow("folder that may only be listed, 0600") << 0600 << QStringList() << QStringList() << QStringList();
        // Mode 0300 forbids reading the folder at all, so opening it fails and exactly one box
        // gives the permission reason.
        QTest::newRow("folder that may not be listed, 0300")
            << 0300 << QStringList() << QStringList()
            << QStringList{QStringLiteral("Impossible de lire le dossier des joueurs « ./Eleves/TRLN1/ » : l'accès est "
                                          "refusé (droits insuffisants).")};
    }

    void entryWhoseStatusCannotBeRead()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, players);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, boxes);
        const OtherUser user;
        if (!user.unavailable.isNull())
            QSKIP(qPrintable(QStringLiteral("mode bits cannot be tried here: ") + user.unavailable));
        TemporaryWorkDir dir;
        const QString folder = dir.playerFolder();
        QVERIFY(QDir().mkpath(folder + QStringLiteral("classe")));
        writeBytes(folder + QStringLiteral("Anna"), "Ton niveau :\n1\nTes résultats :\n");
        writeBytes(folder + QStringLiteral("bob"), "Ton niveau :\n1\nTes résultats :\n");
        // The other user runs its own copy of the probe from the working directory, which it may enter.
        const QString probe = dir.path() + QStringLiteral("/listprobe");
        QVERIFY(QFile::copy(qEnvironmentVariable("TIRELUNE_LISTPROBE"), probe));
        // The work folder becomes 0705, so that other users may enter it and reach both the probe
        // and Eleves.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        // After chown, the folders and player files belong to the other user, so their owner bits
        // are the ones it meets; the work folder and the probe stay with the user running the
        // tests.
        QVERIFY(user.own({dir.path() + QStringLiteral("/Eleves"), folder, folder + QStringLiteral("classe"),
                          folder + QStringLiteral("Anna"), folder + QStringLiteral("bob")}));
        // Only the owner bits of the row's mode are kept, and group and others get none; for
        // example, 0600 gives ReadOwner | WriteOwner.
        QVERIFY(QFile::setPermissions(folder, (mode & 0400 ? QFile::ReadOwner : QFile::Permissions()) |
                                                  (mode & 0200 ? QFile::WriteOwner : QFile::Permissions()) |
                                                  (mode & 0100 ? QFile::ExeOwner : QFile::Permissions())));
        // holds runs the shell utility test as the other user on the player folder; exit status 0
        // gives a value, meaning the permission is granted.
        const auto holds = [&user, &dir](const char *test) {
            return user.run(dir.path(), QStringLiteral("test"), {QString::fromLatin1(test), QStringLiteral("Eleves/TRLN1")})
                .has_value();
        };
        // The test skips when what test reports for reading or entering the folder disagrees with
        // the mode bits that were set.
        if (holds("-r") != bool(mode & 0400) || holds("-x") != bool(mode & 0100))
            QSKIP("the player folder's mode bits do not hold for the other user here");

        const std::optional<QString> output = user.run(dir.path(), probe, {});
        // Given back, so that the folder can be removed whoever runs the tests.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(output, "the probe did not run as the other user");
        // The probe prints one entry per line: lines starting with "!! " are error-box texts, and
        // the rest are players, then a "--" line, then hidden-list entries, for example "Anna",
        // "bob", "--", ".", "..", "classe".
        QStringList lines = output->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString boxMark = QStringLiteral("!! ");
        QStringList shownBoxes;
        for (const QString &line : lines.filter(QRegularExpression(QStringLiteral("^!! "))))
            shownBoxes.append(line.mid(boxMark.size()));
        lines.removeIf([&boxMark](const QString &line) { return line.startsWith(boxMark); });
        const qsizetype separator = lines.indexOf(QStringLiteral("--"));
        QVERIFY(separator >= 0);
        // Players are compared in the order shown; the folders are sorted, because the hidden list
        // has no fixed order.
        QCOMPARE(lines.mid(0, separator), players);
        QCOMPARE(sorted(lines.mid(separator + 1)), folders);
        QCOMPARE(shownBoxes, boxes);
    }

    // Listing again empties the player list first but only adds to the hidden list.
    void listingAgain()
    {
        TemporaryWorkDir dir;
        fillPlayerFolder(dir);
        const auto window = createWindow();
        // bruno is written after the window was built, so the list still holds 6 players until it
        // is read again.
        writeBytes(dir.playerFolder() + QStringLiteral("bruno"), "Ton niveau :\n1\nTes résultats :\n");
        QCOMPARE(window->ComboBox1->count(), 6);
        window->Toutdebut();
        QCOMPARE(itemTexts(window->ComboBox1), (QStringList{QStringLiteral(".cachee"), QStringLiteral("Anna"),
                                                        QStringLiteral("bob"), QStringLiteral("bruno"),
                                                        QStringLiteral("Claire"), QStringLiteral("Dora"),
                                                        QStringLiteral("Émile")}));
        QCOMPARE(window->ComboBox1->currentIndex(), -1);
        QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Qui joue ?"));
        // The hidden list is not emptied, so each of ".", "..", "classe" and "lien-classe" appears
        // twice: 4 × 2 = 8 items.
        QCOMPARE(itemTexts(window->ListBox2).count(QStringLiteral("..")), 2);
        QCOMPARE(itemTexts(window->ListBox2).count(QStringLiteral("classe")), 2);
        QCOMPARE(window->ListBox2->count(), 8);
    }
};

QTEST_MAIN(PlayerListTest)
#include "tst_playerlist.moc"
