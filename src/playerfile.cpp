#include "playerfile.h"

#include "apperror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace playerfile {

namespace {

constexpr qsizetype maximumNameBytes = 240;

QString quoted(const QString &path)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw AppError(what + QLatin1Char(' ') + quoted(path) + QStringLiteral(" : ") + reason);
}

const QString notAFile = QStringLiteral("ce n'est pas un fichier ordinaire");

// A folder, a device or a pipe at the path: never read from it, never rename anything over it.
bool isOtherThanFile(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() && !entry.isFile();
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Qt reports a short write on a full disk without an error of its own.
QString writeFailure(const QFileDevice &file)
{
    return file.error() == QFileDevice::NoError ? QStringLiteral("l'écriture est restée incomplète (disque plein ?)")
                                                : file.errorString();
}

// Saves are staged in a folder named "..." beside the file: no pupil can bear that name and the player list
// shows no folder, so a save killed at any moment leaves no pupil behind, only this folder's content.
const QString stagingFolderName = QStringLiteral("...");

// The staging folder for the life of one save; it is removed again once empty.
class StagingFolder
{
public:
    explicit StagingFolder(const QString &folder) : m_path(QDir(folder).filePath(stagingFolderName))
    {
        if (::mkdir(QFile::encodeName(m_path).constData(), 0777) != 0 && errno != EEXIST)
            m_failure = systemReason();
        else if (const QFileInfo entry(m_path); !entry.isDir() || entry.isSymLink())
            m_failure =
                QStringLiteral("l'entrée « %1 » à côté du fichier n'est pas un dossier").arg(stagingFolderName);
    }
    ~StagingFolder() { ::rmdir(QFile::encodeName(m_path).constData()); }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    QString path() const { return m_path; }
    // Why the folder cannot be used, or a null text.
    QString failure() const { return m_failure; }

private:
    QString m_path;
    QString m_failure;
};

// The file that a save replaces: symbolic links are followed, so that a link stays a link.
QString replacedFile(const QString &path)
{
    QFileInfo entry(path);
    for (int depth = 0; depth < 128 && entry.isSymLink(); ++depth)
        entry.setFile(entry.symLinkTarget());
    return entry.isSymLink() ? path : entry.filePath();
}

QByteArray joinedLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        bytes += line;
        bytes += '\n';
    }
    return bytes;
}

// Writes every line, each ended by LF, into a staged copy that is then renamed over the file: the file is the
// old one or the new one, whole, whatever happens.
void writeWhole(const QString &path, const QList<QByteArray> &lines, const QString &what)
{
    const QString target = replacedFile(path);
    if (isOtherThanFile(target))
        fail(what, path, notAFile);
    const QFileInfo existing(target);
    if (existing.exists() && !existing.isWritable())
        fail(what, path, QStringLiteral("le fichier est protégé en écriture"));
    const StagingFolder staging(existing.path());
    if (!staging.failure().isNull())
        fail(what, path, staging.failure());
    const QString staged = QDir(staging.path()).filePath(existing.fileName());
    QFile::remove(staged);
    QSaveFile file(staged);
    // Unbuffered, a short write shows in the count of the one write, not later in a flush that Qt reports vaguely.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(what, path, file.errorString());
    if (existing.exists())
        file.setPermissions(existing.permissions());
    const QByteArray bytes = joinedLines(lines);
    // QSaveFile commits a short or unflushed write as a success, so every count, the flush and the sync are
    // checked here and any failure cancels the commit.
    const bool written = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    const bool synced = written && ::fsync(file.handle()) == 0;
    if (!synced) {
        const QString reason = written ? systemReason() : writeFailure(file);
        file.cancelWriting();
        fail(what, path, reason);
    }
    if (!file.commit())
        fail(what, path, file.errorString());
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = systemReason();
        QFile::remove(staged);
        fail(what, path, reason);
    }
}

} // namespace

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == QLatin1Char('.'); }))
        return false;
    return name.toUtf8().size() <= maximumNameBytes;
}

