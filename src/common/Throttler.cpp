/*
 * Keeps one open window per tag in m_windows. throttle() drops a call whose tag has an entry;
 * otherwise it sets an alarm, stores the window and runs the work either now or from the alarm,
 * which then removes the entry.
 */
#include "common/Throttler.h"

#include <QPointer>

namespace vantorel {

Throttler::Throttler(QObject* parent)
    : Throttler(Clock::steady(), parent)
{
}

Throttler::Throttler(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

Throttler::~Throttler() = default;

Throttler& Throttler::instance()
{
    static Throttler* throttler = new Throttler(); // kept until exit, like the event loop it serves
    return *throttler;
}

bool Throttler::throttle(
    FunctionTag tag, std::function<void()> work, std::chrono::milliseconds duration, bool leading, QObject* owner)
{
    if (isWaiting(tag))
        return true;
    const QPointer<QObject> guard(owner);
    // A null guard alone could mean no owner was given or the owner is gone; this flag tells them
    // apart.
    const bool guarded = owner != nullptr;
    const quint64 call = ++m_calls;
    std::function<void()> trailing = leading ? std::function<void()>() : std::move(work);
    std::shared_ptr<Clock::Alarm> end
        = m_clock.after(duration, [this, tag, call, guard, guarded, trailing = std::move(trailing)]() {
              if (trailing && (!guarded || guard))
                  trailing();
              // The work may have cancelled or restarted the tag; only end our own window.
              if (const auto it = m_windows.constFind(tag); it != m_windows.cend() && it->call == call)
                  m_windows.remove(tag);
          });
    // Stored before leading work runs, so a call for the same tag from inside that work is
    // dropped.
    m_windows.insert(tag, Window { std::move(end), call });
    if (leading && (!guarded || guard))
        work();
    return false;
}

void Throttler::cancel(FunctionTag tag)
{
    m_windows.remove(tag);
}

} // namespace vantorel
