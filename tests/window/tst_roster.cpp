// The selection screen: registering a pupil, choosing one in the player list and "Jouer".

#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/mount.h>

namespace {

const QString hint = QStringLiteral("Inscrire nouveau joueur ici.");
const QString prompt = QStringLiteral("Qui joue ?");
// These are the exact 32 bytes written for a new pupil; newPlayerHistory holds the same lines as
// ListBox1 shows them.
const QByteArray newPlayerFile = "Ton niveau :\n1\nTes r\xc3\xa9sultats :\n";
const QStringList newPlayerHistory{QStringLiteral("Ton niveau :"), QStringLiteral("1"),
                                   QStringLiteral("Tes résultats :")};
// A pupil at level 4 with two games saved.
const QByteArray playedFile = "Ton niveau :\n4\nTes r\xc3\xa9sultats :\n1-2-24 -> Niveau 3 : 12 points.\n"
                              "2-2-24 -> Niveau 4 : 3 points.\n";

// 241 bytes of UTF-8: one byte more than a name may hold.
QString tooLongName()
{
    // Each é takes two bytes in UTF-8: 120 × 2 = 240, and the 'a' makes 241.
    return QString(120, QChar(0x00E9)) + QLatin1Char('a');
}

QString nameWithNul()
{
    // A NUL in the middle cannot be part of a file name, so this text must never reach the file
    // system as a name.
    return QStringLiteral("An") + QChar(0) + QStringLiteral("na");
}

// Every entry below the folder, files and folders, as paths relative to it.
QStringList folderEntries(const QString &folder)
{
    QStringList entries;
    // Hidden and system entries are included and subfolders are walked, so any stray entry left by
    // a refused registration would show up.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(QDir(folder).relativeFilePath(it.next()));
    entries.sort();
    return entries;
}

// The player folder as the test wants it before the program starts: these files and folders in it.
void preparePlayerFolder(const TemporaryWorkDir &dir, const QStringList &files, const QStringList &folders = {})
{
    // Every prepared file gets playedFile, so a loaded prepared player is at level 4 with 5
    // history lines: the three header lines and two games.
    QDir().mkpath(dir.playerFolder());
    for (const QString &folder : folders)
        QDir().mkpath(dir.playerFolder() + folder);
    for (const QString &file : files)
        writeBytes(dir.playerFolder() + file, playedFile);
}

// Replaces the player list's text with the name, typed key by key over the selected old text.
void typeInPlayerList(TestForm1 &window, const QString &name)
{
    QLineEdit *field = window.ComboBox1->lineEdit();
    // Ctrl+A selects the old text so the first key replaces it. Each key sends its own
    // editTextChanged, so "Anna" passes through "A", "An" and "Ann".
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, name);
}

// A refused registration of the untouched hint: it leaves "Qui joue ?" as the panel's caption.
void refuseARegistration(TestForm1 &window)
{
    window.Edit2->setText(hint);
    // Tests call this after a load: a load empties the caption and a rejected text leaves it, so
    // the caption shows whether a later change counted as a load.
    QTest::mouseClick(window.Button5, Qt::LeftButton);
}

// The player folder made read-only for the life of the object, by a read-only bind mount over itself.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder) : m_path(QFile::encodeName(QDir::cleanPath(folder)))
    {
        // The folder is bind-mounted onto itself and that bind is then remounted read-only. Both
        // steps need the right to mount; if either fails, isReadOnly() is false.
        m_mounted = ::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0;
        m_readOnly = m_mounted && ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                          nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        // If a plain unmount fails, a lazy detach removes the mount once it is no longer busy.
        if (m_mounted && ::umount2(m_path.constData(), 0) != 0)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;
    bool isReadOnly() const { return m_readOnly; }

private:
    QByteArray m_path;
    bool m_mounted = false;
    bool m_readOnly = false;
};

enum class AfterLoad { ListNamesAFolder, FileRemoved, FolderInItsPlace };

} // namespace

Q_DECLARE_METATYPE(AfterLoad)

