/*
 * Prints the system proxy inputs; the label bassDomain repeats the member's spelling, so both
 * change together.
 */
#include "model/state/ProxyState.h"

namespace vantorel {

QString ProxyState::toString() const
{
    return RecordText(u"ProxyState")
        .field(u"isStart", isStart)
        .field(u"systemProxy", systemProxy)
        .field(u"bassDomain", bassDomain)
        .field(u"port", port)
        .finish();
}

} // namespace vantorel
