#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace vantorel {

class DebugLogFile;

// What the exit sequence undoes and stops. An absent step is skipped (its
// manager was never created).
struct ExitSteps final {
    // First, at once: nothing new starts from here on (debounced work, watchers,
    // timers, the start-up), and tools still running are ended.
    std::function<void()> stopActivity;
    // Run at the same time, and all of them waited for: the pending
    // configuration save and the three undo steps.
    std::function<QCoro::Task<>()> saveState;
    std::function<QCoro::Task<>()> restoreDns;
    std::function<QCoro::Task<>()> clearSystemProxy;
    std::function<void()> removeTray;
    // Ends the core (waiting at most 3 s) and removes its socket file.
    std::function<QCoro::Task<>()> stopCore;
    // The in-app log line "exit".
    std::function<void()> logExit;
    std::function<void()> closeWindow;
    // Ends the process with the code.
    std::function<void(int)> exitProcess;
};

// The one way the app ends: nothing new starts, then DNS back, system proxy
// cleared, tray icon gone (beside the configuration save), core stopped,
// window closed, exit code 0. A step that fails is logged and
// the next step runs all the same, so the core is always stopped and the proxy
// always cleared; a step that hangs is cut short by the watchdog.
class ExitSequence final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExitSequence)
public:
    static constexpr std::chrono::milliseconds kWatchdog{8000};

    // log: nullptr for the app's debug-log file.
    explicit ExitSequence(ExitSteps steps, DebugLogFile* log = nullptr,
        std::chrono::milliseconds watchdog = kWatchdog, QObject* parent = nullptr);
    ~ExitSequence() override;

    // The first call runs the sequence; later calls return at once.
    QCoro::Task<> handleExit();
    bool isExiting() const { return m_exiting; }

    void closeWindowAndExit();

    void setSteps(ExitSteps steps) { m_steps = std::move(steps); }
    const ExitSteps& steps() const { return m_steps; }

public Q_SLOTS:
    // Starts handleExit without waiting for it (quit paths that cannot wait).
    void requestExit();

Q_SIGNALS:
    void exitStarted();

private:
    static QCoro::Task<> runStep(QString name, std::function<QCoro::Task<>()> step, DebugLogFile* log);
    DebugLogFile* log() const;

    ExitSteps m_steps;
    DebugLogFile* m_log;
    std::chrono::milliseconds m_watchdog;
    bool m_exiting = false;
    bool m_ended = false;
};

} // namespace vantorel
