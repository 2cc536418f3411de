/*
 * Converts a proxy group to text and to and from the JSON form used in the core's settings patch.
 * Writing and reading mirror each other except in one place: excludeFilter is written under one
 * key but read from two. Reading throws on a group type it does not know, while optional members
 * stay unset when their keys are absent.
 */
#include "model/config/ProxyGroup.h"

namespace vantorel {

QString ProxyGroup::toString() const
{
    return RecordText(u"ProxyGroup")
        .field(u"name", name)
        .field(u"type", type)
        .field(u"proxies", proxies)
        .field(u"use", use)
        .field(u"interval", interval)
        .field(u"lazy", lazy)
        .field(u"url", url)
        .field(u"timeout", timeout)
        .field(u"maxFailedTimes", maxFailedTimes)
        .field(u"filter", filter)
        .field(u"excludeFilter", excludeFilter)
        .field(u"excludeType", excludeType)
        .field(u"expectedStatus", expectedStatus)
        .field(u"hidden", hidden)
        .field(u"icon", icon)
        .finish();
}

Json ProxyGroup::toJson() const
{
    Json json = Json::object();
    json["name"] = vantorel::toJson(name);
    // Written under its patch name, which fromJson maps back with groupTypeFromPatchName; the two
    // mappings have to agree for a group to survive a round trip.
    json["type"] = vantorel::toJson(groupTypePatchName(type));
    json["proxies"] = vantorel::toJson(proxies);
    json["use"] = vantorel::toJson(use);
    json["interval"] = vantorel::toJson(interval);
    json["lazy"] = vantorel::toJson(lazy);
    json["url"] = vantorel::toJson(url);
    json["timeout"] = vantorel::toJson(timeout);
    json["max-failed-times"] = vantorel::toJson(maxFailedTimes);
    json["filter"] = vantorel::toJson(filter);
    json["exclude-filter"] = vantorel::toJson(excludeFilter);
    json["exclude-type"] = vantorel::toJson(excludeType);
    // Holds JSON already, so it goes out without conversion.
    json["expected-status"] = expectedStatus.json();
    json["hidden"] = vantorel::toJson(hidden);
    json["icon"] = vantorel::toJson(icon);
    return json;
}

ProxyGroup ProxyGroup::fromJson(const Json& json)
{
    const JsonFields in(json, "ProxyGroup");
    ProxyGroup group;
    group.name = in.require<QString>("name");
    const QString type = in.require<QString>("type");
    const auto groupType = groupTypeFromPatchName(type);
    // The accepted names in the message are plain text, so a new group type has to be added there
    // as well as to the mapping.
    if (!groupType)
        throw JsonError(u"unknown GroupType value \"" % type
                % u"\" (accepted: select, url-test, fallback, load-balance, relay)",
            QStringLiteral("ProxyGroup"), QStringLiteral("type"));
    group.type = *groupType;
    in.read("proxies", group.proxies);
    in.read("use", group.use);
    in.read("interval", group.interval);
    in.read("lazy", group.lazy);
    in.read("url", group.url);
    in.read("timeout", group.timeout);
    in.read("max-failed-times", group.maxFailedTimes);
    in.read("filter", group.filter);
    // Older versions wrote the field under "expected-filter"; the core's own key wins.
    in.read("expected-filter", group.excludeFilter);
    // Has to come after the older key so that it overwrites it: "expected-filter" of "a" and
    // "exclude-filter" of "b" give "b", while "expected-filter" alone gives "a".
    in.read("exclude-filter", group.excludeFilter);
    in.read("exclude-type", group.excludeType);
    if (const Json* status = in.find("expected-status"))
        group.expectedStatus = AnyValue(*status);
    in.read("hidden", group.hidden);
    in.read("icon", group.icon);
    return group;
}

} // namespace vantorel
