// The one main of every benchmark program: a Qt application (on the offscreen
// platform with the software renderer for the view benchmarks), then Google Benchmark.
// A benchmark that stops with an error (SkipWithError) makes the program fail,
// so a run in CI stops the landing.
#include <benchmark/benchmark.h>

#ifdef VANTOREL_BENCH_GUI
#include <QGuiApplication>
#include <QQuickWindow>
using BenchApplication = QGuiApplication;
#else
#include <QCoreApplication>
using BenchApplication = QCoreApplication;
#endif

#include <memory>

namespace {

// The display reporter the flags ask for, noting whether any run failed.
class FailureNotingReporter final : public benchmark::BenchmarkReporter {
public:
    FailureNotingReporter()
        : m_display(benchmark::CreateDefaultDisplayReporter())
    {
    }
    bool ReportContext(const Context& context) override { return m_display->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_failed = m_failed || run.error_occurred;
        m_display->ReportRuns(runs);
    }
    void Finalize() override { m_display->Finalize(); }
    bool failed() const { return m_failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
    bool m_failed = false;
};

} // namespace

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
    FailureNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
