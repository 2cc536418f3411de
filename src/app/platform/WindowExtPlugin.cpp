/*
 * Keeps the registrar's messenger and sends the termination call through it; without a messenger,
 * terminate() does nothing.
 */
#include "app/platform/WindowExtPlugin.h"

#include "common/HostChannels.h"
#include "common/MethodChannel.h"

namespace vantorel {

void WindowExtPlugin::registerWith(const PluginRegistrar& registrar)
{
    m_messenger = registrar.messenger;
}

void WindowExtPlugin::terminate() const
{
    if (m_messenger)
        m_messenger->invoke(channels::windowExt(), MethodCall{channels::shouldTerminate(), {}});
}

} // namespace vantorel
