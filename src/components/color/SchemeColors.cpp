/*
 * Generates every role colour for an accent, then overwrites four surface roles with opaque black
 * when dark and pureBlack are both set.
 */
#include "components/color/SchemeColors.h"

namespace vantorel::color {

RoleColors schemeColors(quint32 seed, SchemeVariant variant, bool dark, bool pureBlack)
{
    // Forces full alpha: 0x00336699 is used as 0xFF336699.
    RoleColors colors = DynamicScheme(Hct::fromArgb(seed | 0xFF000000u), variant, dark).all();
    if (dark && pureBlack) {
        colors[size_t(Role::surface)] = 0xFF000000u;
        colors[size_t(Role::background)] = 0xFF000000u;
        colors[size_t(Role::surfaceDim)] = 0xFF000000u;
        colors[size_t(Role::surfaceContainerLowest)] = 0xFF000000u;
    }
    return colors;
}

} // namespace vantorel::color
