/*
 * Turns the access control record into readable text and JSON, and rebuilds it from JSON. The JSON
 * writer and reader share the same seven key names, so a key renamed on one side only would leave
 * stored values unread.
 */
#include "model/config/AccessControlProps.h"

namespace vantorel {

QString AccessControlProps::toString() const
{
    return RecordText(u"AccessControlProps")
        .field(u"enable", enable)
        .field(u"mode", mode)
        .field(u"acceptList", acceptList)
        .field(u"rejectList", rejectList)
        .field(u"sort", sort)
        .field(u"isFilterSystemApp", isFilterSystemApp)
        .field(u"isFilterNonInternetApp", isFilterNonInternetApp)
        .finish();
}

Json AccessControlProps::toJson() const
{
    Json json = Json::object();
    // The namespace is spelled out because inside this member the plain name toJson finds the
    // member itself, which hides the free overloads that convert single values.
    json["enable"] = vantorel::toJson(enable);
    json["mode"] = vantorel::toJson(mode);
    json["acceptList"] = vantorel::toJson(acceptList);
    json["rejectList"] = vantorel::toJson(rejectList);
    json["sort"] = vantorel::toJson(sort);
    json["isFilterSystemApp"] = vantorel::toJson(isFilterSystemApp);
    json["isFilterNonInternetApp"] = vantorel::toJson(isFilterNonInternetApp);
    return json;
}

AccessControlProps AccessControlProps::fromJson(const Json& json)
{
    const JsonFields in(json, "AccessControlProps");
    // The in-class defaults are already set here, so a field that no read assigns keeps its
    // default, for example mode stays rejectSelected.
    AccessControlProps p;
    in.read("enable", p.enable);
    in.read("mode", p.mode);
    in.read("acceptList", p.acceptList);
    in.read("rejectList", p.rejectList);
    in.read("sort", p.sort);
    in.read("isFilterSystemApp", p.isFilterSystemApp);
    in.read("isFilterNonInternetApp", p.isFilterNonInternetApp);
    return p;
}

} // namespace vantorel
