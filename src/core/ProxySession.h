#pragma once

// The time during which the proxy is on: starting and stopping, the session
// tick (run time, then traffic, each pass one interval after the previous one
// finished), the group reloads and the debounced proxy selection.

#include "core/LandingProxy.h"
#include "model/protocol/ExternalProvider.h"
#include "model/protocol/Group.h"
#include "model/state/ComputeGroupsState.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace vantorel {

class CoreService;
class Debouncer;
class DebugLogFile;
class ProviderContainer;

struct ProxySessionHooks {
    // The AppController's initialised flag.
    std::function<bool()> isInitialised;
    std::function<bool()> isRestartInFlight;
    // restartCore(start): restarts, then starts the session with isInit true.
    std::function<QCoro::Task<>(bool)> restartCore;
    // applyProfile(silence, force, onSetupSent).
    std::function<QCoro::Task<QString>(bool, bool, std::function<void()>)> applyProfile;
    // The active, usable landing proxy.
    std::function<std::optional<LandingProxy>()> activeLandingProxy;
};

struct ProxySessionOptions {
    std::chrono::milliseconds tickInterval { 1000 };
    std::chrono::milliseconds groupsRetryDelay { 200 };
    std::chrono::milliseconds debounceWindow { 600 };
    // The app's instances when null.
    DebugLogFile* debugLog = nullptr;
    Debouncer* debouncer = nullptr;
};

class ProxySession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProxySession)

public:
    using TickTask = std::function<QCoro::Task<>()>;

    ProxySession(ProviderContainer& container, CoreService& core, ProxySessionHooks hooks,
        ProxySessionOptions options = {}, QObject* parent = nullptr);
    ~ProxySession() override;

    QCoro::Task<> updateRunningStatus(bool isStart, bool isInit = false);

    QCoro::Task<> startSessionTick(std::vector<TickTask> tasks);
    QCoro::Task<> runSessionTick(std::optional<std::vector<TickTask>> tasks = std::nullopt);
    QCoro::Task<> stopCoreSession();
    // The two tasks of a session: run time, then traffic.
    std::vector<TickTask> sessionTasks();
    QCoro::Task<> refreshTraffic();
    void updateRunTime();

    QCoro::Task<> updateGroups();
    void scheduleUpdateGroups();
    QCoro::Task<QList<Group>> fetchGroups();
    static QList<Group> computeGroupsOf(const ComputeGroupsState& state);

    void selectGroupProxy(const QString& groupName, const QString& proxyName);
    void switchGlobalToLanding();
    void updateExternalProviderInState(const std::optional<ExternalProvider>& provider);

    bool pendingInitStatus() const { return m_pendingInitStatus; }
    std::optional<QDateTime> sessionStartTime() const { return m_startTime; }
    bool isTickScheduled() const { return m_tickTimer && m_tickTimer->isActive(); }

Q_SIGNALS:
    // After each finished pass of the tick.
    void tickPassed();
    void groupsUpdated();
    void proxySelected();

private:
    QCoro::Task<> runSelection(QString groupName, QString proxyName);
    DebugLogFile& debugLog() const;
    Debouncer& debouncer() const;

    ProviderContainer& m_container;
    CoreService& m_core;
    ProxySessionHooks m_hooks;
    ProxySessionOptions m_options;
    bool m_pendingInitStatus = true;
    std::optional<QDateTime> m_startTime;
    QPointer<QTimer> m_tickTimer;
    std::vector<TickTask> m_tasks;
    bool m_passRunning = false;
};

} // namespace vantorel
