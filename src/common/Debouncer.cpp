/*
 * Holds at most one pending call per tag, each with its own alarm and a running number. A new call
 * replaces the tag's old one and restarts the wait: with 600 ms, calls at 0, 200 and 400 ms lead
 * to one run at 1000 ms. The alarm leads to fire(), which runs the work only if its number is
 * still the tag's.
 */
#include "common/Debouncer.h"

namespace vantorel {

Debouncer::Debouncer(QObject* parent)
    : Debouncer(Clock::steady(), parent)
{
}

Debouncer::Debouncer(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{
}

Debouncer::~Debouncer() = default;

Debouncer& Debouncer::instance()
{
    static Debouncer* debouncer = new Debouncer(); // kept until exit, like the event loop it serves
    return *debouncer;
}

void Debouncer::debounce(
    FunctionTag tag, std::function<void()> work, std::chrono::milliseconds duration, QObject* owner)
{
    if (m_exiting)
        return;
    cancelDebounce(tag);
    if (owner) {
        work = [guard = QPointer<QObject>(owner), work = std::move(work)]() {
            if (guard)
                work();
        };
    }
    const quint64 call = ++m_calls;
    std::shared_ptr<Clock::Alarm> alarm = m_clock.after(duration, [this, tag, call]() { fire(tag, call); });
    m_pending.insert(tag, Pending { std::move(alarm), std::move(work), call });
}

void Debouncer::fire(FunctionTag tag, quint64 call)
{
    const auto it = m_pending.find(tag);
    if (it == m_pending.end() || it->call != call)
        return;
    // The tag is idle before the work runs, so the work may debounce it again.
    std::function<void()> work = std::move(it->work);
    // Destroys the entry and the alarm now calling, so the work had to be moved out first.
    m_pending.erase(it);
    if (!m_exiting)
        work();
}

void Debouncer::cancelDebounce(FunctionTag tag)
{
    m_pending.remove(tag);
}

void Debouncer::beginExit()
{
    if (m_exiting)
        return;
    std::function<void()> save;
    if (const auto it = m_pending.find(FunctionTag::savePreferences); it != m_pending.end())
        save = std::move(it->work);
    m_pending.clear();
    // Set before the save runs, so whatever the save tries to debounce is refused.
    m_exiting = true;
    if (save)
        save();
}

} // namespace vantorel