QString dateText(const QDate &date)
{
    return QString::number(date.day()) + QLatin1Char('-') + QString::number(date.month()) + QLatin1Char('-') +
           QStringLiteral("%1").arg(((date.year() % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

QString historyLine(const QString &dateText, qint32 level, qint32 score)
{
    return dateText + QStringLiteral(" -> Niveau ") + QString::number(level) + QStringLiteral(" : ") +
           QString::number(score) + QStringLiteral(" points.");
}

QString playerPath(const QString &folder, const QString &name)
{
    return folder + name;
}

bool entryExists(const QString &path)
{
    return QFileInfo::exists(path);
}

bool isPlayerFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

void create(const QString &path, const QString &levelText)
{
    writeWhole(path, {levelHeader, levelText.toUtf8(), resultsHeader},
               QStringLiteral("Impossible de créer le fichier du joueur"));
}

QList<QByteArray> savedLines(qint32 level, const QList<QByteArray> &loadedLines, const QString &historyLine)
{
    return QList<QByteArray>{levelHeader, QByteArray::number(level)} + loadedLines.mid(2) +
           QList<QByteArray>{historyLine.toUtf8()};
}

QList<QByteArray> currentLines(const QString &path, const QList<QByteArray> &loadedLines)
{
    try {
        QList<QByteArray> lines = readLines(path);
        parseLevel(lines.value(1), path);
        return lines;
    } catch (const AppError &) {
        return loadedLines;
    }
}

QList<QByteArray> readLines(const QString &path)
{
    const QString openFailure = QStringLiteral("Impossible d'ouvrir le fichier du joueur");
    // Opening a pipe would wait for a writer forever, and a device may never end.
    if (isOtherThanFile(path))
        fail(openFailure, path, notAFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(openFailure, path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Impossible de lire le fichier du joueur"), path, file.errorString());
    return splitLines(bytes);
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char byte = bytes.at(at);
        if (byte != '\n' && byte != '\r')
            continue;
        lines.append(bytes.mid(start, at - start));
        if (byte == '\r' && at + 1 < bytes.size() && bytes.at(at + 1) == '\n')
            ++at;
        start = at + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

qint32 parseLevel(const QByteArray &text, const QString &path)
{
    qsizetype at = 0;
    while (at < text.size() && (text.at(at) == ' ' || text.at(at) == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == '+' || text.at(at) == '-')) {
        negative = text.at(at) == '-';
        ++at;
    }
    const qsizetype firstDigit = at;
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char c = text.at(at);
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            break;
    }
    const qint64 signedValue = negative ? -value : value;
    const bool valid = at == text.size() && at > firstDigit && signedValue >= std::numeric_limits<qint32>::min() &&
                       signedValue <= std::numeric_limits<qint32>::max();
    if (!valid)
        throw AppError(QStringLiteral("« ") + excerpt(text) +
                       QStringLiteral(" » n'est pas un niveau valable dans le fichier ") + quoted(path));
    return qint32(signedValue);
}

QString excerpt(const QByteArray &text, qsizetype limit)
{
    // A character takes at most four bytes: this start holds the first `limit` characters and one more.
    const qsizetype window = 4 * limit + 4;
    const QString start = QString::fromUtf8(text.left(window));
    qsizetype units = 0;
    for (qsizetype characters = 0; characters < limit && units < start.size(); ++characters) {
        const bool pair = start.at(units).isHighSurrogate() && units + 1 < start.size() &&
                          start.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    if (units == start.size() && text.size() <= window)
        return start;
    return start.left(units) + QChar(0x2026);
}

void write(const QString &path, const QList<QByteArray> &lines)
{
    writeWhole(path, lines, QStringLiteral("Impossible d'enregistrer le fichier du joueur"));
}

void removeLeftovers(const QString &folder)
{
    const QString staging = QDir(folder).filePath(stagingFolderName);
    if (const QFileInfo entry(staging); !entry.isDir() || entry.isSymLink())
        return;
    // Only files are ever staged there; anything else is not the save's and stays.
    QDir stagingDir(staging);
    const QStringList files = stagingDir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &file : files)
        stagingDir.remove(file);
    QDir(folder).rmdir(stagingFolderName);
}

EntryKind entryKind(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return EntryKind::Unreadable;
    return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::NotFolder;
}

} // namespace playerfile
