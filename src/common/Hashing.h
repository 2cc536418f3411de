#pragma once

// Hashing that agrees with the equality of our value types. hashOf() is the one
// entry point: it handles std::optional (absent hashes to a fixed value), QList
// (elements in order) and falls back to the type's own qHash found by ADL.
// Records combine their fields with hashFields() (see model/RecordSupport.h).

#include <QHash>
#include <QHashFunctions>
#include <QList>

#include <optional>
#include <type_traits>

namespace vantorel {

namespace detail {
template <class T> struct IsQList : std::false_type {
};
template <class U> struct IsQList<QList<U>> : std::true_type {
};
template <class T> struct IsStdOptional : std::false_type {
};
template <class U> struct IsStdOptional<std::optional<U>> : std::true_type {
};

// Mixes one more value into a running hash (boost::hash_combine's recipe, 64-bit).
constexpr size_t mixHash(size_t seed, size_t value) noexcept
{
    return seed ^ (value + size_t(0x9e3779b97f4a7c15ULL) + (seed << 6) + (seed >> 2));
}
} // namespace detail

// The hash of an absent value.
inline constexpr size_t kAbsentHash = 0x5bd1e995u;

template <class T> size_t hashOf(const T& value, size_t seed = 0)
{
    if constexpr (detail::IsStdOptional<T>::value) {
        return value ? hashOf(*value, seed) : detail::mixHash(seed, kAbsentHash);
    } else if constexpr (detail::IsQList<T>::value) {
        size_t h = detail::mixHash(seed, size_t(value.size()));
        for (const auto& item : value)
            h = detail::mixHash(h, hashOf(item));
        return h;
    } else if constexpr (std::is_enum_v<T>) {
        // Our own enum overloads in this namespace would hide Qt's integer ones.
        using ::qHash;
        return qHash(static_cast<std::underlying_type_t<T>>(value), seed);
    } else {
        using ::qHash;
        return qHash(value, seed);
    }
}

// Combines the hashes of several values in order.
template <class... Ts> size_t hashFields(size_t seed, const Ts&... values)
{
    size_t h = seed;
    ((h = detail::mixHash(h, hashOf(values))), ...);
    return h;
}

} // namespace vantorel
