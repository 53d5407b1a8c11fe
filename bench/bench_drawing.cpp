// What a key press costs (the question picture composed and painted onto the drawing area) and what a tick
// of the game clock costs (the gauge and the score).
//
//   bench_drawing --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "gauge.h"
#include "questionpicture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QSize drawingAreaSize{911, 315};
const QSize gaugeSize{311, 87};

// What dessinerSoustraction does: compose the picture, then paint it onto the drawing area's surface as the
// widget does.
void drawQuestion(QImage &surface, const QString &questionText, const QString &answerText, qint32 a, qint32 b,
                  quint8 e)
{
    const QImage picture = composeQuestionPicture(drawingAreaSize, questionText, answerText, a, b, e, true);
    QPainter painter(&surface);
    painter.drawImage(0, 0, picture);
    benchmark::DoNotOptimize(surface.constBits());
}

// Typing an answer: only the answer text changes from one call to the next.
void BM_QuestionPictureKeyPress(benchmark::State &state)
{
    QImage surface(drawingAreaSize, QImage::Format_ARGB32_Premultiplied);
    const QString answers[] = {QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("1")};
    int key = 0;
    for (auto _ : state) {
        drawQuestion(surface, QStringLiteral("10 - 3"), answers[key], 10, 3, 70);
        key = (key + 1) % 3;
    }
}
BENCHMARK(BM_QuestionPictureKeyPress)->Unit(benchmark::kMicrosecond);

// Questions posed and checked: the tokens and the veil change at every call, among the few values a game uses.
void BM_QuestionPictureNewQuestion(benchmark::State &state)
{
    QImage surface(drawingAreaSize, QImage::Format_ARGB32_Premultiplied);
    const std::pair<qint32, quint8> calls[] = {{7, 70}, {7, 120}, {9, 2}, {9, 255}};
    int call = 0;
    for (auto _ : state) {
        drawQuestion(surface, QStringLiteral("7 - 2"), {}, calls[call].first, 2, calls[call].second);
        call = (call + 1) % 4;
    }
}
BENCHMARK(BM_QuestionPictureNewQuestion)->Unit(benchmark::kMicrosecond);

// Every layer decoded and built again, for comparison with the kept layers.
void BM_QuestionPictureAfresh(benchmark::State &state)
{
    QImage surface(drawingAreaSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const QImage picture =
            composeQuestionPictureAfresh(drawingAreaSize, QStringLiteral("10 - 3"), QStringLiteral("7"), 10, 3, 70, true);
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
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