class RosterTest : public QObject
{
    Q_OBJECT
private slots:
    void registration_data();
    void registration();
    void registeredNameTakesItsSortedPlace();
    void doubleClickEmptiesTheField_data();
    void doubleClickEmptiesTheField();
    void typedNameLoadsOnceComplete();
    void textNamingNoFileLeavesJouerDoingNothing();
    void emptyingTheListKeepsThePlayer_data();
    void emptyingTheListKeepsThePlayer();
    void textsThatAreNoPlainNameLoadNothing_data();
    void textsThatAreNoPlainNameLoadNothing();
    void jouerNeedsThePlayersFile_data();
    void jouerNeedsThePlayersFile();
    void jouerAfterAReloadOfNoPlainName();
    void registrationIntoAReadOnlyFolder();
};

void RosterTest::registration_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("accepted");

    const QStringList none;
    const QStringList anna{QStringLiteral("Anna")};
    // Refused cases: empty, one blank, the exact hint, a slash, dot-only names, an existing file
    // or folder, more than 240 bytes, and a NUL. Neighbours that differ only slightly must be
    // accepted.
    QTest::newRow("refused: empty") << QString() << none << none << false;
    QTest::newRow("refused: one blank") << QStringLiteral(" ") << none << none << false;
    QTest::newRow("refused: the hint") << hint << none << none << false;
    QTest::newRow("refused: a slash into a folder") << QStringLiteral("a/b") << none << QStringList{"a"} << false;
    QTest::newRow("refused: one full stop") << QStringLiteral(".") << none << none << false;
    QTest::newRow("refused: two full stops") << QStringLiteral("..") << none << none << false;
    QTest::newRow("refused: three full stops") << QStringLiteral("...") << none << none << false;
    QTest::newRow("refused: already registered") << QStringLiteral("Anna") << anna << none << false;
    QTest::newRow("refused: a folder's name") << QStringLiteral("Photos") << none << QStringList{"Photos"} << false;
    QTest::newRow("refused: 241 bytes") << tooLongName() << none << none << false;
    QTest::newRow("refused: a NUL inside") << nameWithNul() << none << none << false;
    QTest::newRow("accepted: two blanks") << QStringLiteral("  ") << none << none << true;
    QTest::newRow("accepted: the hint in capitals") << hint.toUpper() << none << none << true;
    QTest::newRow("accepted: the hint without its full stop") << hint.chopped(1) << none << none << true;
    QTest::newRow("accepted: a blank before Anna") << QStringLiteral(" Anna") << anna << none << true;
    // Comparison with existing names is case-sensitive, so "anna" may sit beside "Anna".
    QTest::newRow("accepted: anna beside Anna") << QStringLiteral("anna") << anna << none << true;
    QTest::newRow("accepted: 240 bytes") << QString(120, QChar(0x00E9)) << none << none << true;
}

void RosterTest::registration()
{
    QFETCH(QString, name);
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(bool, accepted);

    TemporaryWorkDir dir;
    preparePlayerFolder(dir, files, folders);
    auto window = createWindow();
    const QStringList entriesBefore = folderEntries(dir.playerFolder());
    const QStringList itemsBefore = itemTexts(window->ComboBox1);
    window->Edit2->setText(name);
    // The watcher is made after the window, so only boxes caused by the click count; neither a
    // refusal nor an acceptance may show one.
    MessageBoxWatcher watcher;

    QTest::mouseClick(window->Button5, Qt::LeftButton);

    QCOMPARE(watcher.texts(), QStringList());
    QCOMPARE(window->Edit2->text(), name);
    if (!accepted) {
        QCOMPARE(window->Entree->caption(), prompt);
        QCOMPARE(folderEntries(dir.playerFolder()), entriesBefore);
        QCOMPARE(itemTexts(window->ComboBox1), itemsBefore);
        QCOMPARE(window->ComboBox1->currentText(), prompt);
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QCOMPARE(window->ListBox1->count(), 0);
        QVERIFY(!window->BitBtn1->isEnabled());
        return;
    }
    // An accepted name adds exactly one entry to the folder, named exactly as typed, blanks
    // included.
    QStringList entriesAfter = entriesBefore + QStringList{name};
    entriesAfter.sort();
    QCOMPARE(folderEntries(dir.playerFolder()), entriesAfter);
    QCOMPARE(fileBytes(dir.playerFolder() + name), newPlayerFile);
    QCOMPARE(newPlayerFile.size(), 32);
    // An accepted registration empties the caption and selects and loads the new pupil: level 1
    // and the three history lines.
    QCOMPARE(window->Entree->caption(), QString());
    QCOMPARE(window->ComboBox1->count(), itemsBefore.size() + 1);
    QVERIFY(itemTexts(window->ComboBox1).contains(name));
    QCOMPARE(window->ComboBox1->currentText(), name);
    QCOMPARE(window->state.playerName, name);
    QCOMPARE(window->state.level, 1);
    QCOMPARE(itemTexts(window->ListBox1), newPlayerHistory);
    QVERIFY(window->BitBtn1->isEnabled());
    // For example, the name "anna" gives " Minuvelle. Tu es anna et tu joues au niveau 1."
    QCOMPARE(window->windowTitle(), QStringLiteral(" Minuvelle. Tu es ") + name +
                                        QStringLiteral(" et tu joues au niveau 1."));
}

