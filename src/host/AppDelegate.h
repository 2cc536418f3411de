#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace vantorel {
class PluginRegistry;
}

namespace vantorel::host {

// The application's delegate: the process lives on when the window closes,
// every quit request is cancelled and handed to the app, and reopening brings
// the windows back.
class AppDelegate final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppDelegate)
public:
    enum class TerminateReply { Cancel = 0, Now = 1 };

    explicit AppDelegate(PluginRegistry& plugins, QObject* parent = nullptr);
    ~AppDelegate() override;

    static bool shouldTerminateAfterLastWindowClosed() { return false; }
    static bool supportsSecureRestorableState() { return true; }

    // The app's own watchdog (8 s) plus a margin: after that the host ends the
    // process itself, whatever the app is doing.
    static constexpr std::chrono::milliseconds kExitWatchdog{9000};
    // How long the children ended at the watchdog get before they are killed.
    static constexpr std::chrono::milliseconds kChildGrace{500};

    // A quit request: cancelled; the app hears "shouldTerminate" over window_ext.
    // A request that comes before the app listens is kept until it does.
    TerminateReply applicationShouldTerminate();
    // Hands a kept quit request to the app once it listens on window_ext.
    void deliverPendingQuit();
    bool isQuitPending() const { return m_quitPending; }

    // Tests: another time limit, and what ends the process (default: _Exit(0)).
    void setExitWatchdog(std::chrono::milliseconds limit, std::function<void()> onExpired = {});

    // The user reopens the app: without visible windows, every window is shown,
    // raised and activated.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // Turns SIGTERM and SIGINT into quit requests.
    void watchTerminationSignals();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startExitWatchdog();
    void sendQuit();

    PluginRegistry& m_plugins;
    bool m_quitPending = false;
    std::chrono::milliseconds m_watchdogLimit = kExitWatchdog;
    std::function<void()> m_onWatchdog;
    // A thread of its own, so that it fires even when the event loop is stuck.
    std::thread m_watchdog;
    std::mutex m_watchdogMutex;
    std::condition_variable m_watchdogWake;
    bool m_watchdogCancelled = false;
    class SignalBridge;
    SignalBridge* m_signals = nullptr;
};

} // namespace vantorel::host
