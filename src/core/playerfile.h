#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Player files: one plain-text file per pupil, named by the pupil's name, inside the player folder.
namespace playerfile {

// The player folder, below the working directory.
inline const QString playerFolder = QStringLiteral("./Eleves/TRLN1/");

// Lines 1 and 3 of a new player file, around the level.
inline const QByteArray levelHeader = QByteArrayLiteral("Ton niveau :");
inline const QByteArray resultsHeader = QStringLiteral("Tes résultats :").toUtf8();

// A name that can only ever name a file inside the player folder: not empty, no "/", not only full stops,
// no NUL character, and at most 240 bytes of UTF-8 so that the whole path fits in 255 bytes.
bool isPlainFileName(const QString &name);

// "5-3-09" for the fifth of March 2009, whatever the locale.
QString dateText(const QDate &date);

// "5-3-09 -> Niveau 3 : 12 points."
QString historyLine(const QString &dateText, qint32 level, qint32 score);

QString playerPath(const QString &folder, const QString &name);

// True for an entry of any kind at the path, symbolic links followed.
bool entryExists(const QString &path);

// True when the path leads to an ordinary file (symbolic links followed): not a folder, a device or a pipe.
bool isPlayerFile(const QString &path);

// A school year of games makes some 26 KB: a file larger than this is no pupil's, and is refused unread.
inline constexpr qint64 largestFileBytes = qint64(64) << 20;
// Nor does a pupil's file hold more lines than this, some 1,300 years of games: each line costs its time to
// split and list, and a file of line ends alone would make tens of millions of empty lines out of a few megabytes.
inline constexpr qsizetype largestLineCount = qsizetype(1) << 20;

// Creates (or empties) the player file with its three header lines. Throws AppError.
void create(const QString &path, const QString &levelText);

// Every line of the file, as bytes; a line ends at LF, CR or CR LF. Throws AppError, also for a path that is
// not a file (a folder, a device, a pipe, which is never waited on) and for a file above largestFileBytes or
// largestLineCount.
QList<QByteArray> readLines(const QString &path);

// The lines of a file's bytes, as readLines gives them: a line ends at LF, CR or CR LF, the last one may lack
// its end, and every other byte is kept as it is.
QList<QByteArray> splitLines(const QByteArray &bytes);

// The level held by line 2: a 32-bit decimal integer, blanks and tabs before it and one sign allowed.
// Throws AppError naming the file and quoting the start of the line.
qint32 parseLevel(const QByteArray &text, const QString &path);

// At most `limit` characters of the text, then "…" when more follow; bytes that are not UTF-8 show as U+FFFD.
// Only the start of the text is decoded, however long it is.
QString excerpt(const QByteArray &text, qsizetype limit = 40);

// What a save writes: line 1 afresh, the level, every line loaded from line 3 on as it was, byte for byte, and
// the new history line.
QList<QByteArray> savedLines(qint32 level, const QList<QByteArray> &loadedLines, const QString &historyLine);

// What a save starts from: the file's lines as it stands now, when it still loads (it can be read and its line 2
// is a level), so that what another program or an editor wrote since the load is kept; else the lines loaded
// earlier, so that a file removed or damaged in the meantime loses no game. A file grown above largestFileBytes or
// largestLineCount since the load is no pupil's to replace: throws AppError.
QList<QByteArray> currentLines(const QString &path, const QList<QByteArray> &loadedLines);

// Adds a game to the pupil's file as it stands now: savedLines of this level, of currentLines and of the history
// line, written as write does. Saves in one folder take turns with every other save there, another program's too,
// so that two saves of one pupil at the same moment both keep their line. Throws AppError.
void addGame(const QString &path, qint32 level, const QList<QByteArray> &loadedLines, const QString &historyLine);

// Rewrites the file with these lines, each ended by LF, all or nothing: on any failure the previous file
// stays as it was, and a save killed half way leaves nothing beside it but the folder that removeLeftovers
// clears. Refuses a path that leads to anything but an ordinary file. Throws AppError.
void write(const QString &path, const QList<QByteArray> &lines);

// Removes what a save killed half way left in the folder. Only the save's own staging folder is touched.
void removeLeftovers(const QString &folder);

// The player folder's entries: the names that can be a pupil's (every entry but a folder, under a plain file
// name that leads back to it), the folders' names, "." and ".." included, and why it could not be listed.
struct FolderListing
{
    QStringList players;
    QStringList folders;
    // A null text when the whole folder was listed.
    QString failure;
};

FolderListing listFolder(const QString &folder);

enum class EntryKind { Unreadable, Folder, NotFolder };

// What the entry at the path is, symbolic links followed; Unreadable when its status cannot be read (a link
// that leads nowhere or in a loop, an entry of a folder that may be listed but not entered).
EntryKind entryKind(const QString &path);

} // namespace playerfile
