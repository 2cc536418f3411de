#pragma once

// Names of enumeration values. An enumeration takes part by specialising
// EnumInfo<E> (model/Enums.h does so for all of the app's own):
//
//   template <> struct EnumInfo<Mode> {
//       static constexpr std::string_view typeName = "Mode";
//       static constexpr std::array<std::string_view, 3> names = {"rule", "global", "direct"};
//       static constexpr std::array<std::string_view, 3> wireNames = names;   // or other texts
//   };
//
// Values must be 0..N-1 in declaration order. Reading is by exact match only.

#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

namespace vantorel {

template <class E> struct EnumInfo;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    {
        EnumInfo<E>::typeName
        } -> std::convertible_to<std::string_view>;
    EnumInfo<E>::names.size();
    EnumInfo<E>::wireNames.size();
};

template <NamedEnum E> constexpr qsizetype enumCount()
{
    return qsizetype(EnumInfo<E>::names.size());
}

template <NamedEnum E> constexpr qsizetype enumIndex(E value)
{
    return qsizetype(value);
}

// All values in declaration order.
template <NamedEnum E> constexpr auto enumValues()
{
    std::array<E, EnumInfo<E>::names.size()> values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = E(i);
    return values;
}

template <NamedEnum E> std::optional<E> enumFromIndex(qsizetype index)
{
    if (index < 0 || index >= enumCount<E>())
        return std::nullopt;
    return E(index);
}

// The bare name of a value ("fakeIp").
template <NamedEnum E> QString enumValueName(E value)
{
    const auto name = EnumInfo<E>::names.at(size_t(value));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// The text form: the enumeration's name, ".", the value's name ("DnsMode.fakeIp").
template <NamedEnum E> QString enumText(E value)
{
    const auto type = EnumInfo<E>::typeName;
    return QString::fromLatin1(type.data(), qsizetype(type.size())) + u'.' + enumValueName(value);
}

template <NamedEnum E> QString enumTypeName()
{
    const auto type = EnumInfo<E>::typeName;
    return QString::fromLatin1(type.data(), qsizetype(type.size()));
}

// The text under which a value is stored or sent ("fake-ip").
template <NamedEnum E> QString enumWireName(E value)
{
    const auto name = EnumInfo<E>::wireNames.at(size_t(value));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Reads a wire name; any other text, however close, gives nothing.
template <NamedEnum E> std::optional<E> enumFromWireName(QStringView text)
{
    const auto& names = EnumInfo<E>::wireNames;
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1String(names[i].data(), qsizetype(names[i].size())))
            return E(i);
    }
    return std::nullopt;
}

// Reads a bare value name (for enumerations whose wire name differs, the name is not a wire name).
template <NamedEnum E> std::optional<E> enumFromName(QStringView text)
{
    const auto& names = EnumInfo<E>::names;
    for (size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1String(names[i].data(), qsizetype(names[i].size())))
            return E(i);
    }
    return std::nullopt;
}

} // namespace vantorel
