/*
 * Publishes the memory used by the app, plus that of the core when it is connected, and repeats
 * this while somebody is polling. Users are counted: the first start schedules a reading and the
 * last stop drops the timer. The next reading is timed only after the current one has ended, so a
 * slow core answer stretches the interval.
 */
#include "pages/main/MemoryMonitor.h"

#include "common/AppLog.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include <unistd.h>

#if defined(Q_OS_MACOS)
#include <mach/mach.h>
#endif

namespace vantorel {

qint64 processResidentMemory()
{
#if defined(Q_OS_MACOS)
    // macOS has no /proc: the task's own basic information.
    mach_task_basic_info_data_t info {};
    mach_msg_type_number_t count = MACH_TASK_BASIC_INFO_COUNT;
    if (task_info(mach_task_self(), MACH_TASK_BASIC_INFO, reinterpret_cast<task_info_t>(&info), &count) != KERN_SUCCESS)
        return 0;
    return qint64(info.resident_size);
#else
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    // The second field counts resident pages: 2560 pages of 4096 bytes are 10485760 bytes.
    return fields[1].toLongLong() * qint64(sysconf(_SC_PAGESIZE));
#endif
}

MemoryMonitor::MemoryMonitor(Sources sources, QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{
    if (!m_sources.resident)
        m_sources.resident = processResidentMemory;
    if (!m_sources.clock)
        m_sources.clock = &Clock::steady();
}

void MemoryMonitor::startPolling()
{
    // Only the first user starts the cycle, and the reading waits for the event loop.
    if (++m_users == 1)
        QTimer::singleShot(0, this, [this]() {
            // The user may have stopped again before the event loop got here.
            if (m_users > 0)
                pollMemoryUsage();
        });
}

void MemoryMonitor::stopPolling()
{
    // A surplus stop cannot push the count below zero.
    if (m_users > 0 && --m_users == 0)
        m_next.reset();
}

void MemoryMonitor::pollMemoryUsage()
{
    readThenRearm(QPointer<MemoryMonitor>(this));
}

QCoro::Task<void> MemoryMonitor::readThenRearm(QPointer<MemoryMonitor> self)
{
    QCoro::Task<void> reading = self->readMemoryUsage();
    co_await reading;
    // The monitor may have been destroyed, or its last user may have left, during the wait.
    if (self && self->m_users > 0) {
        MemoryMonitor* monitor = self;
        self->m_next = self->m_sources.clock->after(
            std::chrono::milliseconds(self->m_interval), [monitor] { monitor->pollMemoryUsage(); });
    }
}


QCoro::Task<void> MemoryMonitor::readMemoryUsage()
{
    QPointer<MemoryMonitor> self(this);
    qint64 rss = m_sources.resident();
    // If any of these conditions fails, the app's own memory is published alone.
    if (m_sources.coreConnected && m_sources.coreConnected() && m_sources.coreMemory) {
        QCoro::Task<std::optional<qint64>> core = m_sources.coreMemory();
        const std::optional<qint64> bytes = co_await core;
        if (!self)
            co_return;
        // An answer that is not a whole number counts the app's memory only
        // this time; the polling goes on.
        if (bytes)
            rss += *bytes;
        else
            logAppMessage(QStringLiteral("memory: unreadable core answer"), LogLevel::warning);
    }
    self->memory.set(rss);
    Q_EMIT self->readingDone();
}

} // namespace vantorel
