#pragma once

#include "QmlWarnings.h"
#include "TempHome.h"
#include "app/AppRuntime.h"
#include "app/platform/PluginRegistry.h"
#include "app/platform/WindowExtPlugin.h"
#include "app/platform/WindowManagerPlugin.h"
#include "common/AppPaths.h"
#include "common/MethodChannel.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"

#include <QDir>
#include <QList>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace vantorel::test {

// What the host program gives the app, in a temporary home: a window, the
// window plug-ins and the messenger; startApp() runs the app over them.
class AppHostFixture : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_qmlWarnings = std::make_unique<QmlWarningGuard>();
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
        // Any QML warning of the run fails the test.
        m_qmlWarnings.reset();
        TempHome::TearDown();
    }
    // The app's data folder inside the temporary home.
    QString dataDir() const { return path(QStringLiteral("data")); }

    // Starts the app in the data folder with an in-memory key store and the
    // exit codes recorded; `tweak` adjusts the options first. Returns while
    // the start-up runs (it has taken the lock by then).
    AppRuntime& launchApp(const std::function<void(AppRuntimeOptions&)>& tweak = {})
    {
        AppRuntimeOptions options;
        options.homeDir = dataDir();
        options.makeSecureStore = [] { return std::make_unique<MemorySecureStore>(); };
        options.exitProcess = [this](int code) { m_exitCodes.append(code); };
        if (tweak)
            tweak(options);
        m_app = std::make_unique<AppRuntime>(AppHost { m_window.get(), m_plugins.get() }, options);
        EXPECT_EQ(m_app->start(), QString());
        return *m_app;
    }

    // launchApp, then waits until the start-up has finished or the app found
    // another instance running.
    AppRuntime& startApp(const std::function<void(AppRuntimeOptions&)>& tweak = {}, int timeoutMs = 30000)
    {
        launchApp(tweak);
        QSignalSpy finished(m_app.get(), &AppRuntime::startupFinished);
        // A failure before the first await has finished already.
        const auto over = [&] {
            return finished.count() > 0 || m_app->stage() == AppRuntime::Stage::secondInstance
                || m_app->stage() == AppRuntime::Stage::initFailed;
        };
        EXPECT_TRUE(over() || QTest::qWaitFor(over, timeoutMs)) << "start-up did not finish";
        return *m_app;
    }

    // The whole start-up against the stand-in core.
    static void useStandInCore(AppRuntimeOptions& options)
    {
        options.discoverApiHost = false;
        options.coreExecutablePath = QStringLiteral(VANTOREL_BIN_DIR "/QlxCore");
    }

    std::unique_ptr<QmlWarningGuard> m_qmlWarnings;
    ChannelMessenger m_messenger;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<PluginRegistry> m_plugins;
    std::unique_ptr<AppRuntime> m_app;
    QList<int> m_exitCodes;
};

} // namespace vantorel::test
