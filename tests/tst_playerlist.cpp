// The player folder made at start and the player list read from it.

#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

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
