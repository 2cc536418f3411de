/*
 * Builds the readable text of a script record from its three fields.
 */
#include "model/profile/Script.h"

namespace vantorel {

QString Script::toString() const
{
    return RecordText(u"Script").field(u"id", id).field(u"label", label).field(u"lastUpdateTime", lastUpdateTime).finish();
}

} // namespace vantorel
