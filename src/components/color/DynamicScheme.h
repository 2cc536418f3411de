#pragma once

#include "components/color/TonalPalette.h"
#include "model/config/ThemeProps.h"

#include <array>
#include <optional>

namespace vantorel::color {

// The colour roles of a Material 3 scheme, in this order everywhere.
enum class Role {
    primary, onPrimary, primaryContainer, onPrimaryContainer,
    secondary, onSecondary, secondaryContainer, onSecondaryContainer,
    tertiary, onTertiary, tertiaryContainer, onTertiaryContainer,
    error, onError, errorContainer, onErrorContainer,
    surface, onSurface, surfaceDim, surfaceBright,
    surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest,
    onSurfaceVariant, outline, outlineVariant, inverseSurface, inverseOnSurface, inversePrimary,
    primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant,
    secondaryFixed, secondaryFixedDim, onSecondaryFixed, onSecondaryFixedVariant,
    tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant,
    // Not in the public order of the tables above, but needed by the roles.
    surfaceVariant, background, onBackground, shadow, scrim, surfaceTint,
    count
};
inline constexpr int kRoleCount = int(Role::count);
using RoleColors = std::array<quint32, kRoleCount>;

// A colour scheme generated from one source colour, one variant and light or
// dark, at standard contrast (the 2021 roles of Material 3).
class DynamicScheme final {
public:
    DynamicScheme(Hct source, SchemeVariant variant, bool dark);

    const Hct& source() const { return m_source; }
    SchemeVariant variant() const { return m_variant; }
    bool isDark() const { return m_dark; }

    const TonalPalette& primaryPalette() const { return m_primary; }
    const TonalPalette& secondaryPalette() const { return m_secondary; }
    const TonalPalette& tertiaryPalette() const { return m_tertiary; }
    const TonalPalette& neutralPalette() const { return m_neutral; }
    const TonalPalette& neutralVariantPalette() const { return m_neutralVariant; }
    const TonalPalette& errorPalette() const { return m_error; }

    double tone(Role role) const;
    quint32 argb(Role role) const;
    RoleColors all() const;

private:
    const TonalPalette& paletteOf(Role role) const;

    Hct m_source;
    SchemeVariant m_variant;
    bool m_dark;
    TonalPalette m_primary;
    TonalPalette m_secondary;
    TonalPalette m_tertiary;
    TonalPalette m_neutral;
    TonalPalette m_neutralVariant;
    TonalPalette m_error;
    mutable std::array<std::optional<double>, kRoleCount> m_tones;
};

} // namespace vantorel::color
