#pragma once

#include "model/protocol/CoreEvent.h"

#include <QList>
#include <QObject>

#include <deque>

namespace vantorel {

class CoreConnection;
class CoreEventListener;
class DebugLogFile;

// Queues the core's events and hands each, in order, to every registered
// listener. An event is delivered after the code that queued it has returned.
class CoreEventDispatcher final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoreEventDispatcher)

public:
    // The app's debug-log file when log is null.
    explicit CoreEventDispatcher(DebugLogFile* log = nullptr, QObject* parent = nullptr);
    ~CoreEventDispatcher() override;

    // Queues every event line of the connection (and its crash reports).
    void attach(CoreConnection& connection);

    void addCoreEvent(const CoreEvent& event);
    // A listener must be removed before it is destroyed.
    void addCoreEventListener(CoreEventListener* listener);
    void removeCoreEventListener(CoreEventListener* listener);

    qsizetype queuedCount() const { return qsizetype(m_queue.size()); }

private:
    void drain();
    void dispatchCoreEvent(const CoreEvent& event);
    void deliver(CoreEventListener* listener, const CoreEvent& event);
    DebugLogFile& debugLog() const;

    DebugLogFile* m_log;
    std::deque<CoreEvent> m_queue;
    bool m_drainScheduled = false;
    QList<CoreEventListener*> m_listeners;
};

} // namespace vantorel
