// 100,000 debug-log lines written in a burst: how fast the caller gets its
// lines onto the chain, how fast they reach the disk, and that none is lost.
#include "common/DebugLogFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace vantorel;

namespace {

constexpr int kLines = 100000;

qint64 countLines(const QString& path)
{
    QFile file(path);
    // -1 can never equal the expected count, so a log that cannot be opened fails the check as
    // well.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().count('\n');
}

void BM_DebugLogBurst(benchmark::State& state)
{
    const QString message = QStringLiteral("[core] delay update proxy=node-0042 group=GLOBAL delay=123");
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Vantorel.log"));
        auto log = std::make_unique<DebugLogFile>([path] { return path; });
        state.ResumeTiming();

        QElapsedTimer queued;
        queued.start();
        for (int i = 0; i < kLines; ++i)
            log->debugLogInfo(message);
        // Taken before waiting for the disk, so it covers only the calls that hand over the lines.
        const double queueSeconds = double(queued.nsecsElapsed()) / 1e9;
        if (!log->waitForWrites(120000)) {
            state.SkipWithError("the write chain did not finish");
            return;
        }
        // The same timer keeps running, so this includes the queueing time and the disk rate
        // cannot exceed the caller's.
        const double totalSeconds = double(queued.nsecsElapsed()) / 1e9;

        state.PauseTiming();
        const qint64 written = countLines(path);
        // The message holds no line break, so one newline per call is expected; extra lines fail
        // the check just as missing ones do.
        if (written != kLines) {
            state.SkipWithError(("lines lost: " + std::to_string(kLines - written)).c_str());
            return;
        }
        state.counters["caller_lines_per_s"] = kLines / queueSeconds;
        state.counters["disk_lines_per_s"] = kLines / totalSeconds;
        state.counters["lines_written"] = double(written);
        // Ends the log while timing is paused and before its folder is removed at the end of the
        // iteration.
        log.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DebugLogBurst)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
