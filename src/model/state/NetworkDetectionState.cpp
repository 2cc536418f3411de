/*
 * Renders the running flag and the last result of the public-IP check as text.
 */
#include "model/state/NetworkDetectionState.h"

namespace vantorel {

QString NetworkDetectionState::toString() const
{
    return RecordText(u"NetworkDetectionState")
        .field(u"isLoading", isLoading)
        .field(u"ipInfo", ipInfo)
        .finish();
}

} // namespace vantorel
