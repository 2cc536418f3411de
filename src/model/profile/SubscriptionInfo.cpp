/*
 * Reads and writes the usage figures of a subscription. Two spellings of the same four keys are
 * accepted through separate entry points that share one reader, while writing uses the lower-case
 * form alone.
 */
#include "model/profile/SubscriptionInfo.h"

namespace vantorel {

namespace {
// The caller passes the key names, so both forms get the same handling: a missing figure keeps 0,
// and with only a total of 100 the result is 0, 0, 100, 0.
SubscriptionInfo read(const Json& json, const char* upload, const char* download, const char* total,
                      const char* expire)
{
    const JsonFields in(json, "SubscriptionInfo");
    SubscriptionInfo info;
    in.read(upload, info.upload);
    in.read(download, info.download);
    in.read(total, info.total);
    in.read(expire, info.expire);
    return info;
}
} // namespace

QString SubscriptionInfo::toString() const
{
    return RecordText(u"SubscriptionInfo")
        .field(u"upload", upload)
        .field(u"download", download)
        .field(u"total", total)
        .field(u"expire", expire)
        .finish();
}

Json SubscriptionInfo::toJson() const
{
    Json json = Json::object();
    json["upload"] = vantorel::toJson(upload);
    json["download"] = vantorel::toJson(download);
    json["total"] = vantorel::toJson(total);
    json["expire"] = vantorel::toJson(expire);
    return json;
}

SubscriptionInfo SubscriptionInfo::fromJson(const Json& json)
{
    return read(json, "upload", "download", "total", "expire");
}

SubscriptionInfo SubscriptionInfo::fromCoreJson(const Json& json)
{
    return read(json, "Upload", "Download", "Total", "Expire");
}

} // namespace vantorel
