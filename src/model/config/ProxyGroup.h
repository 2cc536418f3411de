#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One extra proxy group of the settings patch; stored and carried with it.
struct ProxyGroup final {
    QString name;
    GroupType type = GroupType::Selector;
    std::optional<QList<QString>> proxies;
    std::optional<QList<QString>> use;
    std::optional<qint64> interval;
    std::optional<bool> lazy;
    std::optional<QString> url;
    std::optional<qint64> timeout;
    std::optional<qint64> maxFailedTimes;
    std::optional<QString> filter;
    std::optional<QString> excludeFilter;
    std::optional<QString> excludeType;
    // As found in JSON; null is absent.
    AnyValue expectedStatus;
    std::optional<bool> hidden;
    std::optional<QString> icon;

    friend bool operator==(const ProxyGroup&, const ProxyGroup&) = default;
    QString toString() const;

    // The core's keys; "type" as "select", "url-test", "fallback", "load-balance"
    // or "relay"; excludeFilter under "exclude-filter".
    Json toJson() const;
    // "name" and "type" are required. excludeFilter is read from "exclude-filter",
    // or from "expected-filter" where older versions kept it.
    static ProxyGroup fromJson(const Json& json);
};

inline size_t qHash(const ProxyGroup& r, size_t seed = 0)
{
    return hashRecord(seed, u"ProxyGroup", r.name, r.type, r.proxies, r.use, r.interval, r.lazy, r.url, r.timeout,
        r.maxFailedTimes, r.filter, r.excludeFilter, r.excludeType, r.expectedStatus, r.hidden, r.icon);
}

} // namespace vantorel
