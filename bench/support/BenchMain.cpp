// The one main of every benchmark program: a Qt application (on the offscreen
// platform with the software renderer for the view benchmarks), then Google Benchmark.
#include <benchmark/benchmark.h>

#ifdef VANTOREL_BENCH_GUI
#include <QGuiApplication>
#include <QQuickWindow>
using BenchApplication = QGuiApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
#ifdef VANTOREL_BENCH_GUI
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
#endif
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
