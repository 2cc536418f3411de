#pragma once

// The groups the app shows: members ordered once per reload, the display
// list per outbound mode, the search filter and the number of card columns.

#include "model/state/ComputeGroupsState.h"
#include "model/state/GroupsState.h"
#include "store/selectors/ProxySelection.h"

namespace vantorel {

// A copy of groups with each group's members ordered by sortType; delay order
// ranks a member group by the delay of the real proxy it leads to.
QList<Group> sortGroupMembers(const QString& defaultTestUrl, const DelayTable& delayMap, const QList<Group>& groups,
    const SelectedMap& selectedMap, ProxiesSortType sortType);

// The groups of the core's answer with their members ordered. Throws
// JsonError when an entry cannot be read. Pure: runs in a worker.
QList<Group> computeGroups(const ComputeGroupsState& state);

// The display list: none in direct mode; in rule mode the groups that are not
// hidden and not "GLOBAL"; in global mode all. Choices are blanked, so a new
// choice alone gives an equal value.
GroupsState currentGroupsFor(Mode mode, const QList<Group>& groups);

// Members whose lower-cased name contains the lower-cased query; groups left
// empty are dropped. The empty query keeps the list.
GroupsState filterGroups(const GroupsState& groups, const QString& query);

// Proxy-card columns for the content width and layout.
qint64 proxiesColumns(double contentWidth, ProxiesLayout layout);

} // namespace vantorel
