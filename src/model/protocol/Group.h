#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Proxy.h"

namespace vantorel {

// One proxy group as the core reports it.
struct Group final {
    GroupType type = GroupType::Selector;
    QList<Proxy> all;
    std::optional<QString> now;
    std::optional<bool> hidden;
    std::optional<QString> testUrl;
    QString icon;
    QString name;

    friend bool operator==(const Group&, const Group&) = default;
    QString toString() const;

    Json toJson() const;
    // "type" and "name" are required.
    static Group fromJson(const Json& json);
};

inline size_t qHash(const Group& r, size_t seed = 0)
{
    return hashRecord(seed, u"Group", r.type, r.all, r.now, r.hidden, r.testUrl, r.icon, r.name);
}

} // namespace vantorel
