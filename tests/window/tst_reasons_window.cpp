// The error box under LANG=C, whose system texts are English: the reason it gives is the program's own French.

#include "testsupport.h"
#include "unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <cstring>

namespace {

// Runs under LANG=C, where the C library's error texts are English, and checks that the error box
// gives the program's own French reason for each errno and never the system's text. Fault chooses
// how the work folder is spoiled: TRLN1 made a link to itself (ELOOP), a file in its place
// (ENOTDIR), or the player folder removed after a clean start, before "Nina" is registered
// (ENOENT). main sets the locale variables before QApplication exists, so Qt and the C library
// both start in the C locale.
enum class Fault { FolderIsALinkLoop, FolderIsAFile, FolderRemovedBeforeRegistration };

} // namespace

Q_DECLARE_METATYPE(Fault)

class ReasonsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void reasonInFrench_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("start-up, the player folder a link loop")
            << Fault::FolderIsALinkLoop << ELOOP
            << QStringLiteral("Impossible de lire le dossier des joueurs « ./Eleves/TRLN1/ » : trop de liens "
                              "symboliques (une boucle de liens ?).");
        QTest::newRow("start-up, the player folder a file")
            << Fault::FolderIsAFile << ENOTDIR
            << QStringLiteral("Impossible de lire le dossier des joueurs « ./Eleves/TRLN1/ » : un élément du chemin "
                              "n'est pas un dossier.");
        QTest::newRow("registration, the player folder removed")
            << Fault::FolderRemovedBeforeRegistration << ENOENT
            << QStringLiteral("Impossible de créer le fichier du joueur « ./Eleves/TRLN1/Nina » : ce fichier ou ce "
                              "dossier n'existe pas.");
    }

    void reasonInFrench()
    {
        QFETCH(Fault, fault);
        QFETCH(int, errorCode);
        QFETCH(QString, text);
        // This guard fails if LANG was not set to C before the test ran.
        QCOMPARE(qgetenv("LANG"), QByteArray("C"));
        TemporaryWorkDir dir;
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/Eleves")));
        if (fault == Fault::FolderIsALinkLoop)
            QVERIFY(QFile::link(QStringLiteral("TRLN1"), dir.path() + QStringLiteral("/Eleves/TRLN1")));
        else if (fault == Fault::FolderIsAFile)
            writeBytes(dir.path() + QStringLiteral("/Eleves/TRLN1"), "");
        MessageBoxWatcher watcher;
        const auto window = createShownWindow();
        // In the removal case start-up must show no box, so the single box counted later comes
        // from the click on Button5.
        if (fault == Fault::FolderRemovedBeforeRegistration) {
            QVERIFY(watcher.texts().isEmpty());
            QVERIFY(QDir(dir.playerFolder()).removeRecursively());
            window->Edit2->setText(QStringLiteral("Nina"));
            QTest::mouseClick(window->Button5, Qt::LeftButton);
        }
        QCOMPARE(watcher.texts().size(), 1);
        const QString shown = watcher.texts().value(0);
        // The reason must be followed by a blank line; only the part before it is checked.
        QVERIFY2(shown.startsWith(text + QStringLiteral("\n\n")), qPrintable(shown));
        // In the C locale strerror(errorCode) is the English text, and it must not appear anywhere
        // in the box.
        QVERIFY2(!shown.contains(QString::fromLocal8Bit(std::strerror(errorCode))), qPrintable(shown));
    }
};

// The locale is the C one before Qt starts, as for a program started under LANG=C.
int main(int argc, char *argv[])
{
    qputenv("LANG", "C");
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG for messages, so they are removed
    // to let LANG=C decide.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    QApplication application(argc, argv);
    ReasonsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reasons_window.moc"
