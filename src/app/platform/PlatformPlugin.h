#pragma once

#include <QString>

class QQuickWindow;

namespace vantorel {

class ChannelMessenger;

// What a platform plug-in is handed when the host registers it.
struct PluginRegistrar {
    QString key;
    ChannelMessenger* messenger = nullptr;
    QQuickWindow* window = nullptr;
};

// A piece of platform glue that the host registers with the app.
class PlatformPlugin {
public:
    virtual ~PlatformPlugin() = default;
    virtual void registerWith(const PluginRegistrar& registrar) = 0;
};

} // namespace vantorel
