// The player folder made at start and the player list read from it.

#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// A player folder holding every kind of entry that the list treats in its own way.
void fillPlayerFolder(const TemporaryWorkDir &dir)
{
    const QString folder = dir.playerFolder();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("classe")));
    for (const char *name : {"bob", "Anna", "Émile", "Claire", ".cachee"})
        writeBytes(folder + QString::fromUtf8(name), "Ton niveau :\n1\nTes résultats :\n");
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

    OtherUser()
    {
        if (::geteuid() != 0)
            return;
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
            return !m_uid || ::chown(QFile::encodeName(path).constData(), *m_uid, *m_gid) == 0;
        });
    }

    // The program's output, run in the folder; nothing when it could not run or failed.
    std::optional<QString> run(const QString &folder, const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("HOME"), folder);
        process.setProcessEnvironment(environment);
        if (m_uid)
            process.start(m_setpriv, QStringList{QStringLiteral("--reuid=%1").arg(*m_uid),
                                                 QStringLiteral("--regid=%1").arg(*m_gid),
                                                 QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                                         arguments);
        else
            process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private:
    QString m_setpriv;
    std::optional<uid_t> m_uid;
    std::optional<gid_t> m_gid;
};

} // namespace

class PlayerListTest : public QObject
{
    Q_OBJECT

private slots:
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
        QCOMPARE(window->ComboBox1->currentIndex(), -1);
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QCOMPARE(window->ListBox1->count(), 0);
        QVERIFY(!window->BitBtn1->isEnabled());
        QVERIFY(watcher.texts().isEmpty());
    }

    void firstStartCreatesThePlayerFolder()
    {
        TemporaryWorkDir dir;
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        const auto window = createWindow();
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/Eleves")).isDir());
        QVERIFY(QFileInfo(dir.playerFolder()).isDir());
        QVERIFY(QDir(dir.playerFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QCOMPARE(window->ComboBox1->count(), 0);
        QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Qui joue ?"));
        QCOMPARE(sorted(itemTexts(window->ListBox2)), (QStringList{QStringLiteral("."), QStringLiteral("..")}));
    }

    // A file standing where a folder belongs leaves the list empty, says nothing, and start-up completes.
    void folderThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("player folder is a file") << QStringLiteral("Eleves/TRLN1");
        QTest::newRow("its parent is a file") << QStringLiteral("Eleves");
    }

    void folderThatCannotBeMade()
    {
        QFETCH(QString, file);
        TemporaryWorkDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(file).path()));
        writeBytes(dir.path() + QLatin1Char('/') + file, "Anna\nbob\n");
        MessageBoxWatcher watcher;
        const auto window = createShownWindow();
        QCoreApplication::processEvents();
        QVERIFY(watcher.texts().isEmpty());
        QCOMPARE(window->ComboBox1->count(), 0);
        QCOMPARE(window->ListBox2->count(), 0);
        QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Qui joue ?"));
        QVERIFY(QFileInfo(dir.path() + QLatin1Char('/') + file).isFile());
        // The steps after the listing ran.
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QCOMPARE(window->state.normalTop, 93);
        QVERIFY(window->Label5->caption().startsWith(QStringLiteral("Nombre de niveaux disponibles : 20 ")));
    }

    // An entry whose status cannot be read is passed over: the entries of a player folder that may be listed but
    // not entered (mode 0600) cannot be loaded, and none is listed.
    void entryWhoseStatusCannotBeRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("players");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("folder that may be entered, 0700")
            << 0700 << QStringList{QStringLiteral("Anna"), QStringLiteral("bob")}
            << QStringList{QStringLiteral("."), QStringLiteral(".."), QStringLiteral("classe")};
        QTest::newRow("folder that may only be listed, 0600") << 0600 << QStringList() << QStringList();
    }

    void entryWhoseStatusCannotBeRead()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, players);
        QFETCH(QStringList, folders);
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
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        QVERIFY(user.own({dir.path() + QStringLiteral("/Eleves"), folder, folder + QStringLiteral("classe"),
                          folder + QStringLiteral("Anna"), folder + QStringLiteral("bob")}));
        QVERIFY(QFile::setPermissions(folder, QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner) |
                                                  (mode & 0100 ? QFile::ExeOwner : QFile::Permissions())));
        const QString folderArgument = QStringLiteral("Eleves/TRLN1");
        const bool readableOnly = user.run(dir.path(), QStringLiteral("test"),
                                           {QStringLiteral("-r"), folderArgument, QStringLiteral("-a"),
                                            QStringLiteral("!"), QStringLiteral("-x"), folderArgument})
                                      .has_value();
        if (readableOnly != (mode == 0600))
            QSKIP("the player folder's mode bits do not hold for the other user here");

        const std::optional<QString> output = user.run(dir.path(), probe, {});
        // Given back, so that the folder can be removed whoever runs the tests.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(output, "the probe did not run as the other user");
        const QStringList lines = output->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const qsizetype separator = lines.indexOf(QStringLiteral("--"));
        QVERIFY(separator >= 0);
        QCOMPARE(lines.mid(0, separator), players);
        QCOMPARE(sorted(lines.mid(separator + 1)), folders);
    }

    // Listing again empties the player list first but only adds to the hidden list.
    void listingAgain()
    {
        TemporaryWorkDir dir;
        fillPlayerFolder(dir);
        const auto window = createWindow();
        writeBytes(dir.playerFolder() + QStringLiteral("bruno"), "Ton niveau :\n1\nTes résultats :\n");
        QCOMPARE(window->ComboBox1->count(), 6);
        window->Toutdebut();
        QCOMPARE(itemTexts(window->ComboBox1), (QStringList{QStringLiteral(".cachee"), QStringLiteral("Anna"),
                                                        QStringLiteral("bob"), QStringLiteral("bruno"),
                                                        QStringLiteral("Claire"), QStringLiteral("Dora"),
                                                        QStringLiteral("Émile")}));
        QCOMPARE(window->ComboBox1->currentIndex(), -1);
        QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Qui joue ?"));
        QCOMPARE(itemTexts(window->ListBox2).count(QStringLiteral("..")), 2);
        QCOMPARE(itemTexts(window->ListBox2).count(QStringLiteral("classe")), 2);
        QCOMPARE(window->ListBox2->count(), 8);
    }
};

QTEST_MAIN(PlayerListTest)
#include "tst_playerlist.moc"
