/*
 * Holds a guarded pointer to the registrar's window, hides it once and passes later requests on
 * while it exists.
 */
#include "app/platform/WindowManagerPlugin.h"

namespace vantorel {

void WindowManagerPlugin::registerWith(const PluginRegistrar& registrar)
{
    m_window = registrar.window;
    hideAtLaunch();
}

void WindowManagerPlugin::hideAtLaunch()
{
    // Without a window the step stays open, so a later call can still hide one.
    if (m_configured || !m_window)
        return;
    m_configured = true;
    m_window->hide();
}

void WindowManagerPlugin::show()
{
    if (m_window)
        m_window->show();
}

void WindowManagerPlugin::hide()
{
    if (m_window)
        m_window->hide();
}

void WindowManagerPlugin::focus()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

bool WindowManagerPlugin::isVisible() const
{
    return m_window && m_window->isVisible();
}

} // namespace vantorel
