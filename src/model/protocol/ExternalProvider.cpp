/*
 * Converts a provider record to text and JSON and reads the core's description of one. The nested
 * usage figures use different keys in each direction, so output of toJson is not input for
 * fromJson.
 */
#include "model/protocol/ExternalProvider.h"

#include "model/DateTimeJson.h"

namespace vantorel {

QString ExternalProvider::toString() const
{
    return RecordText(u"ExternalProvider")
        .field(u"name", name)
        .field(u"type", type)
        .field(u"path", path)
        .field(u"count", count)
        .field(u"subscriptionInfo", subscriptionInfo)
        .field(u"vehicleType", vehicleType)
        .field(u"updateAt", updateAt)
        .finish();
}

Json ExternalProvider::toJson() const
{
    Json json = Json::object();
    json["name"] = vantorel::toJson(name);
    json["type"] = vantorel::toJson(type);
    json["path"] = vantorel::toJson(path);
    json["count"] = vantorel::toJson(count);
    json["subscription-info"] = subscriptionInfo ? subscriptionInfo->toJson() : Json(nullptr);
    json["vehicle-type"] = vantorel::toJson(vehicleType);
    json["update-at"] = vantorel::toJson(updateAt);
    return json;
}

ExternalProvider ExternalProvider::fromJson(const Json& json)
{
    const JsonFields in(json, "ExternalProvider");
    ExternalProvider provider;
    provider.name = in.require<QString>("name");
    provider.type = in.require<QString>("type");
    // The path may be missing, unlike its neighbours.
    in.read("path", provider.path);
    provider.count = in.require<qint64>("count");
    // A provider without usage figures leaves the field empty instead of holding zeros.
    if (const Json* info = in.find("subscription-info")) {
        try {
            provider.subscriptionInfo = SubscriptionInfo::fromCoreJson(*info);
        } catch (const JsonError& error) {
            // The inner error speaks of SubscriptionInfo; it is rethrown with this record and
            // field so that it points to the place in the provider.
            throw error.placedAt(QStringLiteral("ExternalProvider"), QStringLiteral("subscription-info"));
        }
    }
    provider.vehicleType = in.require<QString>("vehicle-type");
    provider.updateAt = in.require<DateTime>("update-at");
    return provider;
}

} // namespace vantorel
