/*
 * Hands each plug-in a registrar made from its key, the messenger and the window, then keeps it,
 * so that lookups and the key list follow the order of the add calls.
 */
#include "app/platform/PluginRegistry.h"

#include "common/MethodChannel.h"

namespace vantorel {

PluginRegistry::PluginRegistry(ChannelMessenger& messenger, QQuickWindow* window)
    : m_messenger(messenger)
    , m_window(window)
{
}

PluginRegistry::~PluginRegistry() = default;

PluginRegistrar PluginRegistry::registrarFor(const QString& key) const
{
    return PluginRegistrar{key, &m_messenger, m_window};
}

void PluginRegistry::add(const QString& key, std::unique_ptr<PlatformPlugin> plugin)
{
    Q_ASSERT(!find<PlatformPlugin>(key));
    // Registration comes before storing: if it throws, no entry is left.
    plugin->registerWith(registrarFor(key));
    m_plugins.push_back(Entry{key, std::move(plugin)});
}

QList<QString> PluginRegistry::keys() const
{
    QList<QString> result;
    for (const auto& entry : m_plugins)
        result.append(entry.key);
    return result;
}

} // namespace vantorel
