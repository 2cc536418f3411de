/*
 * Holds the text size switch and factor, off and 1.0 by default, with the equality and hash that
 * ThemeProps relies on when it embeds this record.
 */
#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// Text size.
struct TextScale final {
    bool enable = false;
    Real scale = 1.0;

    friend bool operator==(const TextScale&, const TextScale&) = default;
    QString toString() const;

    // "enable", "scale" (a real).
    Json toJson() const;
    static TextScale fromJson(const Json& json);
};

inline size_t qHash(const TextScale& r, size_t seed = 0)
{
    return hashRecord(seed, u"TextScale", r.enable, r.scale);
}

} // namespace vantorel
