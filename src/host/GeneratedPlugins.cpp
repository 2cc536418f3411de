#include "host/GeneratedPlugins.h"

#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowExtPlugin.h"
#include "app/platform/WindowManagerPlugin.h"

namespace vantorel::host {

void registerGeneratedPlugins(PluginRegistry& registry)
{
    // The order is fixed: window_ext before the window manager, as the last two.
    registry.add(WindowExtPlugin::key(), std::make_unique<WindowExtPlugin>());
    registry.add(WindowManagerPlugin::key(), std::make_unique<WindowManagerPlugin>());
}

} // namespace vantorel::host
