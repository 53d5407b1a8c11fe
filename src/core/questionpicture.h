#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <QtGlobal>

// What a question picture shows: the bar with a tokens, b of them under the cover (when showCover), the amber
// veil whose inside is erased by e, the question line and the answer line. a and b are both 0 (no question posed
// yet) or 1 <= b <= a <= 10. A default scene is the picture before the first question.
struct QuestionScene
{
    QString questionText;
    QString answerText;
    qint32 a = 0; // the minuend
    qint32 b = 0; // the subtrahend
    quint8 e = 88; // the veil's erase
    bool showCover = true;
    bool operator==(const QuestionScene &) const = default;
};

// The question picture, opaque, of the given size. The layers that do not depend on the texts are kept between
// calls.
QImage composeQuestionPicture(QSize size, const QuestionScene &scene);

// The same picture with every layer decoded and built again for this call alone; it must equal
// composeQuestionPicture pixel for pixel, which is what lets the kept layers be trusted.
QImage composeQuestionPictureAfresh(QSize size, const QuestionScene &scene);

// Paints the question picture into an image its caller keeps, as composeQuestionPicture makes it. While the image
// holds what the last call painted and only the answer changes, as at each key press, only the answer line is
// painted again, over a kept copy of the picture without it.
class QuestionPicturePainter
{
public:
    // Returns the part of the picture that changed: empty when nothing did.
    QRect paint(QImage &picture, QSize size, const QuestionScene &scene);

private:
    // What the kept copy shows: the scene with its answer left out.
    QSize m_size;
    QuestionScene m_allButAnswerScene;
    QImage m_allButAnswer;
    QString m_answerText;
    QRect m_answerArea;
    qint64 m_paintedKey = 0;
};

// The font of the two lines: 36 pixels for the question, 65 for the answer.
QFont questionPictureFont(int pixelSize);

// Where the cover's left edge lies so that it hides exactly b of the a tokens (same range as above).
qint32 coverX(qint32 a, qint32 b);

// Lowers the alpha of every pixel of rect (as QRect counts them, clipped to the image) to
// alpha * (256 - e) / 256, rounded down; a pixel whose alpha reaches 0 becomes fully transparent, colour and all.
// Works on straight (not premultiplied) alpha: an image in another format is converted to QImage::Format_ARGB32.
void eraseAlpha(QImage &image, const QRect &rect, quint8 e);
