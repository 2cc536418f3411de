/*
 * Puts the setup inputs into text by hand, while the defaulted equality covers members by itself,
 * so a new input needs a line here too.
 */
#include "model/state/SetupState.h"

namespace vantorel {

QString SetupState::toString() const
{
    return RecordText(u"SetupState")
        .field(u"profileId", profileId)
        .field(u"profileLastUpdateDate", profileLastUpdateDate)
        .field(u"overwriteType", overwriteType)
        .field(u"addedRules", addedRules)
        .field(u"script", script)
        .field(u"overrideDns", overrideDns)
        .field(u"dns", dns)
        .finish();
}

} // namespace vantorel
