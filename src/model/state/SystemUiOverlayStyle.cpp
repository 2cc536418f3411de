/*
 * Passes all five optionals to the text builder without testing them, so how an unset field looks
 * is decided there and not here.
 */
#include "model/state/SystemUiOverlayStyle.h"

namespace vantorel {

QString SystemUiOverlayStyle::toString() const
{
    return RecordText(u"SystemUiOverlayStyle")
        .field(u"statusBarColor", statusBarColor)
        .field(u"statusBarBrightness", statusBarBrightness)
        .field(u"statusBarIconBrightness", statusBarIconBrightness)
        .field(u"systemNavigationBarColor", systemNavigationBarColor)
        .field(u"systemNavigationBarIconBrightness", systemNavigationBarIconBrightness)
        .finish();
}

} // namespace vantorel
