/*
 * Decouples the arrival of core events from their handling. Incoming events are copied into a
 * queue, and one posted drain empties it on a later turn of the event loop, passing each event to
 * the registered listeners. Decoding happens per listener inside a try block, so a malformed event
 * or throwing handler is logged and the next listener still gets its turn. Asynchronous handlers
 * are left running, with a small wrapper coroutine to report their failures.
 */
#include "core/CoreEventDispatcher.h"

#include "common/DebugLogFile.h"
#include "core/CoreConnection.h"
#include "core/CoreError.h"
#include "core/CoreEventListener.h"

#include <QCoroTask>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

// Awaits a handler that was started, so that its failure is still reported.
QCoro::Task<> watchHandler(QCoro::Task<> handler, QString failureLine, DebugLogFile* log)
{
    try {
        // The task and the log line are taken by value because deliver returns, ending its locals,
        // while the handler may still be suspended.
        co_await std::move(handler);
    } catch (...) {
        log->logError(failureLine, errorTextOf(std::current_exception()));
    }
}

} // namespace

CoreEventDispatcher::CoreEventDispatcher(DebugLogFile* log, QObject* parent)
    : QObject(parent)
    , m_log(log)
{
}

CoreEventDispatcher::~CoreEventDispatcher() = default;

DebugLogFile& CoreEventDispatcher::debugLog() const
{
    return m_log ? *m_log : DebugLogFile::instance();
}

void CoreEventDispatcher::attach(CoreConnection& connection)
{
    connect(&connection, &CoreConnection::coreEvent, this, &CoreEventDispatcher::addCoreEvent);
}

void CoreEventDispatcher::addCoreEvent(const CoreEvent& event)
{
    m_queue.push_back(event);
    // One posted drain serves a whole burst: three events added before the event loop runs produce
    // one call, which delivers all three.
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    QMetaObject::invokeMethod(this, &CoreEventDispatcher::drain, Qt::QueuedConnection);
}

void CoreEventDispatcher::addCoreEventListener(CoreEventListener* listener)
{
    // Null and already registered listeners are ignored, so adding one twice does not deliver
    // events twice.
    if (listener && !m_listeners.contains(listener))
        m_listeners.append(listener);
}

void CoreEventDispatcher::removeCoreEventListener(CoreEventListener* listener)
{
    m_listeners.removeAll(listener);
}

void CoreEventDispatcher::drain()
{
    // Cleared before the loop, so an event added by a handler may post another drain; if this loop
    // takes that event first, the later drain finds an empty queue.
    m_drainScheduled = false;
    QPointer<CoreEventDispatcher> self(this);
    while (self && !m_queue.empty()) {
        const CoreEvent event = std::move(m_queue.front());
        // Removed before delivery, so queuedCount no longer includes the event while its handlers
        // run.
        m_queue.pop_front();
        dispatchCoreEvent(event);
    }
}

void CoreEventDispatcher::dispatchCoreEvent(const CoreEvent& event)
{
    // Listeners added meanwhile wait for the next event; one removed meanwhile
    // (and perhaps destroyed) is skipped.
    const QList<CoreEventListener*> listeners = m_listeners;
    for (CoreEventListener* listener : listeners)
        if (m_listeners.contains(listener))
            deliver(listener, event);
}

void CoreEventDispatcher::deliver(CoreEventListener* listener, const CoreEvent& event)
{
    const QString failureLine = u"[core] dispatch "_s + enumWireName(event.type) + u" event failed"_s;
    try {
        const Json& data = event.data.json();
        switch (event.type) {
        case CoreEventType::log:
            listener->onLog(Log::fromJson(data));
            break;
        case CoreEventType::delay:
            listener->onDelay(Delay::fromJson(data));
            break;
        case CoreEventType::request:
            listener->onRequest(TrackerInfo::fromJson(data));
            break;
        case CoreEventType::loaded:
            watchHandler(listener->onLoaded(fromJson<QString>(data)), failureLine, &debugLog());
            break;
        case CoreEventType::crash:
            watchHandler(listener->onCrash(fromJson<QString>(data)), failureLine, &debugLog());
            break;
        }
    } catch (...) {
        debugLog().logError(failureLine, errorTextOf(std::current_exception()));
    }
}

} // namespace vantorel
