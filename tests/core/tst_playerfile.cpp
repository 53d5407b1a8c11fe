// The player-file module on its own: names, dates, history lines, line splitting, the level line, and the
// bytes that reading and writing leave on disk.

#include "apperror.h"
#include "playerfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstring>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The three lines of a new file at level 1, each ended by a line feed, with é written in UTF-8: 13
// + 2 + 17 = 32 bytes.
const QByteArray newFileBytes = QByteArrayLiteral("Ton niveau :\n1\nTes r\xc3\xa9sultats :\n");

// The permission bits of an entry, links followed.
int modeOf(const QString &path)
{
    // stat follows links, so a link reports its target's bits. −1 stands for an entry that cannot
    // be stat'ed, such as a missing one. The mask 07777 keeps the permission and special bits and
    // drops the file type.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Sets the process's file-creation mask for the life of the object.
class UmaskScope
{
public:
    // umask returns the mask it replaces. That mask is kept so the destructor can put it back and
    // later tests run under the usual mask.
    explicit UmaskScope(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

// Another locale for Qt and for the C library's time texts, for the life of the object.
class ForeignLocaleScope
{
public:
    // Passing a null name only queries LC_TIME. The name is copied into the byte array because
    // later setlocale calls may overwrite the string it returns.
    ForeignLocaleScope() : m_previousTime(std::setlocale(LC_TIME, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        // The first of these locales that the system has installed is kept. If none is installed,
        // LC_TIME stays as it was and only Qt's default locale changes.
        for (const char *name : {"ar_EG.UTF-8", "fa_IR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_TIME, name))
                break;
        }
    }
    ~ForeignLocaleScope()
    {
        std::setlocale(LC_TIME, m_previousTime.constData());
        QLocale::setDefault(QLocale::c());
    }

private:
    QByteArray m_previousTime;
};

// The kinds of entry that the tests lay at a player's path.
enum class Entry { Missing, File, Folder, LinkToFile, LinkToFolder, DanglingLink, LinkLoop, Pipe };

// Makes an entry of the kind at folder/name and returns its path.
QString makeEntry(const QString &folder, Entry kind)
{
    // The entry is always named Anna. Link targets lie beside it as "target", or as "nowhere",
    // which is never created.
    const QString path = folder + QStringLiteral("/Anna");
    switch (kind) {
    case Entry::Missing:
        break;
    case Entry::File:
        writeBytes(path, newFileBytes);
        break;
    case Entry::Folder:
        QDir(folder).mkdir(QStringLiteral("Anna"));
        break;
    case Entry::LinkToFile:
        writeBytes(folder + QStringLiteral("/target"), newFileBytes);
        QFile::link(folder + QStringLiteral("/target"), path);
        break;
    case Entry::LinkToFolder:
        QDir(folder).mkdir(QStringLiteral("target"));
        QFile::link(folder + QStringLiteral("/target"), path);
        break;
    case Entry::DanglingLink:
        QFile::link(folder + QStringLiteral("/nowhere"), path);
        break;
    case Entry::LinkLoop:
        // A link to itself cannot be resolved, so it counts as a missing entry for the checks
        // below.
        QFile::link(path, path);
        break;
    case Entry::Pipe:
        ::mkfifo(QFile::encodeName(path).constData(), 0644);
        break;
    }
    return path;
}

// Runs the call in a child process over the text laid in memory of which only the first page can be read, so
// that a call reading further is stopped by the system whatever the machine's load. Returns what the call
// returned, or that it was stopped.
QString readOnItsFirstPage(const QByteArray &text, const std::function<QString(const QByteArray &)> &call)
{
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    // Whole pages covering the text plus at least one more, so that something unreadable always
    // lies past the text. A 10 MB text on 4096-byte pages maps 2560 + 2 = 2562 pages.
    const qsizetype mapped = (text.size() / page + 2) * page;
    void *memory = ::mmap(nullptr, std::size_t(mapped), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return QStringLiteral("no memory to map");
    char *const bytes = static_cast<char *>(memory);
    // The whole text is copied while every page is still writable; only afterwards are all pages
    // but the first made unreadable.
    std::memcpy(bytes, text.constData(), std::size_t(text.size()));
    int channel[2];
    // With PROT_NONE, any access past the first page raises a memory fault in whichever process
    // makes it. On failure the mapping is released before returning.
    if (::mprotect(bytes + page, std::size_t(mapped - page), PROT_NONE) != 0 || ::pipe(channel) != 0) {
        ::munmap(memory, std::size_t(mapped));
        return QStringLiteral("no guarded memory");
    }
    // Forking lets a fault kill only the child; the parent collects the child's result through the
    // pipe.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // fromRawData wraps the mapped bytes without copying, so the call really reads the guarded
        // memory.
        const QByteArray result = call(QByteArray::fromRawData(bytes, text.size())).toUtf8();
        // A short write gives exit code 1. _exit ends the child without running the parent's exit
        // handlers or Qt teardown.
        const bool sent = ::write(channel[1], result.constData(), std::size_t(result.size())) == result.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray result;
    char buffer[4096];
    // Reads until end of file or an error, appending however many bytes each read returns.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::munmap(memory, std::size_t(mapped));
    // A child killed by a signal has not exited normally, so the message names the signal and how
    // many bytes could be read.
    if (child < 0 || !WIFEXITED(status))
        return QStringLiteral("stopped by signal %1: it read past the first %2 bytes").arg(WTERMSIG(status)).arg(page);
    // A child that exited normally returns whatever reached the pipe.
    return QString::fromUtf8(result);
}

} // namespace

class PlayerFileTest : public QObject
{
    Q_OBJECT

private slots:
    void isPlainFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        // The empty name, any slash, and any NUL are refused.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a slash alone") << QStringLiteral("/") << false;
        QTest::newRow("a slash inside") << QStringLiteral("a/b") << false;
        QTest::newRow("a slash at the end") << QStringLiteral("Anna/") << false;
        QTest::newRow("one full stop") << QStringLiteral(".") << false;
        QTest::newRow("two full stops") << QStringLiteral("..") << false;
        // A name made only of full stops is refused, and "..." among them names the staging folder
        // that the write tests below find beside the player files. "...." is still accepted as a
        // pupil's file in the leftovers test.
        QTest::newRow("three full stops") << QStringLiteral("...") << false;
        QTest::newRow("a NUL inside") << QString::fromUtf16(u"a\0b", 3) << false;
        QTest::newRow("a NUL alone") << QString(QChar(0)) << false;
        // The limit counts UTF-8 bytes, not characters: 240 letters pass and 241 fail; 120 × é at
        // 2 bytes is 240; 80 × € at 3 bytes is 240.
        QTest::newRow("240 bytes") << QString(240, QLatin1Char('a')) << true;
        QTest::newRow("241 bytes") << QString(241, QLatin1Char('a')) << false;
        QTest::newRow("120 accented letters, 240 bytes") << QString(120, QChar(0xe9)) << true;
        QTest::newRow("239 letters and one accented, 241 bytes")
            << QString(239, QLatin1Char('a')) + QChar(0xe9) << false;
        QTest::newRow("80 letters of three bytes, 240 bytes") << QString(80, QChar(0x20ac)) << true;
        // Blanks and a leading full stop do not make a name unplain.
        QTest::newRow("two blanks") << QStringLiteral("  ") << true;
        QTest::newRow("a blank in front") << QStringLiteral(" Anna") << true;
        QTest::newRow("hidden name") << QStringLiteral(".Anna") << true;
        QTest::newRow("full stops around a letter") << QStringLiteral("..a..") << true;
        QTest::newRow("accented") << QStringLiteral("Émile") << true;
    }

    void isPlainFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(playerfile::isPlainFileName(name), plain);
    }

    void dateText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // Day and month are written without leading zeros, and the year as its last two digits.
        QTest::newRow("5 March 2009") << QDate(2009, 3, 5) << QStringLiteral("5-3-09");
        QTest::newRow("14 November 2011") << QDate(2011, 11, 14) << QStringLiteral("14-11-11");
        QTest::newRow("1 January 2000") << QDate(2000, 1, 1) << QStringLiteral("1-1-00");
        QTest::newRow("31 December 2010") << QDate(2010, 12, 31) << QStringLiteral("31-12-10");
        // 2105 keeps only "05", so the century is lost in the text.
        QTest::newRow("9 September 2105") << QDate(2105, 9, 9) << QStringLiteral("9-9-05");
    }

    void dateText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(playerfile::dateText(date), text);
    }

    // The same dates and texts are reused under a foreign locale.
    void dateTextInAnotherLocale_data() { dateText_data(); }

    void dateTextInAnotherLocale()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        // With another default locale for Qt and another time locale for the C library, the texts
        // must still come out the same, digits and order included.
        const ForeignLocaleScope foreign;
        QCOMPARE(playerfile::dateText(date), text);
        QCOMPARE(playerfile::historyLine(playerfile::dateText(date), 12, 345),
                 text + QStringLiteral(" -> Niveau 12 : 345 points."));
    }

    void historyLine_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("score");
        QTest::addColumn<QString>("line");
        QTest::newRow("5 March 2009, level 3, 12 points")
            << QDate(2009, 3, 5) << 3 << 12 << QStringLiteral("5-3-09 -> Niveau 3 : 12 points.");
        QTest::newRow("14 November 2011, level 20, 15 points")
            << QDate(2011, 11, 14) << 20 << 15 << QStringLiteral("14-11-11 -> Niveau 20 : 15 points.");
        // Negative numbers are written with their minus sign, unchanged.
        QTest::newRow("negative level and score")
            << QDate(2000, 1, 1) << -2 << -5 << QStringLiteral("1-1-00 -> Niveau -2 : -5 points.");
    }

    void historyLine()
    {
        QFETCH(QDate, date);
        QFETCH(int, level);
        QFETCH(int, score);
        QFETCH(QString, line);
        QCOMPARE(playerfile::historyLine(playerfile::dateText(date), level, score), line);
    }

    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArrayList>("lines");
        const QByteArrayList three{"Ton niveau :", "1", "Tes r\xc3\xa9sultats :"};
        // LF, CR LF and a lone CR each end a line, and none of them stays in the line.
        QTest::newRow("LF") << newFileBytes << three;
        QTest::newRow("CR LF") << QByteArray(newFileBytes).replace("\n", "\r\n") << three;
        QTest::newRow("CR") << QByteArray(newFileBytes).replace('\n', '\r') << three;
        QTest::newRow("mixed ends")
            << QByteArrayLiteral("Ton niveau :\r\n1\rTes r\xc3\xa9sultats :\n") << three;
        // A last line without an end still counts, while an end at the very end adds no empty
        // line.
        QTest::newRow("last line without its end")
            << QByteArrayLiteral("Ton niveau :\n1\nTes r\xc3\xa9sultats :") << three;
        // No bytes give no lines, but a single line feed gives one empty line.
        QTest::newRow("empty file") << QByteArray() << QByteArrayList();
        QTest::newRow("one line end") << QByteArrayLiteral("\n") << QByteArrayList{QByteArray()};
        QTest::newRow("empty line inside") << QByteArrayLiteral("a\n\nb\n") << QByteArrayList{"a", "", "b"};
        QTest::newRow("two line ends at the end") << QByteArrayLiteral("a\n\n") << QByteArrayList{"a", ""};
        // The first CR ends "a", then CR LF together end one empty line.
        QTest::newRow("CR then CR LF") << QByteArrayLiteral("a\r\r\nb") << QByteArrayList{"a", "", "b"};
        // Unlike CR LF, LF followed by CR is two line ends.
        QTest::newRow("LF CR is two ends") << QByteArrayLiteral("a\n\rb") << QByteArrayList{"a", "", "b"};
        QTest::newRow("CR at the very end") << QByteArrayLiteral("a\r") << QByteArrayList{"a"};
        // Bytes are kept as they are, NUL, invalid UTF-8 and tabs included; nothing is decoded.
        QTest::newRow("NUL kept") << QByteArray("a\0b\n", 4) << QByteArrayList{QByteArray("a\0b", 3)};
        QTest::newRow("bytes that are not UTF-8 kept")
            << QByteArrayLiteral("\xe9t\xe9\n\xff\xfe\xc3\n") << QByteArrayList{"\xe9t\xe9", "\xff\xfe\xc3"};
        QTest::newRow("tabs kept") << QByteArrayLiteral("\ta\t\tb\t\n") << QByteArrayList{"\ta\t\tb\t"};
        // A 100,000-byte line is kept whole.
        QTest::newRow("long line") << QByteArray(100000, 'x') + '\n' << QByteArrayList{QByteArray(100000, 'x')};
    }

    void splitLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArrayList, lines);
        QCOMPARE(playerfile::splitLines(bytes), lines);
    }

    void parseLevel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("level");
        // Accepted: any spaces or tabs in front, at most one sign, then decimal digits up to the
        // end, within qint32.
        QTest::newRow("1") << QStringLiteral("1") << true << 1;
        QTest::newRow("blank before") << QStringLiteral(" 7") << true << 7;
        QTest::newRow("blanks and tabs before") << QStringLiteral(" \t \t7") << true << 7;
        QTest::newRow("tab before") << QStringLiteral("\t7") << true << 7;
        QTest::newRow("plus sign") << QStringLiteral("+7") << true << 7;
        QTest::newRow("minus sign") << QStringLiteral("-3") << true << -3;
        // 21 is read as a level even though the table stops at 20, and so are 0 and negative
        // numbers; their range is not checked here.
        QTest::newRow("above the last level") << QStringLiteral("21") << true << 21;
        QTest::newRow("zero") << QStringLiteral("0") << true << 0;
        QTest::newRow("leading zeros") << QStringLiteral("007") << true << 7;
        QTest::newRow("largest") << QStringLiteral("2147483647") << true << 2147483647;
        QTest::newRow("smallest") << QStringLiteral("-2147483648") << true << int(-2147483647 - 1);
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
        QTest::newRow("blanks only") << QStringLiteral("  ") << false << 0;
        QTest::newRow("sign only") << QStringLiteral("-") << false << 0;
        QTest::newRow("two signs") << QStringLiteral("+-7") << false << 0;
        // Nothing may follow the digits, not even a blank.
        QTest::newRow("blank after") << QStringLiteral("7 ") << false << 0;
        QTest::newRow("blank between sign and digits") << QStringLiteral("- 7") << false << 0;
        QTest::newRow("digits then letter") << QStringLiteral("7a") << false << 0;
        // No base prefixes are understood, in any of these spellings.
        QTest::newRow("hexadecimal behind 0x") << QStringLiteral("0x10") << false << 0;
        QTest::newRow("hexadecimal behind a dollar") << QStringLiteral("$10") << false << 0;
        QTest::newRow("octal behind an ampersand") << QStringLiteral("&17") << false << 0;
        QTest::newRow("binary behind a percent") << QStringLiteral("%101") << false << 0;
        // Values past qint32 are refused, not wrapped or clamped.
        QTest::newRow("one above the largest") << QStringLiteral("2147483648") << false << 0;
        QTest::newRow("one below the smallest") << QStringLiteral("-2147483649") << false << 0;
        QTest::newRow("far too large") << QStringLiteral("99999999999999999999999") << false << 0;
        // Only ASCII digits and only space or tab before them count; an Arabic-Indic seven and a
        // no-break space do not.
        QTest::newRow("Arabic-Indic digit") << QStringLiteral("\u0667") << false << 0;
        QTest::newRow("no-break space before") << QStringLiteral("\u00a07") << false << 0;
        QTest::newRow("decimal point") << QStringLiteral("7.0") << false << 0;
    }

    void parseLevel()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, level);
        // The path is used only in the error message.
        const QString path = QStringLiteral("./Eleves/TRLN1/Zoé");
        try {
            // The line is passed as its UTF-8 bytes, as it would be read from the file.
            const qint32 parsed = playerfile::parseLevel(text.toUtf8(), path);
            QVERIFY2(valid, qPrintable(QStringLiteral("accepted as %1").arg(parsed)));
            QCOMPARE(parsed, level);
        } catch (const AppError &error) {
            QVERIFY2(!valid, qPrintable(error.message()));
            // A refusal names the file, quotes the text between « and », and says it is not a
            // level.
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("« ") + text + QStringLiteral(" »")),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("n'est pas un niveau")), qPrintable(error.message()));
        }
    }

    void excerpt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("quoted");
        // Added after a quote that is cut short.
        const QString ellipsis(QChar(0x2026));
        // One character of four UTF-8 bytes, two UTF-16 units.
        const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("short") << QByteArray("deux") << QStringLiteral("deux");
        // At most 40 characters are kept; a 41st is replaced by the ellipsis.
        QTest::newRow("40 letters") << QByteArray(40, 'a') << QString(40, QLatin1Char('a'));
        QTest::newRow("41 letters") << QByteArray(41, 'a') << QString(40, QLatin1Char('a')) + ellipsis;
        QTest::newRow("40 accented letters") << QString(40, QChar(0xe9)).toUtf8() << QString(40, QChar(0xe9));
        QTest::newRow("41 accented letters")
            << QString(41, QChar(0xe9)).toUtf8() << QString(40, QChar(0xe9)) + ellipsis;
        QTest::newRow("40 characters of four bytes") << smile.repeated(40).toUtf8() << smile.repeated(40);
        // The count is in characters, so 40 of these four-byte characters stay whole and no pair
        // of UTF-16 units is split.
        QTest::newRow("41 characters of four bytes, none cut in half")
            << smile.repeated(41).toUtf8() << smile.repeated(40) + ellipsis;
        // Each invalid byte becomes U+FFFD.
        QTest::newRow("bytes that are not UTF-8") << QByteArray("\xe9t\xe9") << QStringLiteral("\ufffdt\ufffd");
        // 165 invalid bytes give 40 replacements and an ellipsis, so the rest of the bytes need
        // not be read.
        QTest::newRow("165 bytes that are not UTF-8")
            << QByteArray(165, '\xff') << QString(40, QChar(0xfffd)) + ellipsis;
        // Tabs and markup are not escaped or removed.
        QTest::newRow("tabs and markup kept") << QByteArray("\t<b>x</b>") << QStringLiteral("\t<b>x</b>");
        // Under the page guard, a 10 MB text can only be quoted if excerpt reads no further than
        // its first page.
        QTest::newRow("10 MB") << QByteArray(10 << 20, '7') << QString(40, QLatin1Char('7')) + ellipsis;
    }

    // Only the start is read, however long the text: beyond the first page no byte can be read at all.
    void excerpt()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, quoted);
        // Wrapped in a lambda so that excerpt runs in the guarded child.
        QCOMPARE(readOnItsFirstPage(text, [](const QByteArray &text) { return playerfile::excerpt(text); }), quoted);
    }

    // However long the line, its message quotes only its start.
    void parseLevelQuotesTheStartOfALongLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("start");
        // 100 << 10 is 102,400 bytes and 10 << 20 is 10,485,760 bytes; 5 << 20 accented letters
        // take 10 MiB in UTF-8.
        QTest::newRow("100 KB of letters") << QByteArray(100 << 10, 'x') << QString(40, QLatin1Char('x'));
        QTest::newRow("10 MB of digits") << QByteArray(10 << 20, '9') << QString(40, QLatin1Char('9'));
        QTest::newRow("10 MB of accented letters")
            << QString(5 << 20, QChar(0xe9)).toUtf8() << QString(40, QChar(0xe9));
        // The letter that makes the line invalid lies past the 40th character, yet the quote still
        // stops at 40 characters with an ellipsis.
        QTest::newRow("digits, then a letter after the 40th character")
            << QByteArray(45, '1') + 'a' << QString(40, QLatin1Char('1'));
    }

    void parseLevelQuotesTheStartOfALongLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, start);
        const QString path = QStringLiteral("./Eleves/TRLN1/Zed");
        // parseLevel runs in the forked child over guarded memory. Its error message, or
        // "accepted", comes back as the child's result.
        const QString message = readOnItsFirstPage(text, [&path](const QByteArray &text) {
            try {
                playerfile::parseLevel(text, path);
                return QStringLiteral("accepted");
            } catch (const AppError &error) {
                return error.message();
            }
        });
        // The whole message must match: the start of the line cut at 40 characters, the ellipsis,
        // then the path between « and ».
        QCOMPARE(message, QStringLiteral("« ") + start + QChar(0x2026) +
                              QStringLiteral(" » n'est pas un niveau valable dans le fichier « ") + path +
                              QStringLiteral(" »"));
    }

    void readLinesOfAFile()
    {
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Émile");
        // CR LF ends and no final end: the file's lines come back as splitLines would give them.
        writeBytes(path, QByteArrayLiteral("Ton niveau :\r\n3\r\nTes r\xc3\xa9sultats :\r\n5-3-09 -> Niveau 3 : 12 points."));
        QCOMPARE(playerfile::readLines(path),
                 (QByteArrayList{"Ton niveau :", "3", "Tes r\xc3\xa9sultats :", "5-3-09 -> Niveau 3 : 12 points."}));
    }

    void isPlayerFile_data()
    {
        QTest::addColumn<Entry>("kind");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("playerFile");
        QTest::addColumn<playerfile::EntryKind>("status");
        using playerfile::EntryKind;
        // entryExists is false only for a missing entry, a dangling link and a link loop.
        // isPlayerFile is true only for a file or a link to one. entryKind puts a pipe with files
        // as NotFolder, yet a pipe is no player file.
        QTest::newRow("missing") << Entry::Missing << false << false << EntryKind::Unreadable;
        QTest::newRow("file") << Entry::File << true << true << EntryKind::NotFolder;
        QTest::newRow("folder") << Entry::Folder << true << false << EntryKind::Folder;
        QTest::newRow("link to a file") << Entry::LinkToFile << true << true << EntryKind::NotFolder;
        QTest::newRow("link to a folder") << Entry::LinkToFolder << true << false << EntryKind::Folder;
        QTest::newRow("link that leads nowhere") << Entry::DanglingLink << false << false << EntryKind::Unreadable;
        QTest::newRow("link to itself") << Entry::LinkLoop << false << false << EntryKind::Unreadable;
        QTest::newRow("pipe") << Entry::Pipe << true << false << EntryKind::NotFolder;
    }

    void isPlayerFile()
    {
        QFETCH(Entry, kind);
        QFETCH(bool, exists);
        QFETCH(bool, playerFile);
        QFETCH(playerfile::EntryKind, status);
        const QTemporaryDir dir;
        const QString path = makeEntry(dir.path(), kind);
        QCOMPARE(playerfile::entryExists(path), exists);
        QCOMPARE(playerfile::isPlayerFile(path), playerFile);
        QCOMPARE(playerfile::entryKind(path), status);
    }

    // Reading a folder, a pipe or nothing fails at once, naming the file; a pipe must not wait for a writer.
    void readLinesRefuses_data()
    {
        QTest::addColumn<Entry>("kind");
        QTest::newRow("missing") << Entry::Missing;
        QTest::newRow("folder") << Entry::Folder;
        QTest::newRow("link to a folder") << Entry::LinkToFolder;
        QTest::newRow("pipe") << Entry::Pipe;
    }

    void readLinesRefuses()
    {
        QFETCH(Entry, kind);
        const QTemporaryDir dir;
        const QString path = makeEntry(dir.path(), kind);
        try {
            playerfile::readLines(path);
            QFAIL("read without an error");
        } catch (const AppError &error) {
            // The prefix covers the messages that start "Impossible d'" and "Impossible de".
            QVERIFY2(error.message().startsWith(QStringLiteral("Impossible d")), qPrintable(error.message()));
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
    }

    // A file above the bounds that no pupil reaches is refused unread, its size named; one at the bounds is read.
    void readLinesAtTheBounds_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<char>("filler");
        QTest::addColumn<QString>("reason");
        const QLocale french(QLocale::French, QLocale::France);
        // The expected texts give the bound as 64,0 Mio, in French form with a decimal comma and a
        // grouped byte count.
        const qint64 bound = playerfile::largestFileBytes;
        const qint64 lines = playerfile::largestLineCount;
        QTest::newRow("at the size bound") << bound << 'x' << QString();
        // A NUL filler makes the file sparse, so a refusal made from the size alone is quick.
        QTest::newRow("one byte above it")
            << bound + 1 << '\0'
            << QStringLiteral("il fait 64,0 Mio (%1 octets), plus que les 64,0 Mio qu'un fichier de joueur peut faire")
                   .arg(french.toString(bound + 1));
        QTest::newRow("200 MiB")
            << qint64(200) * (1 << 20) << '\0'
            << QStringLiteral("il fait 200,0 Mio (%1 octets), plus que les 64,0 Mio qu'un fichier de joueur peut faire")
                   .arg(french.toString(qint64(200) * (1 << 20)));
        const QString tooManyLines =
            QStringLiteral("il compte plus de %1 lignes, plus qu'un fichier de joueur peut en avoir").arg(french.toString(lines));
        // A file of exactly as many line ends as the bound is read, one empty line per end; one
        // end more is refused.
        QTest::newRow("as many line ends as the line bound") << lines << '\n' << QString();
        QTest::newRow("one LF more") << lines + 1 << '\n' << tooManyLines;
        QTest::newRow("one CR more") << lines + 1 << '\r' << tooManyLines;
    }

    void readLinesAtTheBounds()
    {
        QFETCH(qint64, size);
        QFETCH(char, filler);
        QFETCH(QString, reason);
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Zed");
        const QByteArray header = QByteArrayLiteral("Ton niveau :\n3\n");
        // A file of NULs is made sparse: it takes no room, and a reader that read it would take long.
        if (filler == '\0') {
            writeBytes(path, header);
            QVERIFY(QFile::resize(path, size));
        } else {
            // The 'x' case fills the rest of the file after the header, so it reads as three
            // lines, the third made of x's. Line-end fillers make the whole file of that one byte.
            writeBytes(path, filler == 'x' ? header + QByteArray(size - header.size(), 'x') : QByteArray(size, filler));
        }
        try {
            const QList<QByteArray> lines = playerfile::readLines(path);
            QVERIFY2(reason.isNull(), "read");
            // Three lines for the 'x' file; otherwise one line per line end.
            QCOMPARE(lines.size(), filler == 'x' ? 3 : size);
        } catch (const AppError &error) {
            QVERIFY2(!reason.isNull(), qPrintable(error.message()));
            QCOMPARE(error.message(), QStringLiteral("Impossible d'ouvrir le fichier du joueur « ") + path +
                                          QStringLiteral(" » : ") + reason);
        }
        // Reading or refusing must leave the file at its size.
        QCOMPARE(QFileInfo(path).size(), size);
    }

    void createWritesTheThreeHeaderLines()
    {
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        // The level is passed as text and becomes the second line.
        playerfile::create(path, QStringLiteral("1"));
        QCOMPARE(fileBytes(path), newFileBytes);
        QCOMPARE(fileBytes(path).size(), 32);
        // Only the new file is left in the folder, with no temporary copy beside it.
        QCOMPARE(folderNames(dir.path()), QStringList{QStringLiteral("Anna")});
    }

    void createEmptiesAnExistingFile()
    {
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        // An existing file of 5000 bytes is cut down to the three new lines.
        writeBytes(path, QByteArray(5000, 'x'));
        playerfile::create(path, QStringLiteral("12"));
        QCOMPARE(fileBytes(path), QByteArrayLiteral("Ton niveau :\n12\nTes r\xc3\xa9sultats :\n"));
    }

    void newFileFollowsTheCreationMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("mode");
        // A new file gets 0666 less the mask: 022 gives 0644, 002 gives 0664, 077 gives 0600.
        QTest::newRow("mask 022") << 022 << 0644;
        QTest::newRow("mask 002") << 002 << 0664;
        QTest::newRow("mask 077") << 077 << 0600;
    }

    void newFileFollowsTheCreationMask()
    {
        QFETCH(int, mask);
        QFETCH(int, mode);
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        {
            // The inner block restores the mask before the mode is checked and the folder removed.
            const UmaskScope scope{mode_t(mask)};
            playerfile::create(path, QStringLiteral("1"));
        }
        QCOMPARE(modeOf(path), mode);
    }

    // Line 1 is written afresh and line 2 takes the level; from line 3 on every line loaded goes back as it was.
    void savedLines_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QList<QByteArray>>("loaded");
        QTest::addColumn<QList<QByteArray>>("saved");
        const QByteArray results = "Tes r\xc3\xa9sultats :";
        const QByteArray line = "5-3-09 -> Niveau 4 : 12 points.";
        // The history line is always added last.
        QTest::newRow("a new file") << 1 << QList<QByteArray>{"Ton niveau :", "1", results}
                                    << QList<QByteArray>{"Ton niveau :", "1", results, line};
        QTest::newRow("the level raised, two games kept")
            << 5 << QList<QByteArray>{"Ton niveau :", "4", results, "1-2-24 -> Niveau 3 : 3 points.", "x"}
            << QList<QByteArray>{"Ton niveau :", "5", results, "1-2-24 -> Niveau 3 : 3 points.", "x", line};
        QTest::newRow("line 1 as another text, line 2 with blanks")
            << 21 << QList<QByteArray>{"Niveau", " 21", results}
            << QList<QByteArray>{"Ton niveau :", "21", results, line};
        QTest::newRow("bytes that are not UTF-8 and an empty line")
            << 3 << QList<QByteArray>{"Ton niveau :", "3", "\xff\xfe", QByteArray(), "caf\xe9"}
            << QList<QByteArray>{"Ton niveau :", "3", "\xff\xfe", QByteArray(), "caf\xe9", line};
        // A file that lacks the results line gets none; the history line follows the level.
        QTest::newRow("a file of two lines gains no third")
            << 2 << QList<QByteArray>{"Ton niveau :", "2"} << QList<QByteArray>{"Ton niveau :", "2", line};
        // With nothing loaded, the two level lines are made up and the history line follows them.
        QTest::newRow("nothing loaded") << 1 << QList<QByteArray>{} << QList<QByteArray>{"Ton niveau :", "1", line};
    }

    void savedLines()
    {
        QFETCH(int, level);
        QFETCH(QList<QByteArray>, loaded);
        QFETCH(QList<QByteArray>, saved);
        QCOMPARE(playerfile::savedLines(level, loaded, QStringLiteral("5-3-09 -> Niveau 4 : 12 points.")), saved);
    }

    // A save starts from the file as it stands now while it still loads; a file gone or damaged since the load
    // gives way to the lines loaded then.
    void currentLines_data()
    {
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QList<QByteArray>>("lines");
        const QList<QByteArray> loaded{"Ton niveau :", "3", "Tes r\xc3\xa9sultats :", "1-2-24 -> Niveau 3 : 3 points."};
        // A null onDisk keeps the file as it was written from the loaded lines.
        QTest::newRow("unchanged") << QByteArray() << true << loaded;
        QTest::newRow("a line added by another program")
            << QByteArrayLiteral("Ton niveau :\n4\nTes r\xc3\xa9sultats :\n1-2-24 -> Niveau 3 : 3 points.\n"
                                 "2-2-24 -> Niveau 3 : 11 points.\n")
            << true
            << QList<QByteArray>{"Ton niveau :", "4", "Tes r\xc3\xa9sultats :", "1-2-24 -> Niveau 3 : 3 points.",
                                 "2-2-24 -> Niveau 3 : 11 points."};
        // Latin-1 bytes and CR LF ends are taken as they stand, since the lines are not decoded.
        QTest::newRow("a line changed by an editor, in Latin-1 with CR LF")
            << QByteArrayLiteral("Ton niveau :\r\n3\r\nTes r\xe9sultats :\r\n1-2-24 -> Niveau 3 : 9 points (corrig\xe9).\r\n")
            << true
            << QList<QByteArray>{"Ton niveau :", "3", "Tes r\xe9sultats :", "1-2-24 -> Niveau 3 : 9 points (corrig\xe9)."};
        QTest::newRow("every game removed by an editor")
            << QByteArrayLiteral("Ton niveau :\n3\nTes r\xc3\xa9sultats :\n") << true
            << QList<QByteArray>{"Ton niveau :", "3", "Tes r\xc3\xa9sultats :"};
        // Gone, empty, a second line that is not a level, or a single line: in each case the lines
        // loaded earlier are used.
        QTest::newRow("removed") << QByteArray() << false << loaded;
        QTest::newRow("emptied") << QByteArray("") << true << loaded;
        QTest::newRow("line 2 no longer a level") << QByteArrayLiteral("Ton niveau :\ntrois\nTes r\xc3\xa9sultats :\n")
                                                  << true << loaded;
        QTest::newRow("one line left") << QByteArrayLiteral("Ton niveau :\n") << true << loaded;
    }

    void currentLines()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(bool, present);
        QFETCH(QList<QByteArray>, lines);
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        const QList<QByteArray> loaded{"Ton niveau :", "3", "Tes r\xc3\xa9sultats :", "1-2-24 -> Niveau 3 : 3 points."};
        writeBytes(path, QByteArrayLiteral("Ton niveau :\n3\nTes r\xc3\xa9sultats :\n1-2-24 -> Niveau 3 : 3 points.\n"));
        if (!present)
            QVERIFY(QFile::remove(path));
        else if (!onDisk.isNull())
            writeBytes(path, onDisk);
        const QByteArray before = fileBytes(path);
        QCOMPARE(playerfile::currentLines(path, loaded), lines);
        // Reading the current lines never changes the file.
        QCOMPARE(fileBytes(path), before);
    }

    void writeGivesEachLineItsLineFeed()
    {
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        // Every line, the empty one included, is ended by a single line feed, and none by CR.
        playerfile::write(path, {"Ton niveau :", "4", "Tes r\xc3\xa9sultats :", QByteArray(),
                                 "14-11-11 -> Niveau 20 : 15 points."});
        QCOMPARE(fileBytes(path), QByteArrayLiteral("Ton niveau :\n4\nTes r\xc3\xa9sultats :\n\n"
                                                    "14-11-11 -> Niveau 20 : 15 points.\n"));
    }

    void rewriteKeepsTheFileMode()
    {
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        writeBytes(path, newFileBytes);
        // 0600 is set before the rewrite and must survive it rather than be replaced by a new
        // file's mode.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        playerfile::write(path, {"Ton niveau :", "2"});
        QCOMPARE(fileBytes(path), QByteArrayLiteral("Ton niveau :\n2\n"));
        QCOMPARE(modeOf(path), 0600);
    }

    void rewriteThroughALinkKeepsTheLink()
    {
        const QTemporaryDir dir;
        // The link stays a link, and the new bytes land in its target.
        const QString path = makeEntry(dir.path(), Entry::LinkToFile);
        playerfile::write(path, {"Ton niveau :", "2"});
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(fileBytes(dir.path() + QStringLiteral("/target")), QByteArrayLiteral("Ton niveau :\n2\n"));
    }

    // Nothing is renamed over a folder or a pipe, and no temporary file is left beside it.
    void writeRefusesWhatIsNotAFile_data()
    {
        QTest::addColumn<Entry>("kind");
        QTest::newRow("folder") << Entry::Folder;
        QTest::newRow("link to a folder") << Entry::LinkToFolder;
        QTest::newRow("pipe") << Entry::Pipe;
    }

    void writeRefusesWhatIsNotAFile()
    {
        QFETCH(Entry, kind);
        const QTemporaryDir dir;
        const QString path = makeEntry(dir.path(), kind);
        const QStringList before = folderNames(dir.path());
        // isDir follows links, so a link to a folder counts as a folder here too.
        const bool wasFolder = QFileInfo(path).isDir();
        // Both write and create must throw, adding no name beside the entry and turning nothing
        // into a plain file.
        QVERIFY_THROWS_EXCEPTION(AppError, playerfile::write(path, {"Ton niveau :"}));
        QVERIFY_THROWS_EXCEPTION(AppError, playerfile::create(path, QStringLiteral("1")));
        QCOMPARE(folderNames(dir.path()), before);
        QCOMPARE(QFileInfo(path).isDir(), wasFolder);
        QVERIFY(!QFileInfo(path).isFile());
    }

    // A save killed after it staged its copy left it in the staging folder: the next save goes through.
    void writeOverAStagedCopyLeftByAKill()
    {
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        writeBytes(path, newFileBytes);
        // The staging folder is named "..." beside the player files, and here it holds a read-only
        // copy left behind.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("...")));
        writeBytes(dir.path() + QStringLiteral("/.../Anna"), QByteArray(5000, 'x'));
        QVERIFY(QFile::setPermissions(dir.path() + QStringLiteral("/.../Anna"), QFile::ReadOwner));
        // The save must get past the read-only copy; afterwards only Anna is left, the staging
        // folder gone.
        playerfile::write(path, {"Ton niveau :", "2"});
        QCOMPARE(fileBytes(path), QByteArrayLiteral("Ton niveau :\n2\n"));
        QCOMPARE(folderNames(dir.path()), QStringList{QStringLiteral("Anna")});
    }

    // A file standing where the staging folder goes stops the save, which says so and changes nothing.
    void writeWhereTheStagingFolderCannotBe()
    {
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        writeBytes(path, newFileBytes);
        // A plain file named "..." stands where the staging folder goes.
        writeBytes(dir.path() + QStringLiteral("/..."), "pas un dossier");
        try {
            playerfile::write(path, {"Ton niveau :", "2"});
            QFAIL("saved without an error");
        } catch (const AppError &error) {
            const QString start = QStringLiteral("Impossible d'enregistrer le fichier du joueur « ") + path;
            // The message starts with the player's path and names « ... »; both files keep their
            // bytes and no name is added.
            QVERIFY2(error.message().startsWith(start), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("« ... »")), qPrintable(error.message()));
        }
        QCOMPARE(fileBytes(path), newFileBytes);
        QCOMPARE(fileBytes(dir.path() + QStringLiteral("/...")), QByteArray("pas un dossier"));
        QCOMPARE(folderNames(dir.path()), (QStringList{QStringLiteral("..."), QStringLiteral("Anna")}));
    }

    // Where the mode bits hold, a file that may not be written is not replaced behind its back.
    void writeRefusesAFileThatMayNotBeWritten()
    {
        // With effective user id 0 the mode bits refuse nothing, so the check cannot be made.
        if (::geteuid() == 0)
            QSKIP("root may write any file: the mode bits cannot refuse it here");
        const QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Anna");
        writeBytes(path, newFileBytes);
        // Only the owner's read bit is left, so the write must throw, leaving the bytes as they
        // were and no staging folder.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QVERIFY_THROWS_EXCEPTION(AppError, playerfile::write(path, {"Ton niveau :", "2"}));
        QCOMPARE(fileBytes(path), newFileBytes);
        QCOMPARE(folderNames(dir.path()), QStringList{QStringLiteral("Anna")});
    }

    // Only the staging folder's files go; real pupils, whatever their names, and anything not the save's stay.
    void removeLeftovers_data()
    {
        QTest::addColumn<QString>("staging");
        QTest::addColumn<QStringList>("after");
        // Names that start with full stops, including "...." and "...x", and a name with a dotted
        // suffix are real pupils, and every one must stay.
        const QStringList pupils{QStringLiteral(".x"), QStringLiteral("...."), QStringLiteral("...x"),
                                 QStringLiteral("Anna"), QStringLiteral("Anna.a1B2c3")};
        // Staged copies are removed together with the staging folder.
        QTest::newRow("staged copies") << QStringLiteral("copies") << pupils;
        QTest::newRow("no staging folder") << QStringLiteral("none") << pupils;
        // A subfolder keeps the staging folder in place; its files still go, and the subfolder
        // stays.
        QTest::newRow("a folder inside the staging folder")
            << QStringLiteral("subfolder") << QStringList{QStringLiteral("...")} + pupils;
        // A link in the staging folder's place stays, and the folder it points to is not touched.
        QTest::newRow("a link to another folder in its place")
            << QStringLiteral("link") << QStringList{QStringLiteral("...")} + pupils;
        QTest::newRow("a file in its place") << QStringLiteral("file") << QStringList{QStringLiteral("...")} + pupils;
    }

    void removeLeftovers()
    {
        QFETCH(QString, staging);
        QFETCH(QStringList, after);
        const QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/TRLN1/");
        const QString elsewhere = dir.path() + QStringLiteral("/ailleurs/");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(elsewhere));
        for (const char *pupil : {".x", "....", "...x", "Anna", "Anna.a1B2c3"})
            writeBytes(folder + pupil, newFileBytes);
        writeBytes(elsewhere + QStringLiteral("Anna"), newFileBytes);
        if (staging == QLatin1String("file"))
            writeBytes(folder + QStringLiteral("..."), newFileBytes);
        else if (staging == QLatin1String("link"))
            QVERIFY(QFile::link(elsewhere, folder + QStringLiteral("...")));
        else if (staging != QLatin1String("none"))
            QVERIFY(QDir().mkdir(folder + QStringLiteral("...")));
        if (staging == QLatin1String("copies") || staging == QLatin1String("subfolder")) {
            writeBytes(folder + QStringLiteral(".../Anna"), newFileBytes);
            // A partial copy of seven bytes, of the kind a save killed during writing could leave.
            writeBytes(folder + QStringLiteral(".../Anna.Zz9Yy8"), newFileBytes.left(7));
        }
        if (staging == QLatin1String("subfolder"))
            QVERIFY(QDir().mkdir(folder + QStringLiteral(".../classe")));
        playerfile::removeLeftovers(folder);
        // The expected names are sorted before the comparison, since "..." was put in front of the
        // pupils' names.
        after.sort();
        QCOMPARE(folderNames(folder), after);
        // Anna in the other folder must be untouched, even when the staging name is a link to that
        // folder.
        QCOMPARE(fileBytes(elsewhere + QStringLiteral("Anna")), newFileBytes);
        if (staging == QLatin1String("subfolder"))
            QCOMPARE(folderNames(folder + QStringLiteral("...")), QStringList{QStringLiteral("classe")});
    }

    void writeIntoAMissingFolderCreatesNothing()
    {
        const QTemporaryDir dir;
        // The parent folder "gone" is never made, so creating the file must fail.
        const QString path = dir.path() + QStringLiteral("/gone/Anna");
        try {
            playerfile::create(path, QStringLiteral("1"));
            QFAIL("created without an error");
        } catch (const AppError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("Impossible de créer le fichier du joueur")),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
        // Nothing at all is left in the temporary folder: neither "gone" nor a staging folder.
        QVERIFY(folderNames(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(PlayerFileTest)
#include "tst_playerfile.moc"
