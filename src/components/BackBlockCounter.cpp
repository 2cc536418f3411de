#include "components/BackBlockCounter.h"

#include "store/AppController.h"

#include <QTimer>

namespace vantorel {

namespace {
BackBlockCounter* g_installed = nullptr;
} // namespace

BackBlockCounter::BackBlockCounter(StateProvider<bool>& flag)
    : m_flag(flag)
    , m_context(std::make_unique<QObject>())
{
}

BackBlockCounter::~BackBlockCounter()
{
    if (g_installed == this)
        g_installed = nullptr;
}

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
    QTimer::singleShot(0, m_context.get(), [this] { m_flag.set(m_holders > 0); });
}

BackBlockCounter* BackBlockCounter::app()
{
    if (g_installed)
        return g_installed;
    AppController& controller = AppController::instance();
    if (!controller.isAttached())
        return nullptr;
    static BackBlockCounter* appCounter = new BackBlockCounter(controller.container().backBlockProvider);
    return appCounter;
}

void BackBlockCounter::install(BackBlockCounter* counter)
{
    g_installed = counter;
}

BackBlockHold::BackBlockHold()
    : BackBlockHold(BackBlockCounter::app())
{
}

BackBlockHold::BackBlockHold(BackBlockCounter* counter)
    : m_counter(counter)
{
    if (m_counter)
        m_counter->acquire();
}

BackBlockHold::~BackBlockHold()
{
    if (m_counter)
        m_counter->release();
}

} // namespace vantorel
