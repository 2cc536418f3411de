#pragma once

#include <QObject>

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

    // A quit request: cancelled; the app hears "shouldTerminate" over window_ext.
    TerminateReply applicationShouldTerminate();

    // The user reopens the app: without visible windows, every window is shown,
    // raised and activated.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);

    // Turns SIGTERM and SIGINT into quit requests.
    void watchTerminationSignals();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PluginRegistry& m_plugins;
    class SignalBridge;
    SignalBridge* m_signals = nullptr;
};

} // namespace vantorel::host
