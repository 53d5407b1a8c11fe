#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>

// The question picture: the bar with a tokens, b of them under the cover, the amber veil whose inside is
// erased by e, the question line and the answer line.
QImage composeQuestionPicture(QSize size, const QString &questionText, const QString &answerText, qint32 a,
                              qint32 b, quint8 e, bool showCover);

// Where the cover's left edge lies so that it hides exactly b of the a tokens.
qint32 coverX(qint32 a, qint32 b);

// Lowers the alpha of every pixel inside the rectangle to alpha * (256 - e) / 256, rounded down; a pixel whose
// alpha reaches 0 becomes fully transparent. The image must be in QImage::Format_ARGB32.
void eraseAlpha(QImage &image, const QRect &rect, quint8 e);
