#pragma once

#include "app/platform/PlatformPlugin.h"

namespace vantorel {

// Carries the system's quit request to the app as "shouldTerminate" on the
// window_ext channel. The app ends the process itself, through its exit sequence.
class WindowExtPlugin final : public PlatformPlugin {
public:
    static QString key() { return QStringLiteral("window_ext"); }

    void registerWith(const PluginRegistrar& registrar) override;

    // The termination hook: sends "shouldTerminate" to the app once per call.
    void terminate() const;

private:
    ChannelMessenger* m_messenger = nullptr;
};

} // namespace vantorel
