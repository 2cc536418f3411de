#pragma once

#include <QString>

#include <optional>

namespace vantorel::db {

// Order keys of rule links in the published fractional-indexing scheme: base-62
// digits "0-9A-Za-z", an integer part whose head letter gives its length, then
// a fraction without trailing zeros; the first key is "a0". Keys compare as
// plain byte strings, so a key between two others sorts between them.
class OrderKeyGenerator final {
public:
    static inline const QString digits =
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

    // A key greater than `below` and less than `above`; an absent bound is an
    // open end. None when a bound is not a valid key, when below >= above, or
    // at the very ends of the key space.
    std::optional<QString> keyBetween(const std::optional<QString>& below, const std::optional<QString>& above) const;

    static bool isValidKey(const QString& key);
};

} // namespace vantorel::db
