/*
 * Builds, once and in the constructor, the derived values that listeners subscribe to. Inner
 * selectors reduce a larger state object to the one field that counts, and outer ones bundle those
 * fields with flags and counters. An inner selector must be assigned before the outer one that
 * takes it as input.
 */
#include "store/listeners/ListenerSelectors.h"

#include "store/ProviderContainer.h"
#include "store/selectors/CoreFacingState.h"
#include "store/view/ViewSelectors.h"

namespace vantorel {

ListenerSelectors::ListenerSelectors(ProviderContainer& c, ViewSelectors& views)
{
    // Narrowed to a bool first, so adding or moving another dashboard widget leaves the bundle
    // below unchanged.
    m_showsNetworkDetection = select(
        [](const DashboardState& d) { return d.dashboardWidgets.contains(DashboardWidget::networkDetection); },
        views.dashboardStateProvider);
    checkIpProvider = select(
        [](bool init, qint64 counter, bool shows) { return VM3<bool, qint64, bool> { init, counter, shows }; },
        c.initProvider, c.checkIpNumProvider, m_showsNetworkDetection);

    m_onProxiesPage = select([](PageLabel label) { return label == PageLabel::proxies; }, c.currentPageLabelProvider);
    m_sortType = select([](const ProxiesStyleProps& s) { return s.sortType; }, c.proxiesStyleSettingProvider);
    needUpdateGroupsProvider = select(
        [](bool onPage, qint64 sortNum, ProxiesSortType sortType) {
            return VM3<bool, qint64, ProxiesSortType> { onPage, sortNum, sortType };
        },
        m_onProxiesPage, c.sortNumProvider, m_sortType);

    m_isStart = select([](const std::optional<qint64>& runTime) { return runTime.has_value(); }, c.runTimeProvider);
    m_autoSetSystemDns = select([](const NetworkProps& n) { return n.autoSetSystemDns; }, c.networkSettingProvider);
    // The first part needs both flags: when a session starts while realTun is false it stays
    // false, so the start alone changes nothing.
    autoSetSystemDnsStateProvider = select(
        [](bool isStart, bool realTun, bool autoSet) { return VM2<bool, bool> { isStart && realTun, autoSet }; },
        m_isStart, c.realTunEnableProvider, m_autoSetSystemDns);

    m_routeMode = select([](const NetworkProps& n) { return n.routeMode; }, c.networkSettingProvider);
    // The whole patch goes in, but only the live options come out: a change to its DNS section
    // alone gives equal params.
    updateParamsProvider = select(&updateParamsFor, c.patchClashConfigProvider, m_routeMode, c.effectiveMixedPortProvider);

    setupProfileIdProvider = select([](const std::optional<qint64>& id) { return id; }, c.currentProfileIdProvider);
}

} // namespace vantorel
