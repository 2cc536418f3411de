#pragma once

// Light or dark appearance of the system; the toolkit value of the app and tray states.

#include "common/EnumInfo.h"

#include <QHashFunctions>

#include <array>
#include <string_view>

namespace vantorel {

enum class Brightness { light, dark };
template <> struct EnumInfo<Brightness> {
    static constexpr std::string_view typeName = "Brightness";
    static constexpr std::array<std::string_view, 2> names = {"light", "dark"};
    static constexpr std::array<std::string_view, 2> wireNames = names;
};
inline size_t qHash(Brightness value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

} // namespace vantorel
