// Arbitrary bytes as a player file: splitting them into lines and reading the level line must never crash,
// leak or hang, the lines must come back unchanged from the way a save writes them, and the level line
// must agree with a plain decimal reading of it.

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
std::optional<qint32> decimalReading(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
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

std::optional<qint32> levelOf(const QString &text)
{
    try {
        return playerfile::parseLevel(text, path);
    } catch (const AppError &) {
        return std::nullopt;
    }
}

void checkLevelLine(const QString &text)
{
    const std::optional<qint32> level = levelOf(text);
    require(level == decimalReading(text));
    if (level)
        require(levelOf(QString::number(*level)) == level);
}

// The bytes a save writes for these lines.
QByteArray savedBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + '\n';
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = playerfile::splitLines(bytes);
    require(lines.size() <= bytes.size());
    for (const QString &line : lines)
        require(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    require(playerfile::splitLines(savedBytes(lines)) == lines);
    checkLevelLine(lines.value(1));
    checkLevelLine(QString::fromUtf8(bytes));
    return 0;
}
