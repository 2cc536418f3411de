#pragma once

// How a group's choice is followed to the real proxy, the test URL that
// applies to it and what a proxy card shows. Plain functions over the groups
// as the core reports them.

#include "common/OrderedMap.h"
#include "model/protocol/Group.h"
#include "model/state/SelectedProxyState.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

using SelectedMap = OrderedMap<QString, QString>;
using DelayTable = OrderedMap<QString, OrderedMap<QString, std::optional<qint64>>>;

bool isUrlTestOrFallback(GroupType type);

// The member a group stands for: URLTest and Fallback prefer the core's own
// choice, the other types the user's.
QString chosenMemberOf(const Group& group, const QString& selectedName);

// Follows the choices from name through nested groups. Selections that name
// each other in a circle stop at the first group seen twice, with that
// group's name as proxyName.
SelectedProxyState resolveSelectedProxy(
    const QString& name, const QList<Group>& groups, const SelectedMap& selectedMap);

// The name shown as selected in the group (none without the group).
std::optional<QString> proxyNameOf(
    const QString& groupName, const QList<Group>& groups, const std::optional<QString>& selected);

// "Selector(HK-01)" for a group, its type for a proxy.
QString proxyDescOf(const Proxy& proxy, const QList<Group>& groups, const SelectedMap& selectedMap);

// The stored delay of what proxyName resolves to, under the test URL that
// applies (the last group's, else realTestUrl).
std::optional<qint64> delayOf(const QString& proxyName, const QString& realTestUrl, const QList<Group>& groups,
    const SelectedMap& selectedMap, const DelayTable& delays);

} // namespace vantorel
