/*
 * Renders the input of the groups computation as text, listing its five members in the order that
 * qHash also follows.
 */
#include "model/state/ComputeGroupsState.h"

namespace vantorel {

QString ComputeGroupsState::toString() const
{
    return RecordText(u"ComputeGroupsState")
        .field(u"proxiesData", proxiesData)
        .field(u"sortType", sortType)
        .field(u"delayMap", delayMap)
        .field(u"selectedMap", selectedMap)
        .field(u"defaultTestUrl", defaultTestUrl)
        .finish();
}

} // namespace vantorel
