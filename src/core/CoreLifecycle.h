#pragma once

#include "common/Clock.h"
#include "model/Enums.h"
#include "store/state/StateProvider.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vantorel {

class CoreLatch;
class CoreService;
class Debouncer;
class DebugLogFile;
class MixedPortCheck;

// What the lifecycle needs from the app around it. Empty hooks do nothing
// (and give false, "", 0 or an empty key).
struct CoreLifecycleHooks {
    // isStartProvider: the proxy session is on.
    std::function<bool()> isSessionRunning;
    // updateRunningStatus(true, isInit = true): start the session after a restart.
    std::function<QCoro::Task<>()> startSessionAfterRestart;
    // applyProfile with force.
    std::function<QCoro::Task<>()> applyProfileForced;
    // updateGroups.
    std::function<QCoro::Task<>()> updateGroups;
    // The start-up's geodata step: creates the home folder, grants access to it
    // and writes the geodata files; throws DataDirWriteException.
    std::function<QCoro::Task<>()> writeGeoDataFiles;
    std::function<QString()> homeDir;
    // versionProvider: the operating system's major version.
    std::function<qint64()> osVersion;
    // The configuration key (32 bytes), kept by the encrypted file format.
    std::function<QCoro::Task<QByteArray>()> loadDataCodecKey;
    // A toast while the root view is mounted.
    std::function<void(const QString&)> showStartError;
    // The blocking message dialog (title tip, no cancel) with this text.
    std::function<void(const QString&)> showDataDirDialog;
};

struct CoreLifecycleLimits {
    std::chrono::milliseconds restart { 60000 };
    std::chrono::milliseconds recoveryInterval { 5000 };
    int recoveryAttempts = 3;
};

// Brings the core from nothing to a usable state and back after failures:
// start after the mixed-port check, initialisation, restarts (one at a time,
// later callers join it) and automatic recovery within fixed limits. Keeps
// coreStatusProvider truthful. Runs on the user-interface thread.
class CoreLifecycle final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoreLifecycle)

public:
    struct Options {
        CoreLifecycleLimits limits;
        // The app's debug-log file and debouncer when null.
        DebugLogFile* debugLog = nullptr;
        Debouncer* debouncer = nullptr;
        // Measures the time between recoveries; the steady clock when null.
        Clock* clock = nullptr;
    };

    CoreLifecycle(CoreService& service, MixedPortCheck& portCheck, StateProvider<CoreStatus>& coreStatus,
        CoreLifecycleHooks hooks, Options options, QObject* parent = nullptr);
    ~CoreLifecycle() override;

    // Leaves the status at connected or disconnected; a start error is shown.
    QCoro::Task<> startCoreWithPortCheck();
    // Initialises the core unless it already is; a refusal is logged and
    // leaves the status as the start left it.
    QCoro::Task<> initCore();
    // Completes when the restart (its own or the one it joined) has finished;
    // fails when that restart failed or passed its time limit. One restart
    // runs at a time: a call during another's stop-start-init joins it, a
    // call during its closing apply or session start waits for that to end.
    QCoro::Task<> restartCore(bool start = false);
    // The same for a profile apply that needs the core restarted (the first
    // TUN consent): that apply may be a restart's closing one, so it never
    // waits for one.
    QCoro::Task<> restartCoreWithinApply(bool start = false);
    // reason: "crash" or "setup-failed". Never fails.
    QCoro::Task<> autoRecoverCore(QString reason, bool restoreStart = false);
    // Whether an error of an operation is the core's fault.
    bool isCoreFailure(const QString& errorText) const;

    bool isRestarting() const { return m_restarting; }
    bool isRestartInFlight() const { return static_cast<bool>(m_inFlight); }
    bool isRecovering() const { return m_recovering; }
    int recoveryAttempts() const { return m_recoveryAttempts; }
    bool isDataDirUnwritable() const { return m_dataDirUnwritable; }
    // Set by the exit sequence: no recovery from then on.
    bool isExiting() const { return m_exiting; }
    void setExiting(bool exiting) { m_exiting = exiting; }

    CoreService& service() const { return m_service; }
    StateProvider<CoreStatus>& coreStatus() const { return m_coreStatus; }

private:
    struct Run;
    struct Steps;

    QCoro::Task<> joinOrRestart(bool start, bool waitForTails);
    QCoro::Task<> runTail(bool start);
    QCoro::Task<> runCoreRestart(bool start, std::shared_ptr<Run> run);
    void releaseInFlight(const std::shared_ptr<Run>& run);
    QCoro::Task<> runRestartSteps(std::shared_ptr<Steps> steps);
    QCoro::Task<> startWithPortCheck(std::shared_ptr<Steps> steps);
    QCoro::Task<> initialise(std::shared_ptr<Steps> steps);
    QCoro::Task<> startSession();
    DebugLogFile& debugLog() const;
    Debouncer& debouncer() const;

    CoreService& m_service;
    MixedPortCheck& m_portCheck;
    StateProvider<CoreStatus>& m_coreStatus;
    CoreLifecycleHooks m_hooks;
    Options m_options;

    std::shared_ptr<Run> m_inFlight;
    // Restart tails (the apply or session start after stop-start-init) that
    // run, and what fires when the last of them has ended.
    int m_tails = 0;
    std::shared_ptr<CoreLatch> m_tailsEnded;
    // The work of the latest restart, abandoned when it passes the time limit.
    std::shared_ptr<Steps> m_latestSteps;
    bool m_restarting = false;
    bool m_recovering = false;
    int m_recoveryAttempts = 0;
    std::optional<Clock::Duration> m_lastRecovery;
    bool m_exiting = false;
    bool m_dataDirUnwritable = false;
};

} // namespace vantorel
