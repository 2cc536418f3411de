#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// One added rule.
struct Rule final {
    qint64 id = 0;
    // The rule in the core's text form.
    QString value;
    // Ordering key of the rule's link; rules sort by it.
    std::optional<QString> order;

    friend bool operator==(const Rule&, const Rule&) = default;
    QString toString() const;

    // "id" and "value" are required; "order" is a text or null (a number fails).
    Json toJson() const;
    static Rule fromJson(const Json& json);
};

inline size_t qHash(const Rule& r, size_t seed = 0)
{
    return hashRecord(seed, u"Rule", r.id, r.value, r.order);
}

} // namespace vantorel
