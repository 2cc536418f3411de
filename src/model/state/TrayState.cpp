/*
 * Writes out the tray menu's inputs in declaration order. The chain is kept by hand, so a member
 * added to the struct stays missing from the text until it gets its own line.
 */
#include "model/state/TrayState.h"

namespace vantorel {

QString TrayState::toString() const
{
    return RecordText(u"TrayState")
        .field(u"mode", mode)
        .field(u"port", port)
        .field(u"autoLaunch", autoLaunch)
        .field(u"systemProxy", systemProxy)
        .field(u"tunEnable", tunEnable)
        .field(u"isStart", isStart)
        .field(u"locale", locale)
        .field(u"brightness", brightness)
        .field(u"groups", groups)
        .field(u"selectedMap", selectedMap)
        .field(u"showTrayTitle", showTrayTitle)
        .finish();
}

} // namespace vantorel
