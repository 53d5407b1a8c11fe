// A save for a test to kill at any moment: rewrites the player file through the program's own save code with
// NEW's lines, then OLD's, again and again, once it has said "ready". Only Qt Core, so that it starts at once.
//   saveloop PLAYERFILE OLD NEW
// Or a program that saves games beside another: once told "go" on its input, adds COUNT games to the file as it
// stands, "TAG 1" to "TAG COUNT", as a window that loaded it once would.
//   saveloop --games PLAYERFILE COUNT TAG

#include "apperror.h"
#include "playerfile.h"

#include <cstdio>
#include <cstring>

namespace {

void rewriteForever(const QString &path, const QString &oldFile, const QString &newFile)
{
    const QList<QByteArray> contents[] = {playerfile::readLines(newFile), playerfile::readLines(oldFile)};
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        for (const QList<QByteArray> &lines : contents)
            playerfile::write(path, lines);
    }
}

void addGames(const QString &path, int count, const QString &tag)
{
    const QList<QByteArray> loaded = playerfile::readLines(path);
    std::puts("ready");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return;
    for (int game = 1; game <= count; ++game)
        playerfile::addGame(path, 3, loaded, QStringLiteral("%1 %2").arg(tag).arg(game));
}

} // namespace

int main(int argc, char *argv[])
{
    const bool games = argc == 5 && std::strcmp(argv[1], "--games") == 0;
    if (argc != 4 && !games) {
        std::fputs("usage: saveloop PLAYERFILE OLD NEW | saveloop --games PLAYERFILE COUNT TAG\n", stderr);
        return 2;
    }
    try {
        if (games)
            addGames(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), QString::fromLocal8Bit(argv[4]));
        else
            rewriteForever(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                           QString::fromLocal8Bit(argv[3]));
    } catch (const AppError &error) {
        std::fputs((error.message() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    }
    return 0;
}
