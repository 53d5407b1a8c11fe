#include "playerfile.h"

#include "apperror.h"
#include "systemreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace playerfile {

namespace {

constexpr qsizetype maximumNameBytes = 240;

QString quoted(const QString &path)
{
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

// The reason of the last failed system call.
QString systemReason()
{
    return ::systemReason(errno);
}

QString failureText(const QString &what, const QString &path, const QString &reason)
{
    return what + QLatin1Char(' ') + quoted(path) + QStringLiteral(" : ") + reason;
}

[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason)
{
    throw AppError(failureText(what, path, reason));
}

const QString openFailure = QStringLiteral("Impossible d'ouvrir le fichier du joueur");

// A file above the bounds: refused whole, by a load and by a save alike.
class TooLargeError : public AppError
{
public:
    using AppError::AppError;
};

[[noreturn]] void failTooLarge(const QString &path, const QString &reason)
{
    throw TooLargeError(failureText(openFailure, path, reason));
}

// What an entry of this mode is, when it is no ordinary file; a null text for an ordinary file.
QString notAFileReason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    const QString notAFile = QStringLiteral("ce n'est pas un fichier ordinaire");
    if (S_ISDIR(mode))
        return notAFile + QStringLiteral(" mais un dossier");
    if (S_ISFIFO(mode))
        return notAFile + QStringLiteral(" mais un tube nommé");
    if (S_ISSOCK(mode))
        return notAFile + QStringLiteral(" mais une prise de communication (socket)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return notAFile + QStringLiteral(" mais un périphérique");
    return notAFile;
}

// A folder, a device or a pipe at the path, links followed: never open it, never rename anything over it.
// A null text when the path leads to an ordinary file or to nothing.
QString notAFileReason(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return notAFileReason(status.st_mode);
}

// Closes the file descriptor when it goes.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

QString tooLargeReason(qint64 size)
{
    const QLocale french(QLocale::French, QLocale::France);
    const auto mebibytes = [&french](qint64 bytes) { return french.toString(double(bytes) / (1 << 20), 'f', 1); };
    return QStringLiteral("il fait %1 Mio (%2 octets), plus que les %3 Mio qu'un fichier de joueur peut faire")
        .arg(mebibytes(size), french.toString(size), mebibytes(largestFileBytes));
}

// The whole file, refused unread when it is no ordinary file or larger than the bound.
QByteArray readWhole(const QString &path)
{
    // Opening a pipe would wait for a writer forever, and a device may never end.
    if (const QString reason = notAFileReason(path); !reason.isNull())
        fail(openFailure, path, reason);
    // Without waiting all the same, should a pipe take the file's place between the look and the opening.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        fail(openFailure, path, systemReason());
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        fail(openFailure, path, systemReason());
    if (const QString reason = notAFileReason(status.st_mode); !reason.isNull())
        fail(openFailure, path, reason);
    if (status.st_size > largestFileBytes)
        failTooLarge(path, tooLargeReason(status.st_size));
    // One byte more than the file holds shows a file that grew since its size was read.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > largestFileBytes)
                failTooLarge(path, tooLargeReason(filled));
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(filled), largestFileBytes + 1)));
        }
        const ssize_t count = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(QStringLiteral("Impossible de lire le fichier du joueur"), path, systemReason());
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

// Qt reports a short write on a full disk without an error of its own. errorCode is errno as the failed call
// left it.
QString writeFailure(const QFileDevice &file, int errorCode)
{
    return file.error() == QFileDevice::NoError ? QStringLiteral("l'écriture est restée incomplète (disque plein ?)")
                                                : ::systemReason(file.errorString(), errorCode);
}

// Qt's text for the file's failure, in our words where it is the system's for errno.
QString qtFailure(const QFileDevice &file)
{
    return ::systemReason(file.errorString(), errno);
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

// The folder whose staging folder a save of the path uses: the one of the file it replaces.
QString savingFolder(const QString &path)
{
    return QFileInfo(replacedFile(path)).path();
}

// Saves in one folder take turns, those of other programs sharing the folder too: a file read afresh, staged and
// renamed in by one save is never mixed with another's. The lock is the folder's own and advisory. Where the file
// system cannot lock, or another program holds the lock far longer than a save takes, a save goes on without it.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
        : m_folder(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_folder.get() < 0)
            return;
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (::flock(m_folder.get(), LOCK_EX | LOCK_NB) == 0)
                return;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            ::usleep(10000);
        }
        m_heldElsewhere = true;
    }

    // Another save of the folder did not end within the wait.
    bool heldElsewhere() const { return m_heldElsewhere; }

private:
    Descriptor m_folder;
    bool m_heldElsewhere = false;
};

