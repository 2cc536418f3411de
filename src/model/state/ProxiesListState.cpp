/*
 * Writes the list layout's state as text, from the same four members that equality and the hash
 * use.
 */
#include "model/state/ProxiesListState.h"

namespace vantorel {

QString ProxiesListState::toString() const
{
    return RecordText(u"ProxiesListState")
        .field(u"groups", groups)
        .field(u"currentUnfoldSet", currentUnfoldSet)
        .field(u"proxyCardType", proxyCardType)
        .field(u"columns", columns)
        .finish();
}

} // namespace vantorel
