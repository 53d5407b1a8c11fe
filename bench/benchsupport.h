#pragma once

// What the benchmarks share besides the tests' window and working directory: Qt's pending work done, and main.

#include "testsupport.h"

#include <QApplication>
#include <benchmark/benchmark.h>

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
