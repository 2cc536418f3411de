/*
 * Renders the delay sort key as text, together with its group flag.
 */
#include "model/state/DelayState.h"

namespace vantorel {

QString DelayState::toString() const
{
    return RecordText(u"DelayState")
        .field(u"delay", delay)
        .field(u"group", group)
        .finish();
}

} // namespace vantorel
