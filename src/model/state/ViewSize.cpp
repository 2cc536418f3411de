/*
 * Prints the window content's width and height, both Real values.
 */
#include "model/state/ViewSize.h"

namespace vantorel {

QString ViewSize::toString() const
{
    return RecordText(u"ViewSize")
        .field(u"width", width)
        .field(u"height", height)
        .finish();
}

} // namespace vantorel
