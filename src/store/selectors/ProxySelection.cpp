/*
 * Follows a group's choice down to the proxy it ends at and derives names, labels and delays from
 * that. findGroup and chosenMemberOf make a single step, which resolveSelectedProxy repeats until
 * a name is no group or has no choice. proxyDescOf and delayOf build on the full walk, while
 * proxyNameOf takes one step only.
 */
#include "store/selectors/ProxySelection.h"

#include "common/Formatting.h"

#include <QSet>

namespace vantorel {

namespace {

// The first group of that name wins. The pointer leads into the list, so it holds only while the
// list lives unchanged.
const Group* findGroup(const QList<Group>& groups, const QString& name)
{
    for (const Group& group : groups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

} // namespace

bool isUrlTestOrFallback(GroupType type)
{
    return type == GroupType::URLTest || type == GroupType::Fallback;
}

QString chosenMemberOf(const Group& group, const QString& selectedName)
{
    // Each source backs up the other. With now "A" and selection "B", a URLTest group gives A and
    // a Selector gives B; if one is empty the other is used, and if both are, the result is empty.
    const QString now = group.now.value_or(QString());
    if (isUrlTestOrFallback(group.type))
        return now.isEmpty() ? selectedName : now;
    return selectedName.isEmpty() ? now : selectedName;
}

SelectedProxyState resolveSelectedProxy(const QString& name, const QList<Group>& groups, const SelectedMap& selectedMap)
{
    SelectedProxyState state { name, false, std::nullopt };
    QSet<QString> followed;
    // If "Main" selects "Auto" and Auto's choice is "HK-01", the third lookup finds no group and
    // the walk ends with HK-01 and Auto's test URL.
    while (!state.proxyName.isEmpty()) {
        state.group = true;
        const Group* group = findGroup(groups, state.proxyName);
        // If A selects B and B selects A, the walk returns at the second visit to A, carrying B's
        // test URL.
        if (!group || followed.contains(group->name))
            return state;
        followed.insert(group->name);
        const QString* selected = selectedMap.find(state.proxyName);
        const QString chosen = chosenMemberOf(*group, selected ? *selected : QString());
        if (chosen.isEmpty())
            return state;
        state = SelectedProxyState { chosen, true, group->testUrl };
    }
    return state;
}

std::optional<QString> proxyNameOf(
    const QString& groupName, const QList<Group>& groups, const std::optional<QString>& selected)
{
    const Group* group = findGroup(groups, groupName);
    if (!group)
        return std::nullopt;
    const QString chosen = chosenMemberOf(*group, selected.value_or(QString()));
    // An empty string says that the group exists but has no choice; none is kept for a missing
    // group or a choice that cannot be matched.
    if (chosen.isEmpty())
        return QString();
    // A stored choice can name a proxy that is no longer a member. The core's current choice is
    // then returned without this membership check.
    for (const Proxy& member : group->all) {
        if (member.name == chosen)
            return chosen;
    }
    if (group->now && !group->now->isEmpty())
        return group->now;
    return std::nullopt;
}

QString proxyDescOf(const Proxy& proxy, const QList<Group>& groups, const SelectedMap& selectedMap)
{
    static const QList<QString> groupTypes = { QStringLiteral("Selector"), QStringLiteral("URLTest"),
        QStringLiteral("Fallback"), QStringLiteral("LoadBalance"), QStringLiteral("Relay") };
    // The type text alone is not enough: an entry with a group type that is missing from the list
    // shows its bare type.
    if (groupTypes.contains(proxy.type) && findGroup(groups, proxy.name)) {
        const SelectedProxyState state = resolveSelectedProxy(proxy.name, groups, selectedMap);
        return proxy.type % u'(' % (state.proxyName.isEmpty() ? QStringLiteral("*") : state.proxyName) % u')';
    }
    return proxy.type;
}

std::optional<qint64> delayOf(const QString& proxyName, const QString& realTestUrl, const QList<Group>& groups,
    const SelectedMap& selectedMap, const DelayTable& delays)
{
    const SelectedProxyState state = resolveSelectedProxy(proxyName, groups, selectedMap);
    const auto* byName = delays.find(firstNonEmptyText(state.testUrl, { realTestUrl }));
    if (!byName)
        return std::nullopt;
    const auto* delay = byName->find(state.proxyName);
    // An entry without a value gives none, as a missing entry does. A stored 0 stays distinct
    // here, whereas sortGroupMembers treats both alike.
    return delay ? *delay : std::nullopt;
}

} // namespace vantorel
