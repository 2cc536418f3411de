/*
 * Prints the traffic sample and the switch that the tray title depends on.
 */
#include "model/state/TrayTitleState.h"

namespace vantorel {

QString TrayTitleState::toString() const
{
    return RecordText(u"TrayTitleState")
        .field(u"traffic", traffic)
        .field(u"showTrayTitle", showTrayTitle)
        .finish();
}

} // namespace vantorel
