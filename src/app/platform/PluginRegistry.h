#pragma once

#include "app/platform/PlatformPlugin.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace vantorel {

// The registry the host fills with the platform plug-ins, in its fixed order.
// It owns the plug-ins for the life of the process.
class PluginRegistry final {
public:
    PluginRegistry(ChannelMessenger& messenger, QQuickWindow* window);
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;
    ~PluginRegistry();

    // A registrar under a key unique to one plug-in.
    PluginRegistrar registrarFor(const QString& key) const;

    // Registers the plug-in under its key and keeps it.
    void add(const QString& key, std::unique_ptr<PlatformPlugin> plugin);

    // The plug-in registered under the key, when it is of type T.
    template <class T> T* find(const QString& key) const
    {
        for (const auto& entry : m_plugins)
            if (entry.key == key)
                return dynamic_cast<T*>(entry.plugin.get());
        return nullptr;
    }

    // The keys in the order they were registered.
    QList<QString> keys() const;

    ChannelMessenger& messenger() const { return m_messenger; }
    QQuickWindow* window() const { return m_window; }

private:
    struct Entry {
        QString key;
        std::unique_ptr<PlatformPlugin> plugin;
    };
    ChannelMessenger& m_messenger;
    QQuickWindow* m_window;
    std::vector<Entry> m_plugins;
};

} // namespace vantorel
