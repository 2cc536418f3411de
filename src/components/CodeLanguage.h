/*
 * Names the syntaxes and makes them usable as text and as hash keys.
 */
#pragma once

#include "common/EnumInfo.h"

#include <QHashFunctions>

#include <array>
#include <string_view>

namespace vantorel {

// The syntax the code editor highlights.
enum class Language { javaScript, json, yaml };
// The names stand in the order of the enumerators.
template <> struct EnumInfo<Language> {
    static constexpr std::string_view typeName = "Language";
    static constexpr std::array<std::string_view, 3> names = { "javaScript", "json", "yaml" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(Language value, size_t seed = 0)
{
    // The leading :: is needed: unqualified, the name would find this overload, which takes no
    // int.
    return ::qHash(int(value), seed);
}

} // namespace vantorel
