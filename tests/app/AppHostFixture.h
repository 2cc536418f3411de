#pragma once

#include "TempHome.h"
#include "app/AppRuntime.h"
#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowExtPlugin.h"
#include "app/platform/WindowManagerPlugin.h"
#include "common/AppPaths.h"
#include "common/MethodChannel.h"
#include "store/Preferences.h"

#include <QDir>
#include <QList>
#include <QQuickWindow>

#include <memory>

namespace vantorel::test {

// What the host program gives the app, in a temporary home: a window, the
// window plug-ins and the messenger; the test creates the AppRuntime itself.
class AppHostFixture : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        AppPaths::resetInstance();
        m_window = std::make_unique<QQuickWindow>();
        m_plugins = std::make_unique<PluginRegistry>(m_messenger, m_window.get());
        m_plugins->add(WindowExtPlugin::key(), std::make_unique<WindowExtPlugin>());
        m_plugins->add(WindowManagerPlugin::key(), std::make_unique<WindowManagerPlugin>());
    }
    void TearDown() override
    {
        m_app.reset();
        m_plugins.reset();
        m_window.reset();
        Preferences::resetInstance();
        TempHome::TearDown();
    }
    // The app's data folder inside the temporary home.
    QString dataDir() const { return path(QStringLiteral("data")); }

    ChannelMessenger m_messenger;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<PluginRegistry> m_plugins;
    std::unique_ptr<AppRuntime> m_app;
    QList<int> m_exitCodes;
};

} // namespace vantorel::test
