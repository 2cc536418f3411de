#pragma once

// The longest stretch the user-interface thread went without running its
// event loop while a benchmark's work ran, sampled by a 1 ms timer, and that
// thread's CPU time meanwhile. A wall-clock gap also counts time the thread
// waited for a CPU on a busy machine; the CPU time is what the work cost it.
// Reported beside the benchmark's time, never checked against a limit.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <time.h>

namespace vantorel::bench {

inline double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

class LoopWatch {
public:
    LoopWatch()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { note(); });
    }

    // Starts a watched stretch; the longest block is kept over all stretches.
    void start()
    {
        m_cpuBefore = threadCpuMs();
        m_gap.start();
        m_gapCpuMs = m_cpuBefore;
        m_ticker.start();
    }
    void stop()
    {
        if (!m_ticker.isActive())
            return;
        note();
        m_ticker.stop();
        m_cpuMs = std::max(m_cpuMs, threadCpuMs() - m_cpuBefore);
    }

    double longestBlockMs() const { return m_longestMs; }
    // The most CPU time the thread spent in one block: what the work itself
    // cost, where a busy machine stretches the block's wall time.
    double longestWorkMs() const { return m_longestWorkMs; }
    double uiThreadCpuMs() const { return m_cpuMs; }

    // "longest_block_ms", "longest_work_ms" and "ui_thread_cpu_ms" beside the benchmark's time.
    void report(benchmark::State& state) const
    {
        state.counters["longest_block_ms"] = m_longestMs;
        state.counters["longest_work_ms"] = m_longestWorkMs;
        state.counters["ui_thread_cpu_ms"] = m_cpuMs;
    }

private:
    void note()
    {
        const double gapMs = double(m_gap.nsecsElapsed()) / 1e6;
        const double cpuMs = threadCpuMs();
        // VT_BENCH_TRACE=1 names each block over a frame, to find where it lies,
        // and how much of it the thread worked (the rest it waited: for a CPU,
        // a lock, or the renderer's pacing of frames).
        if (gapMs > 16 && qEnvironmentVariableIsSet("VT_BENCH_TRACE"))
            qWarning("blocked %.1f ms, %.1f ms of it working", gapMs, cpuMs - m_gapCpuMs);
        m_longestMs = std::max(m_longestMs, gapMs);
        m_longestWorkMs = std::max(m_longestWorkMs, cpuMs - m_gapCpuMs);
        m_gap.restart();
        m_gapCpuMs = cpuMs;
    }

    QTimer m_ticker;
    QElapsedTimer m_gap;
    double m_longestMs = 0;
    double m_longestWorkMs = 0;
    double m_cpuMs = 0;
    double m_cpuBefore = 0;
    double m_gapCpuMs = 0;
};

// Stops the watch when it goes out of scope, also when the work throws.
class WatchedStretch {
public:
    explicit WatchedStretch(LoopWatch& watch)
        : m_watch(watch)
    {
        m_watch.start();
    }
    ~WatchedStretch() { m_watch.stop(); }
    WatchedStretch(const WatchedStretch&) = delete;
    WatchedStretch& operator=(const WatchedStretch&) = delete;

private:
    LoopWatch& m_watch;
};

// Runs the event loop until the condition holds, false past the timeout.
// QTest::qWaitFor sleeps 10 ms between its rounds, which a watch would count
// as a block of the thread; this waits for events instead.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake;
    wake.start(5);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

} // namespace vantorel::bench
