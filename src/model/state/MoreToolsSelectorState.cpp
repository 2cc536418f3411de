/*
 * Renders the entries of the tools page as text under the record's name.
 */
#include "model/state/MoreToolsSelectorState.h"

namespace vantorel {

QString MoreToolsSelectorState::toString() const
{
    return RecordText(u"MoreToolsSelectorState")
        .field(u"navigationItems", navigationItems)
        .finish();
}

} // namespace vantorel
