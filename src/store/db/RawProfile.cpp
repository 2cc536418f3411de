/*
 * Turns a profile row into readable text and into JSON and back. toJson() and fromJson() spell the
 * same thirteen keys by hand, so a key renamed or added in one has to change in the other. The
 * update date takes a detour through rowjson, which stores it as a millisecond count; the other
 * fields go through the general converters.
 */
#include "store/db/RawProfile.h"

#include "store/db/RowJson.h"

namespace vantorel::db {

QString RawProfile::toString() const
{
    return RecordText(u"RawProfile")
        .field(u"id", id)
        .field(u"label", label)
        .field(u"currentGroupName", currentGroupName)
        .field(u"url", url)
        .field(u"lastUpdateDate", lastUpdateDate)
        .field(u"overwriteType", overwriteType)
        .field(u"scriptId", scriptId)
        .field(u"autoUpdateDurationMillis", autoUpdateDurationMillis)
        .field(u"subscriptionInfo", subscriptionInfo)
        .field(u"autoUpdate", autoUpdate)
        .field(u"selectedMap", selectedMap)
        .field(u"unfoldSet", unfoldSet)
        .field(u"order", order)
        .finish();
}

Json RawProfile::toJson() const
{
    Json json = Json::object();
    // The qualified name is needed: inside this member function a plain toJson would find the
    // member itself and hide the free functions.
    json["id"] = vantorel::toJson(id);
    json["label"] = vantorel::toJson(label);
    json["currentGroupName"] = vantorel::toJson(currentGroupName);
    json["url"] = vantorel::toJson(url);
    // Whole milliseconds are kept, so any finer part of the time does not survive a round trip; an
    // absent date becomes null.
    json["lastUpdateDate"] = rowjson::writeDateTime(lastUpdateDate);
    json["overwriteType"] = vantorel::toJson(overwriteType);
    json["scriptId"] = vantorel::toJson(scriptId);
    json["autoUpdateDurationMillis"] = vantorel::toJson(autoUpdateDurationMillis);
    json["subscriptionInfo"] = vantorel::toJson(subscriptionInfo);
    json["autoUpdate"] = vantorel::toJson(autoUpdate);
    json["selectedMap"] = vantorel::toJson(selectedMap);
    json["unfoldSet"] = vantorel::toJson(unfoldSet);
    json["order"] = vantorel::toJson(order);
    return json;
}

RawProfile RawProfile::fromJson(const Json& json)
{
    // Fields whose members are optional are read with get(), the others with require(), so the
    // choice here has to follow the declarations in the struct.
    const JsonFields in(json, "RawProfile");
    RawProfile row;
    row.id = in.require<qint64>("id");
    row.label = in.require<QString>("label");
    row.currentGroupName = in.get<QString>("currentGroupName");
    row.url = in.require<QString>("url");
    row.lastUpdateDate = rowjson::readDateTime(in, "lastUpdateDate");
    // The template argument selects the conversion and has to match the member's type, here the
    // enumeration itself rather than its text.
    row.overwriteType = in.require<OverwriteType>("overwriteType");
    row.scriptId = in.get<qint64>("scriptId");
    row.autoUpdateDurationMillis = in.require<qint64>("autoUpdateDurationMillis");
    row.subscriptionInfo = in.get<SubscriptionInfo>("subscriptionInfo");
    row.autoUpdate = in.require<bool>("autoUpdate");
    row.selectedMap = in.require<OrderedMap<QString, QString>>("selectedMap");
    row.unfoldSet = in.require<OrderedSet<QString>>("unfoldSet");
    row.order = in.get<qint64>("order");
    return row;
}

} // namespace vantorel::db
