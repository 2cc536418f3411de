/*
 * Orders, selects and filters proxy groups for display. Each list function returns a new value and
 * leaves its input as it was. computeGroups only unpacks its state for sortGroupMembers, which
 * follows nested choices through resolveSelectedProxy when it ranks by delay.
 */
#include "store/selectors/GroupSelection.h"

#include "common/Formatting.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

namespace {

// Ranks a delay for sorting: positive first, then zero, then negative. The delays 120, 0, -1 and
// 45 are ordered 45, 120, 0, -1.
int delayClass(qint64 delay)
{
    return delay > 0 ? 0 : delay == 0 ? 1 : 2;
}

} // namespace

QList<Group> sortGroupMembers(const QString& defaultTestUrl, const DelayTable& delayMap, const QList<Group>& groups,
    const SelectedMap& selectedMap, ProxiesSortType sortType)
{
    if (sortType == ProxiesSortType::none)
        return groups;
    // Only this copy is reordered; the lookups below keep reading the original groups.
    QList<Group> result = groups;
    for (Group& group : result) {
        if (sortType == ProxiesSortType::name) {
            // The comparison is case-sensitive by character code, so "Z" comes before "a". Equal
            // names keep their incoming order.
            std::stable_sort(group.all.begin(), group.all.end(),
                [](const Proxy& a, const Proxy& b) { return QStringView(a.name).compare(b.name) < 0; });
            continue;
        }
        const QString groupTestUrl = firstNonEmptyText(group.testUrl, { defaultTestUrl });
        // Each delay is looked up once and stored beside its member, so the comparisons need not
        // follow the nested choices again.
        QList<std::pair<qint64, Proxy>> keyed;
        keyed.reserve(group.all.size());
        for (const Proxy& member : std::as_const(group.all)) {
            const SelectedProxyState state = resolveSelectedProxy(member.name, groups, selectedMap);
            qint64 delay = 0;
            if (const auto* byName = delayMap.find(firstNonEmptyText(state.testUrl, { groupTestUrl }))) {
                // A missing URL table, a missing name and an entry without a value all leave the
                // delay at 0, which puts the member behind the positive delays and ahead of the
                // negative ones.
                if (const auto* value = byName->find(state.proxyName))
                    delay = value->value_or(0);
            }
            keyed.append({ delay, member });
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            const int ca = delayClass(a.first);
            const int cb = delayClass(b.first);
            if (ca != cb)
                return ca < cb;
            return ca != 1 && a.first < b.first;
        });
        group.all.clear();
        for (auto& [delay, member] : keyed)
            group.all.append(std::move(member));
    }
    return result;
}

QList<Group> computeGroups(const ComputeGroupsState& state)
{
    return sortGroupMembers(state.defaultTestUrl.value_or(QString()), state.delayMap, state.proxiesData.groups(),
        state.selectedMap, state.sortType);
}

GroupsState currentGroupsFor(Mode mode, const QList<Group>& groups)
{
    GroupsState state;
    if (mode == Mode::direct)
        return state;
    // In rule mode only an explicit false passes: a group whose hidden flag is unset is left out
    // too. Global mode skips nothing.
    for (const Group& group : groups) {
        // Rule mode shows only the groups the core calls not hidden.
        if (mode == Mode::rule && (group.hidden != std::optional<bool>(false) || group.name == u"GLOBAL"))
            continue;
        Group copy = group;
        copy.now = QString();
        for (Proxy& member : copy.all)
            member.now = QString();
        state.value.append(std::move(copy));
    }
    return state;
}

GroupsState filterGroups(const GroupsState& groups, const QString& query)
{
    if (query.isEmpty())
        return groups;
    const QString q = query.toLower();
    GroupsState state;
    for (const Group& group : groups.value) {
        Group copy = group;
        // Refilled with matching members in their old order. The group's own name is not searched,
        // so a query that matches only that name drops the group.
        copy.all.clear();
        for (const Proxy& member : group.all) {
            if (member.name.toLower().contains(q))
                copy.all.append(member);
        }
        if (!copy.all.isEmpty())
            state.value.append(std::move(copy));
    }
    return state;
}

qint64 proxiesColumns(double contentWidth, ProxiesLayout layout)
{
    // One column for each started 250 units of width, but at least two. A width of 900 gives
    // ceil(3.6) = 4, so loose has 3, standard 4 and tight 5. The minimum of two leaves the loose
    // layout with one column at a width of 200.
    const qint64 base = std::max<qint64>(2, qint64(std::ceil(contentWidth / 250.0)));
    switch (layout) {
    case ProxiesLayout::loose:
        return base - 1;
    case ProxiesLayout::tight:
        return base + 1;
    case ProxiesLayout::standard:
        break;
    }
    return base;
}

} // namespace vantorel
