/*
 * Renders the wrapped list of proxy groups as text.
 */
#include "model/state/GroupsState.h"

namespace vantorel {

QString GroupsState::toString() const
{
    return RecordText(u"GroupsState")
        .field(u"value", value)
        .finish();
}

} // namespace vantorel
