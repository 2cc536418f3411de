#pragma once

#include "common/MethodChannel.h"

#include <QString>

#include <memory>

#include "app/AppRuntime.h"

namespace vantorel {
class PluginRegistry;
} // namespace vantorel

namespace vantorel::host {

class AppDelegate;
class LoginItemService;
class MainWindow;

// Everything the host program sets up around the app, in the order it must
// happen: window, launch-at-login channel, plug-ins, then the app itself.
class HostProgram final {
public:
    explicit HostProgram(std::unique_ptr<LoginItemService> loginItems);
    HostProgram(const HostProgram&) = delete;
    HostProgram& operator=(const HostProgram&) = delete;
    ~HostProgram();

    // Starts the app in the window. Answers an error text, empty on success.
    QString startApp();
    QString startApp(AppRuntimeOptions options);

    MainWindow& window() const { return *m_window; }
    ChannelMessenger& messenger() { return m_messenger; }
    PluginRegistry& plugins() const { return *m_plugins; }
    AppDelegate& delegate() const { return *m_delegate; }
    AppRuntime* app() const { return m_app.get(); }

private:
    ChannelMessenger m_messenger;
    std::unique_ptr<LoginItemService> m_loginItems;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<PluginRegistry> m_plugins;
    std::unique_ptr<AppDelegate> m_delegate;
    std::unique_ptr<AppRuntime> m_app;
};

} // namespace vantorel::host
