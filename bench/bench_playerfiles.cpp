// What choosing a pupil costs, from the choice in the player list to the history list painted: a long history,
// a line of 10 MB, and a file too large to be a pupil's, refused with the error box.
//
//   bench_playerfiles --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "benchsupport.h"
#include "playerfile.h"
#include "unit1.h"
#include "widgets.h"

#include <QComboBox>
#include <QFile>
#include <optional>

namespace {

const QString pupil = QStringLiteral("Zed");

QByteArray header()
{
    return QByteArrayLiteral("Ton niveau :\n3\nTes r\xc3\xa9sultats :\n");
}

QByteArray games(int count)
{
    QByteArray bytes;
    for (int game = 0; game < count; ++game)
        bytes += QStringLiteral("%1-3-09 -> Niveau 3 : %2 points.\n").arg(game % 28 + 1).arg(game % 40 + 10).toUtf8();
    return bytes;
}

// A shown window whose player folder holds the pupil's file, as this benchmark makes it.
class ChoosingWindow
{
public:
    explicit ChoosingWindow(const QByteArray &bytes, qint64 sparseSize = 0)
    {
        const QString folder = m_workDir.playerFolder();
        QDir().mkpath(folder);
        QFile file(folder + pupil);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        file.close();
        // A file of zeros left sparse takes no room: a reader that read it all would show here.
        if (sparseSize > 0)
            file.resize(sparseSize);
        window.emplace();
        window->show();
        settle();
    }

    // The pupil chosen in the list, and the history list painted.
    void choose()
    {
        window->ComboBox1->setCurrentIndex(window->ComboBox1->findText(pupil));
        window->ListBox1->repaint();
        settle();
    }

    // Back to nobody chosen: the history list empty.
    void forget() { window->ComboBox1->setEditText(QStringLiteral("Qui joue ?")); }

private:
    TemporaryWorkDir m_workDir; // made before the window, which lists its player folder at once

public:
    std::optional<TestForm1> window;
};

// Chooses the pupil again and again; the rows that the list showed are counted.
void chooseRepeatedly(benchmark::State &state, ChoosingWindow &choosing)
{
    int rows = 0;
    for (auto _ : state) {
        choosing.choose();
        state.PauseTiming();
        rows = choosing.window->ListBox1->count();
        choosing.forget();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}

void BM_ChooseLongHistory(benchmark::State &state)
{
    ChoosingWindow choosing(header() + games(int(state.range(0))));
    chooseRepeatedly(state, choosing);
}
// A million games come near the million lines that a file may hold.
BENCHMARK(BM_ChooseLongHistory)->Arg(100000)->Arg(1000000)->ArgNames({"games"})->Unit(benchmark::kMillisecond);

void BM_ChooseLongLine(benchmark::State &state)
{
    ChoosingWindow choosing(header() + games(10) + QByteArray(state.range(0) << 20, 'x') + '\n' + games(10));
    chooseRepeatedly(state, choosing);
}
BENCHMARK(BM_ChooseLongLine)->Arg(10)->ArgNames({"MiB"})->Unit(benchmark::kMillisecond);

// The error box is answered as soon as it shows: the time runs from the choice to the box on the screen and
// closed again.
void BM_RefuseHugeFile(benchmark::State &state)
{
    ChoosingWindow choosing(header() + games(10), state.range(0) << 20);
    MessageBoxWatcher watcher;
    chooseRepeatedly(state, choosing);
    state.counters["boxes"] = double(watcher.texts().size());
}
BENCHMARK(BM_RefuseHugeFile)->Arg(200)->ArgNames({"MiB"})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
