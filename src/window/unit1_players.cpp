// The player list, the player files and the selection screen.

#include "unit1.h"

#include "apperror.h"
#include "playerfile.h"
#include "texts.h"
#include "widgets.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

using playerfile::playerFolder;

namespace {

// Names in the order of the locale's collation, letter case aside.
void sortPlayerNames(QStringList &names)
{
    const QCollator collator(QLocale::system());
    std::stable_sort(names.begin(), names.end(), [&collator](const QString &left, const QString &right) {
        return collator.compare(left.toUpper(), right.toUpper()) < 0;
    });
}

} // namespace

void TForm1::Toutdebut()
{
    QDir().mkpath(playerFolder);
    playerfile::removeLeftovers(playerFolder);
    // The program's own changes to the list are no choice of the pupil's: they load nobody.
    const QSignalBlocker quiet(ComboBox1);
    ComboBox1->clear();
    ComboBox1->setEditText(listPrompt);
    playerfile::FolderListing listing = playerfile::listFolder(playerFolder);
    ListBox2->addItems(listing.folders);
    sortPlayerNames(listing.players);
    ComboBox1->addItems(listing.players);
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(listPrompt);
    // An empty list must not look like a class without pupils.
    if (!listing.failure.isNull())
        throw AppError(listing.failure);
}

void TForm1::chargeinfos()
{
    ListBox1->clear();
    state.historyLines.clear();
    state.playerName = ComboBox1->currentText();
    const QString path = playerfile::playerPath(playerFolder, state.playerName);
    // A folder or nothing at all is no pupil; a pipe, a socket or a device is listed, and its reading says why
    // it loads nobody.
    if (!playerfile::isPlainFileName(state.playerName) ||
        playerfile::entryKind(path) != playerfile::EntryKind::NotFolder) {
        Entree->setCaption(QString());
        return;
    }
    QList<QByteArray> lines;
    try {
        lines = playerfile::readLines(path);
        state.lineBuffer = lines.value(1);
        state.level = playerfile::parseLevel(state.lineBuffer, path);
    } catch (...) {
        // A file that cannot be read is no loaded player: no save may rewrite it and lose its history.
        forgetPupil();
        throw;
    }
    state.historyLines = lines;
    // Every line passed through the buffer on its way to the list; the last one stays.
    if (!lines.isEmpty())
        state.lineBuffer = lines.constLast();
    ListBox1->setLines(lines);
    BitBtn1->setEnabled(true);
    setWindowCaption(QStringLiteral(" Minuvelle. Tu es ") + state.playerName +
                     QStringLiteral(" et tu joues au niveau ") + QString::number(state.level) + QStringLiteral("."));
}

// Nobody is loaded any more, as at start: no game can be set up or saved for a pupil whose file failed.
void TForm1::forgetPupil()
{
    state.playerName = noPlayerName;
    state.level = 1;
    state.lineBuffer.clear();
    state.historyLines.clear();
    ListBox1->clear();
    BitBtn1->setEnabled(false);
    setWindowTitle(programName);
}

void TForm1::inscrit(const QString &name, const QString &levelText, const QString &folder)
{
    if (!playerfile::isPlainFileName(name))
        return;
    playerfile::create(playerfile::playerPath(folder, name), levelText);
}

void TForm1::enregistrer(const QString &name, const QString &historyLine)
{
    if (state.score == 0 || state.playerName == noPlayerName || state.resultSaved == 1 ||
        !playerfile::isPlainFileName(name)) {
        state.resultSaved = 1;
        return;
    }
    // Built from the file's bytes as it stands now, not from the list's display: every old line goes back
    // unchanged, those another window or an editor wrote since the load included.
    const QString path = playerfile::playerPath(playerFolder, name);
    playerfile::addGame(path, state.level, state.historyLines, historyLine);
    // The game is on disk now: a reload that fails must not have it written a second time.
    state.resultSaved = 1;
    chargeinfos();
}

void TForm1::ComboBox1Change()
{
    if (!playerfile::isPlainFileName(ComboBox1->currentText()))
        return;
    chargeinfos();
}

void TForm1::Button5Click()
{
    const QString name = Edit2->text();
    if (name.isEmpty() || name == QLatin1String(" ") || name == registrationHint ||
        !playerfile::isPlainFileName(name) || playerfile::entryExists(playerfile::playerPath(playerFolder, name))) {
        Entree->setCaption(listPrompt);
        return;
    }
    inscrit(name, QStringLiteral("1"), playerFolder);
    Toutdebut();
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setEditText(name);
    }
    chargeinfos();
}

void TForm1::Edit2DblClick()
{
    Edit2->clear();
    Edit2->setFocus();
}

void TForm1::BitBtn1Click()
{
    if (playerfile::isPlainFileName(state.playerName) &&
        playerfile::isPlayerFile(playerfile::playerPath(playerFolder, state.playerName)))
        jouer();
}
