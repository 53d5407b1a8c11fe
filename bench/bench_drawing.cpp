// What a key press costs (the question picture drawn and painted onto the drawing area, then the whole road from
// the key event to the window's backing store) and what a tick of the game clock costs (the gauge and the score).
//
//   bench_drawing --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "benchsupport.h"
#include "gauge.h"
#include "questionpicture.h"
#include "unit1.h"
#include "widgets.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

const QSize drawingAreaSize{911, 315};
const QSize gaugeSize{311, 87};

// The answers a pupil types and erases, one key at a time.
const QString typedAnswers[] = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1")};

// What dessinerSoustraction does at a key press: the picture painted again where the answer changed, and that part
// painted onto the drawing area's surface as the widget does.
void BM_QuestionPictureKeyPress(benchmark::State &state)
{
    QImage surface(drawingAreaSize, QImage::Format_RGB32);
    QImage picture;
    QuestionPicturePainter painter;
    painter.paint(picture, drawingAreaSize, {QStringLiteral("10 - 3"), {}, 10, 3, 70, true});
    int key = 0;
    for (auto _ : state) {
        const QRect changed =
            painter.paint(picture, drawingAreaSize, {QStringLiteral("10 - 3"), typedAnswers[key], 10, 3, 70, true});
        QPainter onSurface(&surface);
        onSurface.drawImage(changed.topLeft(), picture, changed);
        benchmark::DoNotOptimize(surface.constBits());
        key = (key + 1) % 3;
    }
}
BENCHMARK(BM_QuestionPictureKeyPress)->Unit(benchmark::kMicrosecond);

// The whole picture composed and painted at each key, for comparison with the painter's part.
void BM_QuestionPictureWhole(benchmark::State &state)
{
    QImage surface(drawingAreaSize, QImage::Format_RGB32);
    int key = 0;
    for (auto _ : state) {
        const QImage picture =
            composeQuestionPicture(drawingAreaSize, {QStringLiteral("10 - 3"), typedAnswers[key], 10, 3, 70, true});
        QPainter onSurface(&surface);
        onSurface.drawImage(0, 0, picture);
        benchmark::DoNotOptimize(surface.constBits());
        key = (key + 1) % 3;
    }
}
BENCHMARK(BM_QuestionPictureWhole)->Unit(benchmark::kMicrosecond);

// The window in a game, its question posed, the keys going to the check button.
class PlayingWindow
{
public:
    PlayingWindow()
    {
        window.show();
        window.Entree->hide();
        window.Commencer->hide();
        window.BitBtn5->setEnabled(true);
        window.BitBtn5->setFocus();
        window.state.questionText = QStringLiteral("10 - 3");
        window.state.minuend = 10;
        window.state.subtrahend = 3;
        window.state.veilErase = 70;
        window.dessinerSoustraction(QStringLiteral("10 - 3"), {}, 10, 3, 70);
        settle();
    }

private:
    TemporaryWorkDir m_workDir; // made before the window, which makes its player folder at once

public:
    TestForm1 window;
};

// The road of one key: the key event through the check button's filter, the picture drawn, and Qt's repaint of
// what changed into the backing store ("5", then Backspace).
void BM_KeyPressToBackingStore(benchmark::State &state)
{
    PlayingWindow playing;
    int key = 0;
    for (auto _ : state) {
        const bool digit = key == 0;
        QKeyEvent press(QEvent::KeyPress, digit ? Qt::Key_5 : Qt::Key_Backspace, Qt::NoModifier,
                        digit ? QStringLiteral("5") : QStringLiteral("\b"));
        QApplication::sendEvent(playing.window.BitBtn5, &press);
        settle();
        key ^= 1;
    }
}
BENCHMARK(BM_KeyPressToBackingStore)->Unit(benchmark::kMicrosecond);

// The drawing area's paint alone: the whole surface, as after a new question, and the answer line, as after a key.
void BM_SurfacePaint(benchmark::State &state)
{
    PlayingWindow playing;
    Surface *surface = playing.window.Image1;
    const QRect area = state.range(0) ? surface->rect() : QRect(0, 150, 400, 85);
    for (auto _ : state)
        surface->repaint(area);
}
BENCHMARK(BM_SurfacePaint)->Arg(1)->Arg(0)->ArgNames({"whole"})->Unit(benchmark::kMicrosecond);

// Questions posed and checked: the tokens and the veil change at every call, among the few values a game uses.
void BM_QuestionPictureNewQuestion(benchmark::State &state)
{
    QImage surface(drawingAreaSize, QImage::Format_RGB32);
    const std::pair<qint32, quint8> calls[] = {{7, 70}, {7, 120}, {9, 2}, {9, 255}};
    int call = 0;
    QImage picture;
    QuestionPicturePainter painter;
    for (auto _ : state) {
        const auto [a, e] = calls[call];
        const QRect changed = painter.paint(picture, drawingAreaSize, {QStringLiteral("7 - 2"), {}, a, 2, e, true});
        QPainter onSurface(&surface);
        onSurface.drawImage(changed.topLeft(), picture, changed);
        benchmark::DoNotOptimize(surface.constBits());
        call = (call + 1) % 4;
    }
}
BENCHMARK(BM_QuestionPictureNewQuestion)->Unit(benchmark::kMicrosecond);

// Every layer decoded and built again, for comparison with the kept layers.
void BM_QuestionPictureAfresh(benchmark::State &state)
{
    QImage surface(drawingAreaSize, QImage::Format_RGB32);
    for (auto _ : state) {
        const QImage picture = composeQuestionPictureAfresh(
            drawingAreaSize, {QStringLiteral("10 - 3"), QStringLiteral("7"), 10, 3, 70, true});
        QPainter painter(&surface);
        painter.drawImage(0, 0, picture);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_QuestionPictureAfresh)->Unit(benchmark::kMicrosecond);

// What lescore does at each tick: the gauge and its points on a fresh canvas.
void BM_Score(benchmark::State &state)
{
    qint32 ticks = 0;
    for (auto _ : state) {
        const QImage picture = scorePicture(gaugeSize, ticks / 10, ticks);
        benchmark::DoNotOptimize(picture.constBits());
        ticks = (ticks + 1) % 101;
    }
}
BENCHMARK(BM_Score)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
