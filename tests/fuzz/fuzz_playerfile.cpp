// Arbitrary bytes as a player file: splitting them into lines and reading the level line must never crash,
// leak or hang, the lines must keep every byte but the line ends and come back unchanged from the way a save
// writes them, and the level line must agree with a plain decimal reading of it.

#include "apperror.h"
#include "playerfile.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

const QString path = QStringLiteral("./Eleves/TRLN1/fuzz");

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// What std::from_chars makes of the text once the blanks and tabs before it and a "+" sign are dropped.
std::optional<qint32> decimalReading(const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size() && (bytes.at(at) == ' ' || bytes.at(at) == '\t'))
        ++at;
    // from_chars takes a "-" but no "+"; a "+" before another sign stays, so that both readings refuse it.
    if (at + 1 < bytes.size() && bytes.at(at) == '+' && bytes.at(at + 1) != '-' && bytes.at(at + 1) != '+')
        ++at;
    const char *first = bytes.constData() + at;
    const char *last = bytes.constData() + bytes.size();
    qint32 value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<qint32> levelOf(const QByteArray &text)
{
    try {
        return playerfile::parseLevel(text, path);
    } catch (const AppError &error) {
        // However long the text, the message quotes only its start.
        require(error.message().size() < 200);
        return std::nullopt;
    }
}

void checkLevelLine(const QByteArray &text)
{
    const std::optional<qint32> level = levelOf(text);
    require(level == decimalReading(text));
    if (level)
        require(levelOf(QByteArray::number(*level)) == level);
}

// The bytes a save writes for these lines.
QByteArray savedBytes(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + '\n';
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> lines = playerfile::splitLines(bytes);
    require(lines.size() <= bytes.size());
    qsizetype kept = 0;
    for (const QByteArray &line : lines) {
        require(!line.contains('\n') && !line.contains('\r'));
        kept += line.size();
    }
    // Only line ends are dropped: every other byte comes back.
    require(kept == bytes.size() - bytes.count('\n') - bytes.count('\r'));
    require(playerfile::splitLines(savedBytes(lines)) == lines);
    checkLevelLine(lines.value(1));
    checkLevelLine(bytes);
    return 0;
}
