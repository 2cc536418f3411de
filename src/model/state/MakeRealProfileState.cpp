/*
 * Renders the input of the configuration build as text. All eight members are passed on, the raw
 * configuration and the patch included, so a large profile can give a long text.
 */
#include "model/state/MakeRealProfileState.h"

namespace vantorel {

QString MakeRealProfileState::toString() const
{
    return RecordText(u"MakeRealProfileState")
        .field(u"profilesPath", profilesPath)
        .field(u"profileId", profileId)
        .field(u"rawConfig", rawConfig)
        .field(u"realPatchConfig", realPatchConfig)
        .field(u"overrideDns", overrideDns)
        .field(u"appendSystemDns", appendSystemDns)
        .field(u"addedRules", addedRules)
        .field(u"defaultUA", defaultUA)
        .finish();
}

} // namespace vantorel
