#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// The player name while no pupil is chosen.
inline const QString noPlayerName = QStringLiteral("null");

// Everything a run of the program remembers between two events. The window owns one, so every test
// starts from a fresh program.
struct GameState
{
    qint32 score = 0;
    qint32 elapsedTicks = 0;
    qint32 normalTop = 0;
    qint32 normalLeft = 0;
    qint32 normalWidth = 0;
    qint32 normalHeight = 0;
    // The rows of the last four questions posed, oldest first: recentRows[3] is the newest.
    std::array<qint32, 4> recentRows{0, 0, 0, 0};
    QString playerName;
    QByteArray lineBuffer;
    // Every line of the loaded pupil's file, as its bytes: the history list shows them, a save writes them back.
    QList<QByteArray> historyLines;
    QString questionText;
    QString answerText;
    qint32 questionRow = 0;
    qint32 expectedResult = 0;
    qint32 minuend = 0;
    qint32 subtrahend = 0;
    qint32 wrongAttempts = 0;
    qint32 displayMode = 0;
    qint32 randomOffset = 0;
    qint32 pauseTicks = 0;
    qint32 firstRow = 1;
    qint32 lastRow = 9;
    qint32 level = 1;
    qint32 resultSaved = 0;
    qint32 questionSolved = 0;
    qint32 veilErase = 88;
    qint32 intervalBonus = 0;
    bool showCover = true;
};
