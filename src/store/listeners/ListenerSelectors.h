#pragma once

// The bundled values whose changes the app-level listeners carry onwards,
// each announcing only a real change.

#include "model/protocol/UpdateParams.h"
#include "model/state/VM2.h"
#include "model/state/VM3.h"
#include "store/state/Selector.h"

#include <optional>

namespace vantorel {

class ProviderContainer;
class ViewSelectors;

class ListenerSelectors final {
public:
    ListenerSelectors(ProviderContainer& container, ViewSelectors& views);
    ListenerSelectors(const ListenerSelectors&) = delete;
    ListenerSelectors& operator=(const ListenerSelectors&) = delete;

    // (app initialised, check counter, dashboard shows the network-detection card).
    Selector<VM3<bool, qint64, bool>> checkIpProvider;
    // (proxies page shown, sort counter, sort type).
    Selector<VM3<bool, qint64, ProxiesSortType>> needUpdateGroupsProvider;
    // (session runs with TUN really on, auto-set-system-DNS setting).
    Selector<VM2<bool, bool>> autoSetSystemDnsStateProvider;
    // The options a running core takes without a new setup.
    Selector<UpdateParams> updateParamsProvider;
    // The profile whose setup the core must run.
    Selector<std::optional<qint64>> setupProfileIdProvider;

private:
    Selector<bool> m_showsNetworkDetection;
    Selector<bool> m_onProxiesPage;
    Selector<ProxiesSortType> m_sortType;
    Selector<bool> m_isStart;
    Selector<bool> m_autoSetSystemDns;
    Selector<RouteMode> m_routeMode;
};

} // namespace vantorel
