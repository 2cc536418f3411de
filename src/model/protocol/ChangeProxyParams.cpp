/*
 * Writes the argument of a proxy change for the core; the JSON keys are hyphenated and so differ
 * from the member names.
 */
#include "model/protocol/ChangeProxyParams.h"

namespace vantorel {

QString ChangeProxyParams::toString() const
{
    return RecordText(u"ChangeProxyParams").field(u"groupName", groupName).field(u"proxyName", proxyName).finish();
}

Json ChangeProxyParams::toJson() const
{
    Json json = Json::object();
    json["group-name"] = vantorel::toJson(groupName);
    json["proxy-name"] = vantorel::toJson(proxyName);
    return json;
}

} // namespace vantorel
