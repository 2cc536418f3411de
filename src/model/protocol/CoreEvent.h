#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// An event pushed by the core. Its data by type: log a Log object, delay a
// Delay, request a TrackerInfo, loaded the provider's name, crash the message.
struct CoreEvent final {
    CoreEventType type = CoreEventType::log;
    AnyValue data;

    friend bool operator==(const CoreEvent&, const CoreEvent&) = default;
    QString toString() const;

    Json toJson() const;
    // "type" is required.
    static CoreEvent fromJson(const Json& json);
};

inline size_t qHash(const CoreEvent& r, size_t seed = 0)
{
    return hashRecord(seed, u"CoreEvent", r.type, r.data);
}

} // namespace vantorel
