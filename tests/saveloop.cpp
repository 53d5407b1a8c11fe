// A save for a test to kill at any moment: rewrites the player file through the program's own save code with
// NEW's lines, then OLD's, again and again, once it has said "ready". Only Qt Core, so that it starts at once.
//   saveloop PLAYERFILE OLD NEW

#include "apperror.h"
#include "playerfile.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: saveloop PLAYERFILE OLD NEW\n", stderr);
        return 2;
    }
    try {
        const QString path = QString::fromLocal8Bit(argv[1]);
        const QList<QByteArray> contents[] = {playerfile::readLines(QString::fromLocal8Bit(argv[3])),
                                              playerfile::readLines(QString::fromLocal8Bit(argv[2]))};
        std::puts("ready");
        std::fflush(stdout);
        for (;;) {
            for (const QList<QByteArray> &lines : contents)
                playerfile::write(path, lines);
        }
    } catch (const AppError &error) {
        std::fputs((error.message() + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    }
}