void RosterTest::registeredNameTakesItsSortedPlace()
{
    TemporaryWorkDir dir;
    preparePlayerFolder(dir, {QStringLiteral("Carl"), QStringLiteral("Émile"), QStringLiteral("bob")},
                        {QStringLiteral("Photos")});
    const auto window = createShownWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The double click empties Edit2, so the keys that follow type "Dora" into an empty field; the
    // window must be active for real clicks and keys to arrive.
    QTest::mouseDClick(window->Edit2, Qt::LeftButton);
    QTest::keyClicks(window->Edit2, QStringLiteral("Dora"));

    QTest::mouseClick(window->Button5, Qt::LeftButton);

    const QStringList sortedItems{QStringLiteral("bob"), QStringLiteral("Carl"), QStringLiteral("Dora"),
                                  QStringLiteral("Émile")};
    // Dora takes her place between Carl and Émile, in an order that ignores case, with bob first.
    QCOMPARE(itemTexts(window->ComboBox1), sortedItems);
    QStringList hidden = itemTexts(window->ListBox2);
    hidden.sort();
    // Registering reads the folder again without emptying the hidden list, so ".", ".." and
    // "Photos" each appear twice, from start-up and from the registration: 6 items.
    const QStringList listedTwice{QStringLiteral("."), QStringLiteral("."), QStringLiteral(".."),
                                  QStringLiteral(".."), QStringLiteral("Photos"), QStringLiteral("Photos")};
    QCOMPARE(hidden, listedTwice);
    QCOMPARE(window->Edit2->text(), QStringLiteral("Dora"));
    QCOMPARE(window->state.playerName, QStringLiteral("Dora"));

    // The name still stands in the field, and is now taken.
    QTest::mouseClick(window->Button5, Qt::LeftButton);

    // The second click is refused because Dora now exists: the caption is the prompt again, the
    // file is unchanged, no item is added, and Dora stays loaded.
    QCOMPARE(window->Entree->caption(), prompt);
    QCOMPARE(fileBytes(dir.playerFolder() + QStringLiteral("Dora")), newPlayerFile);
    QCOMPARE(itemTexts(window->ComboBox1), sortedItems);
    QCOMPARE(window->ListBox2->count(), listedTwice.size());
    QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Dora"));
    QCOMPARE(window->state.playerName, QStringLiteral("Dora"));
    QCOMPARE(itemTexts(window->ListBox1), newPlayerHistory);
    QVERIFY(window->BitBtn1->isEnabled());
}

void RosterTest::doubleClickEmptiesTheField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withPresses");

    QTest::newRow("the hint") << hint << true;
    QTest::newRow("a name") << QStringLiteral("Anna") << true;
    QTest::newRow("two blanks") << QStringLiteral("  ") << true;
    QTest::newRow("already empty") << QString() << true;
    // Without the presses that come before it, the focus can come from the double click alone.
    QTest::newRow("the double-click event alone") << hint << false;
}

