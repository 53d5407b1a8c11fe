#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Player files: one plain-text file per pupil, named by the pupil's name, inside the player folder.
namespace playerfile {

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

// True when the path leads to an entry that is not a folder.
bool isPlayerFile(const QString &path);

// Creates (or empties) the player file with its three header lines. Throws AppError.
void create(const QString &path, const QString &levelText);

// Every line of the file; a line ends at LF, CR or CR LF. Throws AppError.
QStringList readLines(const QString &path);

// The level held by line 2: a 32-bit decimal integer, blanks and tabs before it and one sign allowed.
// Throws AppError naming the file.
qint32 parseLevel(const QString &text, const QString &path);

// Rewrites the file with these lines, each ended by LF, all or nothing. Throws AppError.
void write(const QString &path, const QStringList &lines);

} // namespace playerfile
