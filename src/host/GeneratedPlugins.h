#pragma once

namespace vantorel {
class PluginRegistry;
}

namespace vantorel::host {

// Registers the platform plug-ins with the app, always in the same order.
void registerGeneratedPlugins(PluginRegistry& registry);

} // namespace vantorel::host