void RosterTest::doubleClickEmptiesTheField()
{
    QFETCH(QString, text);
    QFETCH(bool, withPresses);

    TemporaryWorkDir dir;
    const auto window = createShownWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->Edit2->setText(text);
    // Focus is moved away first, so Edit2 having focus afterwards proves that the double click
    // gave it.
    window->ComboBox1->setFocus();

    if (withPresses) {
        QTest::mouseDClick(window->Edit2, Qt::LeftButton);
    } else {
        // Only a MouseButtonDblClick event is sent, at the centre of Edit2, with no press or
        // release before it.
        const QPointF centre = window->Edit2->rect().center();
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, window->Edit2->mapToGlobal(centre),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window->Edit2, &doubleClick);
    }

    QCOMPARE(window->Edit2->text(), QString());
    QVERIFY(window->Edit2->hasFocus());
}

void RosterTest::typedNameLoadsOnceComplete()
{
    TemporaryWorkDir dir;
    preparePlayerFolder(dir, {QStringLiteral("Anna"), QStringLiteral("Bob")});
    auto window = createWindow();
    // Bob is loaded first (5 history lines), and the refused registration then sets the caption to
    // the prompt.
    typeInPlayerList(*window, QStringLiteral("Bob"));
    QCOMPARE(window->ListBox1->count(), 5);
    refuseARegistration(*window);
    QStringList seen;
    // Connected after the window's own handler, so it sees what each change has done.
    connect(window->ComboBox1, &QComboBox::editTextChanged, window.get(), [&](const QString &text) {
        // Each entry records text|playerName|history count, as seen right after the window's own
        // handler ran.
        seen.append(text + QLatin1Char('|') + window->state.playerName + QLatin1Char('|') +
                    QString::number(window->ListBox1->count()));
    });

    typeInPlayerList(*window, QStringLiteral("Anna"));

    // The partial names become playerName but load nothing, so the count is 0. Only "Anna", whose
    // file exists, fills the history with 5 lines and sets level 4.
    QCOMPARE(seen, (QStringList{"A|A|0", "An|An|0", "Ann|Ann|0", "Anna|Anna|5"}));
    QCOMPARE(window->state.level, 4);
    QVERIFY(window->BitBtn1->isEnabled());
    QCOMPARE(window->Entree->caption(), QString());
    QCOMPARE(window->windowTitle(), QStringLiteral(" Minuvelle. Tu es Anna et tu joues au niveau 4."));
}

void RosterTest::textNamingNoFileLeavesJouerDoingNothing()
{
    TemporaryWorkDir dir;
    preparePlayerFolder(dir, {QStringLiteral("Anna")});
    auto window = createWindow();
    typeInPlayerList(*window, QStringLiteral("Anna"));
    refuseARegistration(*window);

    typeInPlayerList(*window, QStringLiteral("Zora"));

    // Zora has no file: playerName follows the text anyway, the history is empty, the caption is
    // cleared, and Jouer stays enabled.
    QCOMPARE(window->state.playerName, QStringLiteral("Zora"));
    QCOMPARE(window->ListBox1->count(), 0);
    QCOMPARE(window->Entree->caption(), QString());
    QVERIFY(window->BitBtn1->isEnabled());

    // The click does nothing: Entree stays shown, Label2 still reads "Nom", and the level is still
    // Anna's 4.
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    QVERIFY(!window->Entree->isHidden());
    QVERIFY(window->BitBtn1->isEnabled());
    QCOMPARE(window->Label2->caption(), QStringLiteral("Nom"));
    QCOMPARE(window->state.level, 4);
}

void RosterTest::emptyingTheListKeepsThePlayer_data()
{
    QTest::addColumn<bool>("byKeys");

    QTest::newRow("select all and delete") << true;
    QTest::newRow("cleared in one step") << false;
}

