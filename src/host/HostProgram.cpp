#include "host/HostProgram.h"

#include "app/AppRuntime.h"
#include "app/platform/PluginRegistry.h"
#include "common/HostChannels.h"
#include "host/AppDelegate.h"
#include "host/GeneratedPlugins.h"
#include "host/LaunchAtLoginHandler.h"
#include "host/LoginItemService.h"
#include "host/MainWindow.h"

#include <QCoreApplication>

namespace vantorel::host {

HostProgram::HostProgram(std::unique_ptr<LoginItemService> loginItems)
    : m_loginItems(std::move(loginItems))
    , m_window(std::make_unique<MainWindow>())
{
    // The host answers launch at login itself, before any plug-in exists.
    m_messenger.setHandler(channels::launchAtStartup(),
                           [this](const MethodCall& call) { return handleLaunchAtLogin(*m_loginItems, call); });
    m_plugins = std::make_unique<PluginRegistry>(m_messenger, m_window.get());
    registerGeneratedPlugins(*m_plugins);
    m_delegate = std::make_unique<AppDelegate>(*m_plugins);
}

HostProgram::~HostProgram()
{
    m_app.reset();
    m_delegate.reset();
    m_plugins.reset();
    m_window.reset();
}

QString HostProgram::startApp()
{
    AppRuntimeOptions options;
    options.launchArgs = QCoreApplication::arguments().mid(1);
    return startApp(std::move(options));
}

QString HostProgram::startApp(AppRuntimeOptions options)
{
    m_app = std::make_unique<AppRuntime>(AppHost{m_window.get(), m_plugins.get()}, std::move(options));
    // The app listens on window_ext from here on: a quit request kept until now goes through.
    m_delegate->deliverPendingQuit();
    return m_app->start();
}

} // namespace vantorel::host
