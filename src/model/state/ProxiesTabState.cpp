/*
 * Turns the tab layout's state into text; currentGroupName is optional, so it may be unset when
 * printed.
 */
#include "model/state/ProxiesTabState.h"

namespace vantorel {

QString ProxiesTabState::toString() const
{
    return RecordText(u"ProxiesTabState")
        .field(u"groups", groups)
        .field(u"currentGroupName", currentGroupName)
        .field(u"proxyCardType", proxyCardType)
        .field(u"columns", columns)
        .finish();
}

} // namespace vantorel
