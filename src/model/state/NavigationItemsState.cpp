/*
 * Renders the wrapped list of navigation entries as text.
 */
#include "model/state/NavigationItemsState.h"

namespace vantorel {

QString NavigationItemsState::toString() const
{
    return RecordText(u"NavigationItemsState")
        .field(u"value", value)
        .finish();
}

} // namespace vantorel
