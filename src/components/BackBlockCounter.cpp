#include "components/BackBlockCounter.h"

#include "store/AppController.h"

#include <QTimer>

namespace vantorel {

namespace {
BackBlockCounter* g_installed = nullptr;
} // namespace

BackBlockCounter::BackBlockCounter(StateProvider<bool>& flag)
    : m_flag(&flag)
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
    QTimer::singleShot(0, m_context.get(), [this] {
        if (StateProvider<bool>* flag = target())
            flag->set(m_holders > 0);
    });
}

StateProvider<bool>* BackBlockCounter::target() const
{
    if (m_flag)
        return m_flag;
    // The app's counter outlives a run of the app (holds point at it), and a
    // container that is gone must not be written: it follows the attached one.
    AppController& controller = AppController::instance();
    return controller.isAttached() ? &controller.container().backBlockProvider : nullptr;
}

BackBlockCounter* BackBlockCounter::app()
{
    if (g_installed)
        return g_installed;
    AppController& controller = AppController::instance();
    if (!controller.isAttached())
        return nullptr;
    static BackBlockCounter* appCounter = new BackBlockCounter();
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
