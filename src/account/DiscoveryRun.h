#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace vantorel {

// The discovery run in flight, shared by every caller that waits for it.
class DiscoveryRun final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiscoveryRun)

public:
    DiscoveryRun() = default;

    void complete(const std::optional<QString>& result);
    bool isDone() const { return m_done; }
    // The run's base URL; nothing when it found none or `limit` passed first
    // (the run itself goes on).
    QCoro::Task<std::optional<QString>> wait(std::optional<std::chrono::milliseconds> limit);

Q_SIGNALS:
    void finished();

private:
    bool m_done = false;
    std::optional<QString> m_result;
};

} // namespace vantorel
