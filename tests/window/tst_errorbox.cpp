// An error that leaves a handler reached through the window is shown in the error box: OK goes on with
// the program, Cancel ends it.

#include "apperror.h"
#include "messages.h"
#include "testsupport.h"
#include "unit1.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The advice every error box adds after the message; the tests chop off its length to look at how
// the message itself ends.
const QString advice = QStringLiteral(
    "\n\nCliquez sur OK pour ignorer l'erreur et continuer, ou sur Annuler pour arrêter le programme.");

// A real failure that a pupil's click or typing meets.
enum class Failure { RegisterWithoutFolder, ChooseDamagedFile };

// Sets up the working directory so that the chosen failure happens on the pupil's next action,
// after the window has started normally.
void prepare(const TemporaryWorkDir &dir, Failure failure)
{
    // The player folder made at start is replaced by a file: a folder that cannot be listed at start says so.
    if (failure == Failure::RegisterWithoutFolder) {
        QVERIFY(QDir(dir.playerFolder()).removeRecursively());
        // An empty file now sits where the player folder was, so creating a player file inside it
        // fails.
        writeBytes(dir.path() + QStringLiteral("/Eleves/TRLN1"), "");
    } else {
        // The player folder is made whatever is already there, and a file for Zed is put in it
        // whose level line is the word "deux" rather than a number.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Eleves/TRLN1")));
        writeBytes(dir.playerFolder() + QStringLiteral("Zed"), "Ton niveau :\ndeux\nTes résultats :\n");
    }
}

// Does what a pupil would do to trigger the prepared failure, through real mouse and key events so
// that the window's own handlers run.
void provoke(TestForm1 &window, Failure failure)
{
    if (failure == Failure::RegisterWithoutFolder) {
        // Double-clicking Edit2 empties it (see the check after the second double-click in
        // okGoesOn), so the typed name is exactly Nina.
        QTest::mouseDClick(window.Edit2, Qt::LeftButton);
        QTest::keyClicks(window.Edit2, QStringLiteral("Nina"));
        QTest::mouseClick(window.Button5, Qt::LeftButton);
    } else {
        // Cleared first so the typed text is exactly "Zed" rather than being added to the current
        // entry.
        window.ComboBox1->lineEdit()->clear();
        QTest::keyClicks(window.ComboBox1->lineEdit(), QStringLiteral("Zed"));
    }
}

// A shown window, in a working directory prepared for a failure, whose Cancel only counts.
struct FailingWindow
{
    // The abortProgram lambda captures this, so a copy or a move would leave the window counting
    // into a different object.
    Q_DISABLE_COPY_MOVE(FailingWindow)

public:
    // Declared before the window, so it is built first and destroyed after it.
    TemporaryWorkDir dir;
    std::unique_ptr<TestForm1> window;
    // How many times Cancel called abortProgram; the test checks it instead of letting the process
    // end.
    int aborted = 0;

    // The window is created and shown before prepare runs, so its start sees an intact directory
    // and only the later action meets the failure.
    explicit FailingWindow(Failure failure)
    {
        window = createShownWindow();
        prepare(dir, failure);
        window->abortProgram = [this] { ++aborted; };
    }
};

} // namespace

// Needed so that Failure can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Failure)

class ErrorBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows show the full-stop rule. One full stop is added unless the message already ends
    // with one. Trailing blanks are kept, so "Disque plein " becomes "Disque plein ." followed by
    // the advice.
    void boxText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("a full stop is added") << QStringLiteral("Impossible d'ouvrir « ./Eleves/TRLN1/Léa »")
                                              << QStringLiteral("Impossible d'ouvrir « ./Eleves/TRLN1/Léa ».") + advice;
        QTest::newRow("a full stop is not doubled") << QStringLiteral("Le fichier est abîmé.")
                                                    << QStringLiteral("Le fichier est abîmé.") + advice;
        QTest::newRow("a message ended by blanks gets one")
            << QStringLiteral("Disque plein ") << QStringLiteral("Disque plein .") + advice;
    }

    void boxText()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(errorBoxText(message), text);
    }

    // start is only a fragment the box text must contain; for the damaged file only the file's
    // path is required.
    void okGoesOn_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("start");
        QTest::newRow("registering while the player folder is a file")
            << Failure::RegisterWithoutFolder
            << QStringLiteral("Impossible de créer le fichier du joueur « ./Eleves/TRLN1/Nina »");
        QTest::newRow("choosing a pupil whose level is no number")
            << Failure::ChooseDamagedFile << QStringLiteral("./Eleves/TRLN1/Zed");
    }

    void okGoesOn()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, start);
        FailingWindow failing(failure);
        TestForm1 *window = failing.window.get();
        MessageBoxWatcher watcher;
        provoke(*window, failure);
        // Exactly one box opened, and it is the error box, not an ordinary message box.
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        // value(0) gives an empty string if no text was caught, so the checks below fail and print
        // the text instead of crashing.
        const QString text = watcher.texts().value(0);
        QVERIFY2(text.contains(start), qPrintable(text));
        QVERIFY2(text.endsWith(advice), qPrintable(text));
        // With the advice chopped off, the message must end in exactly one full stop: this line
        // and the next reject both a missing and a doubled one.
        QVERIFY2(text.chopped(advice.size()).endsWith(QLatin1Char('.')), qPrintable(text));
        QVERIFY2(!text.chopped(advice.size()).endsWith(QStringLiteral("..")), qPrintable(text));
        // Answering OK never reaches abortProgram.
        QCOMPARE(failing.aborted, 0);
        // The handler stopped at the error: nobody was loaded.
        QCOMPARE(window->state.playerName, QStringLiteral("null"));
        QVERIFY(!window->BitBtn1->isEnabled());
        // The window still takes clicks and shows its messages.
        QVERIFY(window->isVisible());
        // A fresh double-click still empties Edit2, which shows the window's handlers run normally
        // after the error.
        QTest::mouseDClick(window->Edit2, Qt::LeftButton);
        QCOMPARE(window->Edit2->text(), QString());
        // MenuItem2 opens an ordinary message box, and it is listed after the error box.
        window->MenuItem2->trigger();
        QCOMPARE(watcher.objectNames(), (QStringList{QStringLiteral("errorBox"), QStringLiteral("messageBox")}));
    }

    void cancelEndsTheProgram_data() { okGoesOn_data(); }

    void cancelEndsTheProgram()
    {
        QFETCH(Failure, failure);
        FailingWindow failing(failure);
        // This watcher answers the box with Cancel.
        MessageBoxWatcher watcher(QMessageBox::Cancel);
        QStringList buttons;
        watcher.onOpen = [&buttons] {
            // Runs while the box is the active modal widget, so its buttons can be read before
            // Cancel closes it.
            const auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            for (const QAbstractButton *button : box->buttons())
                buttons.append(button->text());
        };
        provoke(*failing.window, failure);
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        QCOMPARE(failing.aborted, 1);
        // Sorted so the check does not depend on the order in which buttons() lists them; the
        // labels are expected in French.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("Annuler"), QStringLiteral("OK")}));
    }

    // However long the damaged level line, the box quotes its first 40 characters and fits on the screen; that
    // only the line's start is decoded, the player file's own test shows without a clock.
    void longLevelLine_data()
    {
        QTest::addColumn<QByteArray>("levelLine");
        QTest::addColumn<QString>("quote");
        const QString ellipsis(QChar(0x2026));
        // 100 << 10 is 102400 bytes and 10 << 20 is 10485760 bytes. Each quote is the first 40
        // characters followed by a single ellipsis character.
        QTest::newRow("100 KB of letters") << QByteArray(100 << 10, 'x') << QString(40, QLatin1Char('x')) + ellipsis;
        QTest::newRow("10 MB of letters") << QByteArray(10 << 20, 'x') << QString(40, QLatin1Char('x')) + ellipsis;
        QTest::newRow("10 MB of digits") << QByteArray(10 << 20, '7') << QString(40, QLatin1Char('7')) + ellipsis;
        // 5 << 20 characters of é take two UTF-8 bytes each, so this is also 10 MB. The file ends
        // without a newline after them.
        QTest::newRow("10 MB of accented letters, no line end after")
            << QString(5 << 20, QChar(0xe9)).toUtf8() << QString(40, QChar(0xe9)) + ellipsis;
        // "deux " repeated 2 << 20 times is 10485760 bytes. Its first 40 characters are eight
        // words and keep the last trailing blank, so the box shows two spaces before the closing
        // guillemet.
        QTest::newRow("10 MB of words") << QByteArray("deux ").repeated(2 << 20)
                                        << QStringLiteral("deux ").repeated(8) + ellipsis;
    }

    void longLevelLine()
    {
        QFETCH(QByteArray, levelLine);
        QFETCH(QString, quote);
        TemporaryWorkDir dir;
        // The player file is written before the window exists. It has a level line only, with no
        // results heading.
        QVERIFY(QDir().mkpath(dir.playerFolder()));
        writeBytes(dir.playerFolder() + QStringLiteral("Zed"), "Ton niveau :\n" + levelLine);
        const auto window = createShownWindow();
        MessageBoxWatcher watcher;
        QSize boxSize;
        bool buttonsInside = false;
        // Measured while the box is open: the frame size, and whether every button's geometry lies
        // inside the box's rectangle.
        watcher.onOpen = [&] {
            const auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            boxSize = box->frameGeometry().size();
            buttonsInside = true;
            for (const QAbstractButton *button : box->buttons())
                buttonsInside = buttonsInside && box->rect().contains(button->geometry());
        };
        // The whole name is set in one call instead of being typed a letter at a time.
        window->ComboBox1->setEditText(QStringLiteral("Zed"));
        QCOMPARE(watcher.objectNames(), QStringList{QStringLiteral("errorBox")});
        QCOMPARE(watcher.texts().value(0), QStringLiteral("« ") + quote +
                                               QStringLiteral(" » n'est pas un niveau valable dans le fichier "
                                                              "« ./Eleves/TRLN1/Zed ».") + advice);
        // The box must fit on a 1280 × 1024 screen; on failure its actual size is printed.
        QVERIFY2(boxSize.width() <= 1280 && boxSize.height() <= 1024,
                 qPrintable(QStringLiteral("%1 x %2").arg(boxSize.width()).arg(boxSize.height())));
        QVERIFY(buttonsInside);
    }

    // A line break in the message shows as one.
    void boxShowsLineBreaks()
    {
        TemporaryWorkDir dir;
        const auto window = createWindow();
        MessageBoxWatcher watcher;
        QVERIFY(showErrorBox(window.get(), QStringLiteral("Première ligne\rseconde ligne")));
        // The \r in the message comes out as \n in the box, and the full stop and the advice
        // follow as for any message.
        QCOMPARE(watcher.texts(), QStringList{QStringLiteral("Première ligne\nseconde ligne.") + advice});
    }

    // Called straight from a test, a handler lets the error through instead of showing the box.
    void directCallLetsTheErrorThrough()
    {
        FailingWindow failing(Failure::RegisterWithoutFolder);
        // The name is set directly because the handler is called directly, without events.
        failing.window->Edit2->setText(QStringLiteral("Nina"));
        MessageBoxWatcher watcher;
        // With no event loop dispatching the click, the AppError reaches the test: no box is shown
        // and Cancel's counter stays at zero.
        QVERIFY_THROWS_EXCEPTION(AppError, failing.window->Button5Click());
        QVERIFY(watcher.texts().isEmpty());
        QCOMPARE(failing.aborted, 0);
    }
};

// Creates the QApplication that the widgets and the message boxes need.
QTEST_MAIN(ErrorBoxTest)
#include "tst_errorbox.moc"
