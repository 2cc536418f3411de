/*
 * Gathers settings from several sources into single values that can be compared or handed on
 * whole. Three of the functions take everything they need as arguments; readSetupState collects
 * the arguments of setupStateFor from the container and suspends for the script and the added
 * rules.
 */
#include "store/selectors/CoreFacingState.h"

#include "store/ProviderContainer.h"

namespace vantorel {

UpdateParams updateParamsFor(const ClashConfig& patch, RouteMode routeMode, qint64 mixedPort)
{
    UpdateParams params;
    // The TUN section is adjusted to the route mode, so a changed route mode alone can give
    // different params.
    params.tun = tunForRouteMode(patch.tun, routeMode);
    // The port is the caller's, not the patch's; ListenerSelectors passes the effective one.
    params.mixedPort = mixedPort;
    params.allowLan = patch.allowLan;
    params.findProcessMode = patch.findProcessMode;
    params.mode = patch.mode;
    params.logLevel = patch.logLevel;
    params.ipv6 = patch.ipv6;
    params.tcpConcurrent = patch.tcpConcurrent;
    params.externalController = patch.externalController;
    params.unifiedDelay = patch.unifiedDelay;
    return params;
}

ProxyState proxyStateFor(bool isStart, const NetworkProps& network, qint64 mixedPort)
{
    return ProxyState { isStart, network.systemProxy, network.bypassDomain, mixedPort };
}

SetupState setupStateFor(const std::optional<Profile>& profile, const Dns& dns, const std::optional<Script>& script,
    bool overrideDns, const QList<Rule>& addedRules)
{
    SetupState state;
    // Without a profile these fields keep their defaults, while the rules, script and DNS below
    // are still filled in.
    if (profile) {
        state.profileId = profile->id;
        if (profile->lastUpdateDate)
            state.profileLastUpdateDate = profile->lastUpdateDate->millisecondsSinceEpoch();
        state.overwriteType = profile->overwriteType;
    }
    state.addedRules = addedRules;
    state.script = script;
    state.overrideDns = overrideDns;
    state.dns = dns;
    return state;
}

QCoro::Task<SetupState> readSetupState(ProviderContainer& container, std::optional<qint64> profileId)
{
    // Profile and DNS are copied before the first wait, so later changes in the container do not
    // reach them. The override flag is read after the script has arrived and shows the value of
    // that later moment.
    const std::optional<Profile> profile = container.profileProvider(profileId).value();
    const Dns dns = container.patchClashConfigProvider.value().dns;
    const std::optional<qint64> scriptId = profile ? profile->scriptId : std::nullopt;
    std::optional<Script> script = co_await container.readScript(scriptId);
    const bool overrideDns = container.overrideDnsProvider.value();
    QList<Rule> addedRules;
    // Without an id the list stays empty and nothing is waited for.
    if (profileId)
        addedRules = co_await container.readAddedRules(*profileId);
    co_return setupStateFor(profile, dns, script, overrideDns, addedRules);
}

} // namespace vantorel
