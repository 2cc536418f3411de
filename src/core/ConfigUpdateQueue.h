#pragma once

#include "model/protocol/Result.h"
#include "model/protocol/UpdateParams.h"
#include "store/state/StateProvider.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>
#include <functional>

namespace vantorel {

class CoreService;
class Debouncer;

// What the update queue reads outside itself.
struct ConfigUpdateInputs {
    StateProvider<CoreStatus>& coreStatus;
    // updateParamsProvider: the settings a running core can take without a new setup.
    std::function<UpdateParams()> updateParams;
    // The AppController's initialised flag: start-up has finished.
    std::function<bool()> isInitialised;
    // authorizeCore: an error when it has just restarted the core.
    std::function<QCoro::Task<Result<bool>>(bool)> authorizeCore;
    // realTunEnableProvider, as authorizeCore left it.
    std::function<bool()> realTunEnabled;
    // runSafely's report of a failure: logged and shown as a toast.
    std::function<void(const QString&)> reportFailure;
};

// Carries changed settings to a running core as one updateConfig request: a
// burst of changes is debounced into one request with the latest values.
class ConfigUpdateQueue final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigUpdateQueue)

public:
    struct Options {
        std::chrono::milliseconds window { 600 };
        // The app's when null.
        Debouncer* debouncer = nullptr;
    };

    ConfigUpdateQueue(CoreService& service, ConfigUpdateInputs inputs, Options options, QObject* parent = nullptr);
    ~ConfigUpdateQueue() override;

    void queueConfigUpdate();
    // One update now, as the debounced call runs it; never fails.
    QCoro::Task<> runConfigUpdate();

Q_SIGNALS:
    // The debounced update has finished (sent or not).
    void updateFinished();

private:
    QCoro::Task<> updateConfig();
    Debouncer& debouncer() const;

    CoreService& m_service;
    ConfigUpdateInputs m_inputs;
    Options m_options;
};

} // namespace vantorel
