#pragma once

#include "components/color/DynamicScheme.h"

namespace vantorel::color {

// The app's colour roles for an accent colour: the scheme of the variant, with
// the dark surfaces turned black when pure black is asked for.
RoleColors schemeColors(quint32 seed, SchemeVariant variant, bool dark, bool pureBlack);

} // namespace vantorel::color
