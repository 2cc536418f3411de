#pragma once

// The settings that reach the core or the system as one value each, so that
// listeners act once per real change.

#include "model/config/ClashConfig.h"
#include "model/config/NetworkProps.h"
#include "model/profile/Profile.h"
#include "model/protocol/UpdateParams.h"
#include "model/state/ProxyState.h"
#include "model/state/SetupState.h"

#include <QCoroTask>

#include <optional>

namespace vantorel {

class ProviderContainer;

// The options pushed to a running core.
UpdateParams updateParamsFor(const ClashConfig& patch, RouteMode routeMode, qint64 mixedPort);

// What the system proxy is set from.
ProxyState proxyStateFor(bool isStart, const NetworkProps& network, qint64 mixedPort);

// The inputs of a profile's setup (profile none: no date, standard).
SetupState setupStateFor(const std::optional<Profile>& profile, const Dns& dns, const std::optional<Script>& script,
    bool overrideDns, const QList<Rule>& addedRules);

// The setup state of the profile id from the container's current values,
// waiting for the script list and the profile's rules when they are still
// loading; their failure fails it.
QCoro::Task<SetupState> readSetupState(ProviderContainer& container, std::optional<qint64> profileId);

} // namespace vantorel
