#pragma once

// The memory notifier: the last reading of the app's and the core's memory,
// kept for the life of the app; and the two-second polling of the memory
// card, which runs only while a card is shown.

#include "common/Clock.h"
#include "store/state/StateProvider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace vantorel {

// The app process's resident set size in bytes (0 when unknown).
qint64 processResidentMemory();

class MemoryMonitor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemoryMonitor)

public:
    struct Sources {
        std::function<qint64()> resident;
        std::function<bool()> coreConnected;
        // None when the answer is not a whole number.
        std::function<QCoro::Task<std::optional<qint64>>()> coreMemory;
        // What the pause between readings waits on; the steady clock when none.
        Clock* clock = nullptr;
    };
    explicit MemoryMonitor(Sources sources, QObject* parent = nullptr);

    StateProvider<qint64> memory { QStringLiteral("memoryNotifier"), 0 };

    // Counted users: polling runs while at least one card is shown.
    void startPolling();
    void stopPolling();
    bool isPolling() const { return m_users > 0; }
    void setInterval(int ms) { m_interval = ms; }
    // One reading: the app's resident memory plus the core's, when connected.
    QCoro::Task<void> readMemoryUsage();

Q_SIGNALS:
    void readingDone();

private:
    void pollMemoryUsage();
    static QCoro::Task<void> readThenRearm(QPointer<MemoryMonitor> self);

    Sources m_sources;
    int m_interval = 2000;
    // The next reading; none while one runs or no card is shown.
    std::unique_ptr<Clock::Alarm> m_next;
    int m_users = 0;
};

} // namespace vantorel
