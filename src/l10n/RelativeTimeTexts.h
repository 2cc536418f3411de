#pragma once

#include "common/Formatting.h"

namespace vantorel::l10n {

// The "ago" phrases of relativeTimeText in the current language.
const RelativeTimeTexts& localRelativeTimeTexts();

} // namespace vantorel::l10n
