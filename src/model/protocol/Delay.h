#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One delay-test result.
struct Delay final {
    QString name;
    QString url;
    // Milliseconds; 0 while a test runs, -1 on time-out or failure.
    std::optional<qint64> value;

    friend bool operator==(const Delay&, const Delay&) = default;
    QString toString() const;

    Json toJson() const;
    // "name" and "url" are required.
    static Delay fromJson(const Json& json);
};

inline size_t qHash(const Delay& r, size_t seed = 0)
{
    return hashRecord(seed, u"Delay", r.name, r.url, r.value);
}

} // namespace vantorel
