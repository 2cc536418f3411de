/*
 * Renders a navigation entry as text; the builder's own toString tells only whether it is set, as
 * "Function" or "null".
 */
#include "model/state/NavigationItem.h"

namespace vantorel {

QString NavigationItem::toString() const
{
    return RecordText(u"NavigationItem")
        .field(u"icon", icon)
        .field(u"label", label)
        .field(u"description", description)
        .field(u"builder", builder)
        .field(u"keep", keep)
        .field(u"path", path)
        .field(u"modes", modes)
        .finish();
}

} // namespace vantorel