void RosterTest::emptyingTheListKeepsThePlayer()
{
    QFETCH(bool, byKeys);

    TemporaryWorkDir dir;
    preparePlayerFolder(dir, {QStringLiteral("Anna")});
    auto window = createWindow();
    typeInPlayerList(*window, QStringLiteral("Anna"));
    const QStringList history = itemTexts(window->ListBox1);

    QLineEdit *field = window->ComboBox1->lineEdit();
    // The text is emptied either key by key or in one change with clear(); in both cases an empty
    // text must not unload Anna.
    if (byKeys) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        field->clear();
    }

    QCOMPARE(window->ComboBox1->currentText(), QString());
    QCOMPARE(window->state.playerName, QStringLiteral("Anna"));
    QCOMPARE(itemTexts(window->ListBox1), history);
    QVERIFY(window->BitBtn1->isEnabled());

    // Jouer still starts Anna's game: Entree is hidden, Commencer is shown, BitBtn1 is disabled,
    // and Timer2 is set to 750.
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    QVERIFY(window->Entree->isHidden());
    QVERIFY(!window->Commencer->isHidden());
    QVERIFY(!window->BitBtn1->isEnabled());
    QCOMPARE(window->Label2->caption(), QStringLiteral("Tu es Anna, et tu joues au niveau 4."));
    QCOMPARE(window->Timer2->interval(), 750);
}

void RosterTest::textsThatAreNoPlainNameLoadNothing_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("a slash to a player file") << QStringLiteral("a/b");
    QTest::newRow("one full stop") << QStringLiteral(".");
    QTest::newRow("two full stops") << QStringLiteral("..");
    QTest::newRow("three full stops") << QStringLiteral("...");
    QTest::newRow("a NUL inside") << nameWithNul();
    QTest::newRow("241 bytes") << tooLongName();
}

// Each text is set in one change, as a paste would.
void RosterTest::textsThatAreNoPlainNameLoadNothing()
{
    QFETCH(QString, text);

    TemporaryWorkDir dir;
    // The folder "a" holds the file "a/b", so the slash case names a real player file; the dot
    // names lead to folders.
    preparePlayerFolder(dir, {QStringLiteral("Anna")}, {QStringLiteral("a")});
    writeBytes(dir.playerFolder() + QStringLiteral("a/b"), newPlayerFile);
    auto window = createWindow();
    typeInPlayerList(*window, QStringLiteral("Anna"));
    refuseARegistration(*window);
    const QStringList history = itemTexts(window->ListBox1);

    // setText changes the whole text in one step, unlike the key-by-key typeInPlayerList.
    window->ComboBox1->lineEdit()->setText(text);

    QCOMPARE(window->ComboBox1->currentText(), text);
    QCOMPARE(window->state.playerName, QStringLiteral("Anna"));
    QCOMPARE(itemTexts(window->ListBox1), history);
    QCOMPARE(window->state.level, 4);
    // The caption is still the prompt, so the rejected text did not count as a load, which would
    // have emptied it.
    QCOMPARE(window->Entree->caption(), prompt);
}

void RosterTest::jouerNeedsThePlayersFile_data()
{
    QTest::addColumn<AfterLoad>("afterLoad");

    QTest::newRow("the list names a folder") << AfterLoad::ListNamesAFolder;
    QTest::newRow("the file removed since the load") << AfterLoad::FileRemoved;
    QTest::newRow("a folder in the file's place") << AfterLoad::FolderInItsPlace;
}

void RosterTest::jouerNeedsThePlayersFile()
{
    QFETCH(AfterLoad, afterLoad);

    TemporaryWorkDir dir;
    preparePlayerFolder(dir, {QStringLiteral("Anna")}, {QStringLiteral("Photos")});
    auto window = createWindow();
    typeInPlayerList(*window, QStringLiteral("Anna"));
    const QString annaPath = dir.playerFolder() + QStringLiteral("Anna");
    // Anna's file becomes unusable after the load in one of three ways: the text names the folder
    // Photos (playerName follows it), the file is removed, or a folder takes its place.
    switch (afterLoad) {
    case AfterLoad::ListNamesAFolder:
        window->ComboBox1->lineEdit()->setText(QStringLiteral("Photos"));
        QCOMPARE(window->state.playerName, QStringLiteral("Photos"));
        break;
    case AfterLoad::FileRemoved:
        QVERIFY(QFile::remove(annaPath));
        break;
    case AfterLoad::FolderInItsPlace:
        QVERIFY(QFile::remove(annaPath));
        QVERIFY(QDir().mkdir(annaPath));
        break;
    }
    // The button stays enabled, so any refusal must come from the click handler itself.
    QVERIFY(window->BitBtn1->isEnabled());

    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);

    QVERIFY(!window->Entree->isHidden());
    QVERIFY(window->BitBtn1->isEnabled());
    QCOMPARE(window->Label2->caption(), QStringLiteral("Nom"));
    // Timer2 keeps 800, not the 750 it gets when a game starts.
    QCOMPARE(window->Timer2->interval(), 800);
}