EntryKind kindOf(const QByteArray &path)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return EntryKind::Unreadable;
    return S_ISDIR(status.st_mode) ? EntryKind::Folder : EntryKind::NotFolder;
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
// old one or the new one, whole, whatever happens. The caller holds the folder's lock.
void writeStaged(const QString &path, const QList<QByteArray> &lines, const QString &what)
{
    const QString target = replacedFile(path);
    if (const QString reason = notAFileReason(target); !reason.isNull())
        fail(what, path, reason);
    const QFileInfo existing(target);
    // A disk mounted read-only says so, not that the file is protected.
    if (::access(QFile::encodeName(target).constData(), W_OK) != 0 && errno != ENOENT)
        fail(what, path, errno == EACCES ? QStringLiteral("le fichier est protégé en écriture") : systemReason());
    const StagingFolder staging(existing.path());
    if (!staging.failure().isNull())
        fail(what, path, staging.failure());
    const QString staged = QDir(staging.path()).filePath(existing.fileName());
    QFile::remove(staged);
    QSaveFile file(staged);
    // Unbuffered, a short write shows in the count of the one write, not later in a flush that Qt reports vaguely.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(what, path, qtFailure(file));
    if (existing.exists())
        file.setPermissions(existing.permissions());
    const QByteArray bytes = joinedLines(lines);
    // QSaveFile commits a short or unflushed write as a success, so every count, the flush and the sync are
    // checked here and any failure cancels the commit.
    errno = 0;
    const bool written = file.write(bytes) == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    const bool synced = written && ::fsync(file.handle()) == 0;
    if (!synced) {
        const QString reason = written ? systemReason() : writeFailure(file, errno);
        file.cancelWriting();
        fail(what, path, reason);
    }
    if (!file.commit())
        fail(what, path, qtFailure(file));
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = systemReason();
        QFile::remove(staged);
        fail(what, path, reason);
    }
}

void writeWhole(const QString &path, const QList<QByteArray> &lines, const QString &what)
{
    const FolderLock turn(savingFolder(path));
    writeStaged(path, lines, what);
}

const QString saveFailure = QStringLiteral("Impossible d'enregistrer le fichier du joueur");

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
    } catch (const TooLargeError &) {
        // Grown past the bounds since the load: what it holds now is no pupil's to replace.
        throw;
    } catch (const AppError &) {
        return loadedLines;
    }
}

QList<QByteArray> readLines(const QString &path)
{
    const QByteArray bytes = readWhole(path);
    // A CR LF counts twice here, an LF or a CR once: a file of CR LF ends may hold as many lines as one of LF ends.
    const auto ends = [&bytes](char end) {
        return qsizetype(std::count(bytes.constData(), bytes.constData() + bytes.size(), end));
    };
    if (ends('\n') > largestLineCount || ends('\r') > largestLineCount)
        failTooLarge(path, QStringLiteral("il compte plus de %1 lignes, plus qu'un fichier de joueur peut en avoir")
                               .arg(QLocale(QLocale::French, QLocale::France).toString(largestLineCount)));
    return splitLines(bytes);
}

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    const char *const first = bytes.constData();
    const char *const last = first + bytes.size();
    const char *start = first;
    while (start != last) {
        const char *end = std::find_if(start, last, [](char byte) { return byte == '\n' || byte == '\r'; });
        lines.append(QByteArray(start, end - start));
        if (end == last)
            break;
        if (*end == '\r' && end + 1 != last && end[1] == '\n')
            ++end;
        start = end + 1;
    }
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
    writeWhole(path, lines, saveFailure);
}

void addGame(const QString &path, qint32 level, const QList<QByteArray> &loadedLines, const QString &historyLine)
{
    const FolderLock turn(savingFolder(path));
    writeStaged(path, savedLines(level, currentLines(path, loadedLines), historyLine), saveFailure);
}

void removeLeftovers(const QString &folder)
{
    // What a save running now has staged is not left over.
    const FolderLock turn(folder);
    if (turn.heldElsewhere())
        return;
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
    return kindOf(QFile::encodeName(path));
}

FolderListing listFolder(const QString &folder)
{
    FolderListing listing;
    const QByteArray encoded = QFile::encodeName(folder);
    const auto failed = [&listing, &folder] {
        listing.failure = failureText(QStringLiteral("Impossible de lire le dossier des joueurs"), folder, systemReason());
    };
    const std::unique_ptr<DIR, int (*)(DIR *)> entries(::opendir(encoded.constData()), &::closedir);
    if (!entries) {
        failed();
        return listing;
    }
    const QByteArray prefix = encoded.endsWith('/') ? encoded : encoded + '/';
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(entries.get());
        if (!entry) {
            if (errno != 0)
                failed();
            return listing;
        }
        const QByteArray rawName(entry->d_name);
        const QString name = QFile::decodeName(rawName);
        switch (kindOf(prefix + rawName)) {
        case EntryKind::Unreadable:
            break;
        case EntryKind::Folder:
            listing.folders.append(name);
            break;
        case EntryKind::NotFolder:
            // A name that no pupil can bear, or whose text names another file, would load nobody.
            if (isPlainFileName(name) && QFile::encodeName(name) == rawName)
                listing.players.append(name);
            break;
        }
    }
}

} // namespace playerfile
