/*
 * Prints a resolved proxy choice, where group appears as a flag and not as a group's name.
 */
#include "model/state/SelectedProxyState.h"

namespace vantorel {

QString SelectedProxyState::toString() const
{
    return RecordText(u"SelectedProxyState")
        .field(u"proxyName", proxyName)
        .field(u"group", group)
        .field(u"testUrl", testUrl)
        .finish();
}

} // namespace vantorel
