/*
 * Converts a profile to text and JSON and back. Reading goes in two stages: the id first, then the
 * other members inside a step handed to recordjson::namedById together with the record name and
 * that id. "id" and "autoUpdateDuration" are required.
 */
#include "model/profile/Profile.h"

#include "model/profile/RecordJson.h"

namespace vantorel {

QString Profile::toString() const
{
    return RecordText(u"Profile")
        .field(u"id", id)
        .field(u"label", label)
        .field(u"currentGroupName", currentGroupName)
        .field(u"url", url)
        .field(u"lastUpdateDate", lastUpdateDate)
        .field(u"autoUpdateDuration", autoUpdateDuration)
        .field(u"subscriptionInfo", subscriptionInfo)
        .field(u"autoUpdate", autoUpdate)
        .field(u"selectedMap", selectedMap)
        .field(u"unfoldSet", unfoldSet)
        .field(u"overwriteType", overwriteType)
        .field(u"scriptId", scriptId)
        .field(u"order", order)
        .finish();
}

Json Profile::toJson() const
{
    Json json = Json::object();
    json["id"] = vantorel::toJson(id);
    json["label"] = vantorel::toJson(label);
    json["currentGroupName"] = vantorel::toJson(currentGroupName);
    json["url"] = vantorel::toJson(url);
    json["lastUpdateDate"] = vantorel::toJson(lastUpdateDate);
    // Stored as a whole number of microseconds, so one hour is 3600000000. That exceeds 32 bits,
    // which is why fromJson reads it back as qint64.
    json["autoUpdateDuration"] = vantorel::toJson(autoUpdateDuration.microseconds);
    json["subscriptionInfo"] = vantorel::toJson(subscriptionInfo);
    json["autoUpdate"] = vantorel::toJson(autoUpdate);
    json["selectedMap"] = vantorel::toJson(selectedMap);
    json["unfoldSet"] = vantorel::toJson(unfoldSet);
    json["overwriteType"] = vantorel::toJson(overwriteType);
    json["scriptId"] = vantorel::toJson(scriptId);
    json["order"] = vantorel::toJson(order);
    return json;
}

Profile Profile::fromJson(const Json& json)
{
    const JsonFields in(json, "Profile");
    Profile profile;
    // Read outside the step below because namedById needs the id as an argument; a failure on the
    // id itself therefore does not pass through namedById.
    profile.id = in.require<qint64>("id");
    // The lambda captures by reference, so it fills the profile declared above, id included, and
    // returns a copy of it.
    return recordjson::namedById(u"Profile", profile.id, [&] {
        in.read("label", profile.label);
        profile.currentGroupName = in.get<QString>("currentGroupName");
        in.read("url", profile.url);
        profile.lastUpdateDate = in.get<DateTime>("lastUpdateDate");
        // Required, unlike "autoUpdate": a profile without an interval fails to read even when
        // automatic updating is off.
        profile.autoUpdateDuration = Duration::fromMicroseconds(in.require<qint64>("autoUpdateDuration"));
        profile.subscriptionInfo = in.get<SubscriptionInfo>("subscriptionInfo");
        in.read("autoUpdate", profile.autoUpdate);
        in.read("selectedMap", profile.selectedMap);
        in.read("unfoldSet", profile.unfoldSet);
        in.read("overwriteType", profile.overwriteType);
        profile.scriptId = in.get<qint64>("scriptId");
        profile.order = in.get<qint64>("order");
        return profile;
    });
}

} // namespace vantorel
