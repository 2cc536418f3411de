#include "common/Debouncer.h"

namespace vantorel {

Debouncer::Debouncer(QObject* parent)
    : QObject(parent)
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
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, tag, timer]() { fire(tag, timer); });
    m_pending.insert(tag, Pending { timer, std::move(work) });
    timer->start(duration);
}

void Debouncer::fire(FunctionTag tag, QTimer* timer)
{
    const auto it = m_pending.find(tag);
    if (it == m_pending.end() || it->timer != timer)
        return;
    // The tag is idle before the work runs, so the work may debounce it again.
    std::function<void()> work = std::move(it->work);
    m_pending.erase(it);
    timer->deleteLater();
    if (!m_exiting)
        work();
}

void Debouncer::cancelDebounce(FunctionTag tag)
{
    const auto it = m_pending.find(tag);
    if (it == m_pending.end())
        return;
    it->timer->stop();
    it->timer->deleteLater();
    m_pending.erase(it);
}

void Debouncer::beginExit()
{
    if (m_exiting)
        return;
    std::function<void()> save;
    if (const auto it = m_pending.find(FunctionTag::savePreferences); it != m_pending.end())
        save = std::move(it->work);
    for (const auto& pending : std::as_const(m_pending)) {
        pending.timer->stop();
        pending.timer->deleteLater();
    }
    m_pending.clear();
    m_exiting = true;
    if (save)
        save();
}

} // namespace vantorel
