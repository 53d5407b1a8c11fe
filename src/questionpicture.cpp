/*
 * Builds the question picture as a white ARGB32 image of the requested size, and finds the cover's
 * left edge from the shared token positions.
 */
#include "questionpicture.h"

#include "tables.h"

QImage composeQuestionPicture(QSize size, const QString &, const QString &, qint32, qint32, quint8, bool)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    return picture;
}

qint32 coverX(qint32 a, qint32 b)
{
    // With a = 7 and b = 3, the first branch gives 181 - 498 = -317. With a = 4 and b = 1, the
    // second gives tokenX[3] + 106 = 287.
    if (a > 5 && b > a - 5 && b <= 9)
        return tokenX[std::size_t(b)] - 498;
    return tokenX[std::size_t(a - b)] + 106;
}

void eraseAlpha(QImage &, const QRect &, quint8) {}
