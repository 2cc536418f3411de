#pragma once

#include "app/platform/StateSource.h"
#include "model/Enums.h"
#include "model/config/Config.h"
#include "model/state/VM2.h"
#include "model/state/VM3.h"

#include <QObject>

#include <functional>

namespace vantorel {

class Debouncer;
class Throttler;

// The proxies page is current, the sort counter, the sort type.
using NeedUpdateGroupsState = VM3<bool, qint64, ProxiesSortType>;
// Initialised, the check counter, the dashboard shows the network-detection card.
using CheckIpState = VM3<bool, qint64, bool>;
// The core runs with TUN really on, the user's automatic system DNS.
using AutoSetSystemDnsState = VM2<bool, bool>;

struct AppStateInputs final {
    StateSource<Config> config;
    StateSource<NeedUpdateGroupsState> needUpdateGroups;
    StateSource<CheckIpState> checkIp;
    // Empty where the app does not touch the system DNS.
    StateSource<AutoSetSystemDnsState> autoSetSystemDns;
};

struct AppStateHooks final {
    // The stored configuration as it is now, and its write under "config".
    std::function<Config()> readConfig;
    std::function<void(const Config&)> saveConfig;
    // Already debounced by the controller.
    std::function<void()> scheduleUpdateGroups;
    // The public-IP check of the network detection.
    std::function<void()> checkIp;
    // restore true writes the saved DNS servers back, false adds the resolver; not awaited.
    std::function<void(bool restore)> setSystemDns;
};

// The app-level reactions to state: the configuration reaches the disk 600 ms
// after the last change of a burst, the proxy groups reload when the proxies
// page needs them, the public-IP check starts, and the system DNS follows TUN.
// None of them fires for the values current when it subscribes.
class AppStateManager final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppStateManager)
public:
    static constexpr std::chrono::milliseconds kSaveDelay { 600 };
    static constexpr std::chrono::milliseconds kCheckIpDelay { 300 };

    // debouncer, throttler: nullptr for the app's own.
    AppStateManager(AppStateInputs inputs, AppStateHooks hooks, Debouncer* debouncer = nullptr,
        Throttler* throttler = nullptr, QObject* parent = nullptr);
    ~AppStateManager() override;

    void onConfigChanged(const Config& previous, const Config& next);
    void onNeedUpdateGroupsChanged(const NeedUpdateGroupsState& previous, const NeedUpdateGroupsState& next);
    void onCheckIpChanged(const CheckIpState& previous, const CheckIpState& next);
    void onAutoSetSystemDnsChanged(const AutoSetSystemDnsState& previous, const AutoSetSystemDnsState& next);

    void schedulePreferencesSave();

private:
    Debouncer& debouncer() const;
    Throttler& throttler() const;

    AppStateHooks m_hooks;
    Debouncer* m_debouncer;
    Throttler* m_throttler;
    std::vector<Subscription> m_subscriptions;
};

} // namespace vantorel
