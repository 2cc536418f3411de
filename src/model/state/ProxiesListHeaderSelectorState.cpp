/*
 * Prints the scroll offset and the group index under the record's type name.
 */
#include "model/state/ProxiesListHeaderSelectorState.h"

namespace vantorel {

QString ProxiesListHeaderSelectorState::toString() const
{
    return RecordText(u"ProxiesListHeaderSelectorState")
        .field(u"offset", offset)
        .field(u"currentIndex", currentIndex)
        .finish();
}

} // namespace vantorel