// A game saved while the list held "a/b" reloads that text as the player's name; "a/b" is a file, yet no player.
void RosterTest::jouerAfterAReloadOfNoPlainName()
{
    TemporaryWorkDir dir;
    preparePlayerFolder(dir, {QStringLiteral("Anna")}, {QStringLiteral("a")});
    writeBytes(dir.playerFolder() + QStringLiteral("a/b"), newPlayerFile);
    auto window = createWindow();
    typeInPlayerList(*window, QStringLiteral("Anna"));
    // The text "a/b" is set after Anna was loaded, then a game is started from the enabled Jouer.
    window->ComboBox1->lineEdit()->setText(QStringLiteral("a/b"));
    QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
    QTest::mouseClick(window->Commencer, Qt::LeftButton);
    MessageBoxWatcher watcher;
    // With score set to 11, Timer2Timer is called directly 100 times, and afterwards playerName is
    // "a/b" with an empty history and Jouer disabled.
    window->state.score = 11;
    for (int tick = 0; tick < 100; ++tick)
        window->Timer2Timer();
    QCOMPARE(window->state.playerName, QStringLiteral("a/b"));
    QCOMPARE(window->ListBox1->count(), 0);
    QVERIFY(!window->BitBtn1->isEnabled());
    QTest::mouseClick(window->BitBtn3, Qt::LeftButton);

    // The button stays disabled; the handler itself must still refuse the name.
    window->BitBtn1Click();

    QVERIFY(!window->Entree->isHidden());
    QVERIFY(window->Commencer->isHidden());
    // The caption still shows Anna's earlier start, and the bytes of a/b are unchanged, so no game
    // was started for that name.
    QCOMPARE(window->Label2->caption(), QStringLiteral("Tu es Anna, et tu joues au niveau 4."));
    QCOMPARE(fileBytes(dir.playerFolder() + QStringLiteral("a/b")), newPlayerFile);
}

void RosterTest::registrationIntoAReadOnlyFolder()
{
    TemporaryWorkDir dir;
    preparePlayerFolder(dir, {QStringLiteral("Anna")});
    auto window = createWindow();
    typeInPlayerList(*window, QStringLiteral("Anna"));
    const QStringList items = itemTexts(window->ComboBox1);
    const QStringList history = itemTexts(window->ListBox1);
    const int hiddenCount = window->ListBox2->count();
    // Zoé is set before the mount, so only the click runs against the read-only folder.
    window->Edit2->setText(QStringLiteral("Zoé"));
    {
        // The mount lives only for this block; its destructor unmounts it before the checks below
        // read the folder.
        const ReadOnlyFolder readOnly(dir.playerFolder());
        if (!readOnly.isReadOnly())
            QSKIP("a read-only mount needs the right to mount, which this run lacks");
        MessageBoxWatcher watcher;

        QTest::mouseClick(window->Button5, Qt::LeftButton);

        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        QVERIFY2(watcher.texts().constFirst().contains(QStringLiteral("Zoé")), qPrintable(watcher.texts().join('|')));
    }
    // After the unmount the folder still holds only Anna. The player list, the hidden-list count
    // and Anna's loaded state are untouched, so the failed registration neither read the folder
    // again nor unloaded her.
    QCOMPARE(folderEntries(dir.playerFolder()), QStringList{QStringLiteral("Anna")});
    QCOMPARE(itemTexts(window->ComboBox1), items);
    QCOMPARE(window->ListBox2->count(), hiddenCount);
    QCOMPARE(window->ComboBox1->currentText(), QStringLiteral("Anna"));
    QCOMPARE(window->state.playerName, QStringLiteral("Anna"));
    QCOMPARE(itemTexts(window->ListBox1), history);
    QCOMPARE(window->state.level, 4);
    QVERIFY(window->BitBtn1->isEnabled());
}

QTEST_MAIN(RosterTest)
#include "tst_roster.moc"
