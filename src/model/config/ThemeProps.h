#pragma once

#include "model/RecordSupport.h"
#include "model/config/TextScale.h"

namespace vantorel {

// Light or dark appearance, or follow the system.
enum class ThemeMode { system, light, dark };
template <> struct EnumInfo<ThemeMode> {
    static constexpr std::string_view typeName = "ThemeMode";
    static constexpr std::array<std::string_view, 3> names = { "system", "light", "dark" };
    static constexpr std::array<std::string_view, 3> wireNames = names;
};
inline size_t qHash(ThemeMode value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// How the palette is derived from the accent colour.
enum class SchemeVariant { tonalSpot, fidelity, monochrome, neutral, vibrant, expressive, content, rainbow, fruitSalad };
template <> struct EnumInfo<SchemeVariant> {
    static constexpr std::string_view typeName = "DynamicSchemeVariant";
    static constexpr std::array<std::string_view, 9> names
        = { "tonalSpot", "fidelity", "monochrome", "neutral", "vibrant", "expressive", "content", "rainbow", "fruitSalad" };
    static constexpr std::array<std::string_view, 9> wireNames = names;
};
inline size_t qHash(SchemeVariant value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

namespace themedefaults {
inline constexpr qint64 kPrimaryColor = 0xFF2979FF;
inline const QList<qint64> kPrimaryColors = { 0xFF2979FF, 0xFFE11D48, 0xFFEC4899, 0xFF9333EA, 0xFF4F46E5, 0xFF2563EB,
    0xFF0891B2, 0xFF059669, 0xFF16A34A, 0xFFEA580C, 0xFFDC2626, 0xFF404040, 0xFFCA8A04 };
} // namespace themedefaults

// Appearance. Note: a present object without "primaryColor" reads with no
// colour, while an absent "themeProps" gives defaultThemeProps with one.
struct ThemeProps final {
    // 32-bit ARGB; absent when none is chosen.
    std::optional<qint64> primaryColor;
    QList<qint64> primaryColors = themedefaults::kPrimaryColors;
    ThemeMode themeMode = ThemeMode::system;
    SchemeVariant schemeVariant = SchemeVariant::content;
    bool pureBlack = false;
    TextScale textScale;

    friend bool operator==(const ThemeProps&, const ThemeProps&) = default;
    QString toString() const;

    Json toJson() const;
    static ThemeProps fromJson(const Json& json);
    // Absent, or anything unreadable inside the object, gives defaultThemeProps().
    // A value that is not an object throws.
    static ThemeProps fromJsonOrDefault(const Json* json);
};

inline size_t qHash(const ThemeProps& r, size_t seed = 0)
{
    return hashRecord(
        seed, u"ThemeProps", r.primaryColor, r.primaryColors, r.themeMode, r.schemeVariant, r.pureBlack, r.textScale);
}

// The default palette with the first accent colour chosen; built once and shared.
const ThemeProps& defaultThemeProps();

} // namespace vantorel
