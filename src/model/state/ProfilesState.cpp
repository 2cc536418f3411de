/*
 * Renders a ProfilesState as text; a new member must be added to this chain by hand.
 */
#include "model/state/ProfilesState.h"

namespace vantorel {

QString ProfilesState::toString() const
{
    return RecordText(u"ProfilesState")
        .field(u"profiles", profiles)
        .field(u"currentProfileId", currentProfileId)
        .field(u"columns", columns)
        .finish();
}

} // namespace vantorel
