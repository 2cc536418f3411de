#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One proxy as the core reports it.
struct Proxy final {
    QString name;
    // The core's proxy type name.
    QString type;
    // For a group used as a proxy: its current selection.
    std::optional<QString> now;

    friend bool operator==(const Proxy&, const Proxy&) = default;
    QString toString() const;

    Json toJson() const;
    // "name" and "type" are required.
    static Proxy fromJson(const Json& json);
};

inline size_t qHash(const Proxy& r, size_t seed = 0)
{
    return hashRecord(seed, u"Proxy", r.name, r.type, r.now);
}

} // namespace vantorel
