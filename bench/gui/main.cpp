/*
 * Runs the registered benchmarks under a QApplication, built first so widgets can exist and Qt
 * consumes its own arguments.
 */
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char* argv[]) {
    // The windows are measured without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
