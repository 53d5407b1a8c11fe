#pragma once

// What the benchmarks share: a working directory of their own, and Qt's pending work done.

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// A new empty folder made the working directory while it lives, so that the window makes its player folder there.
class TemporaryWorkDir
{
public:
    TemporaryWorkDir() { QDir::setCurrent(m_dir.path()); }
    ~TemporaryWorkDir() { QDir::setCurrent(m_previous); }
    TemporaryWorkDir(const TemporaryWorkDir &) = delete;
    TemporaryWorkDir &operator=(const TemporaryWorkDir &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QString m_previous = QDir::currentPath();
    QTemporaryDir m_dir;
};

// Lets Qt deliver what is posted and paint what is due into the backing store.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The benchmarks' main: the window shown off the screen unless a display is asked for.
inline int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The offscreen platform's notes on what it cannot do (raise a window) would bury the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
