#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel {

// One toast message in the message queue.
struct CommonMessage final {
    static constexpr Duration kDuration = Duration::fromSeconds(3);

    // Random, so two messages of the same text stay apart.
    QString id;
    QString text;
    Duration duration = kDuration;
    // An action offered beside the text; no caller gives one.
    std::optional<AnyValue> actionState;

    // A message with a fresh identifier and the standard duration.
    static CommonMessage make(const QString& text);

    friend bool operator==(const CommonMessage&, const CommonMessage&) = default;
    QString toString() const;
};

inline size_t qHash(const CommonMessage& r, size_t seed = 0)
{
    return hashRecord(seed, u"CommonMessage", r.id, r.text, r.duration, r.actionState);
}

} // namespace vantorel
