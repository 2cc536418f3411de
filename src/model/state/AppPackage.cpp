/*
 * Renders an installed application as text, with the fields in the order the header declares them.
 */
#include "model/state/AppPackage.h"

namespace vantorel {

QString AppPackage::toString() const
{
    return RecordText(u"AppPackage")
        .field(u"packageName", packageName)
        .field(u"label", label)
        .field(u"system", system)
        .field(u"internet", internet)
        .field(u"lastUpdateTime", lastUpdateTime)
        .finish();
}

} // namespace vantorel
