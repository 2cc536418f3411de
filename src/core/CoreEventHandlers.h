#pragma once

#include "common/CappedList.h"
#include "core/CoreEventListener.h"
#include "model/protocol/ExternalProvider.h"
#include "store/state/StateProvider.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace vantorel {

class CoreLifecycle;
class Debouncer;
class DebugLogFile;

// The state the core's events are carried into, and the app's reactions.
struct CoreEventTargets {
    StateProvider<CappedList<Log>>& logs;
    StateProvider<CappedList<TrackerInfo>>& requests;
    StateProvider<QList<ExternalProvider>>& providers;
    // addDelayResult: stores a delay in delayDataSourceProvider.
    std::function<void(const Delay&)> addDelayResult;
    // The debounced groups reload (600 ms).
    std::function<void()> scheduleUpdateGroups;
    // isStartProvider.
    std::function<bool()> isSessionRunning;
    // The app's lifecycle state is resumed (foreground).
    std::function<bool()> isForeground;
    // A toast above the root view, and one through the listener's view.
    std::function<void(const QString&)> showMessage;
    std::function<void(const QString&)> showMessageFromContext;
};

// The event handlers of the app's core-state listener: log, delay, request,
// loaded and crash events into their providers, with the debounced groups
// reloads and, after a crash, automatic recovery.
class CoreEventHandlers final : public QObject, public CoreEventListener {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoreEventHandlers)

public:
    struct Options {
        // The wait after the last delay or provider-loaded event before the groups reload is scheduled.
        std::chrono::milliseconds updateDelayWait { 5000 };
        std::chrono::milliseconds loadedProviderWait { 5000 };
        // The app's when null.
        Debouncer* debouncer = nullptr;
        DebugLogFile* debugLog = nullptr;
    };

    CoreEventHandlers(CoreLifecycle& lifecycle, CoreEventTargets targets, Options options, QObject* parent = nullptr);
    ~CoreEventHandlers() override;

    void onLog(const Log& log) override;
    void onDelay(const Delay& delay) override;
    void onRequest(const TrackerInfo& request) override;
    QCoro::Task<> onLoaded(QString providerName) override;
    QCoro::Task<> onCrash(QString message) override;

    // The entry of the provider's name replaced by it; nothing without one.
    static void updateExternalProviderInState(
        StateProvider<QList<ExternalProvider>>& providers, const std::optional<ExternalProvider>& provider);

private:
    Debouncer& debouncer() const;
    DebugLogFile& debugLog() const;

    CoreLifecycle& m_lifecycle;
    CoreEventTargets m_targets;
    Options m_options;
};

} // namespace vantorel
