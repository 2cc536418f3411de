/*
 * Turns acquire and release calls into a holder count, and writes the shared flag from that count
 * on a later event loop turn.
 */
#include "components/BackBlockCounter.h"

#include <QTimer>

namespace vantorel {

BackBlockCounter::BackBlockCounter(StateProvider<bool>& flag)
    : m_flag(&flag)
{
}

BackBlockCounter::~BackBlockCounter() = default;

void BackBlockCounter::acquire()
{
    ++m_holders;
    schedule();
}

void BackBlockCounter::release()
{
    if (m_holders > 0)
        --m_holders;
    schedule();
}

void BackBlockCounter::schedule()
{
    // Whatever happened in this frame, the flag ends up as the count says.
    QTimer::singleShot(0, m_context.get(), [this] { m_flag->set(m_holders > 0); });
}

BackBlockHold::BackBlockHold(BackBlockCounter* counter)
    : m_counter(counter)
    , m_alive(counter ? counter->lifetime() : nullptr)
{
    if (m_counter)
        m_counter->acquire();
}

BackBlockHold::~BackBlockHold()
{
    if (m_counter && m_alive)
        m_counter->release();
}

} // namespace vantorel
