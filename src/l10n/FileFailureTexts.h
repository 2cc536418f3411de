#pragma once

#include "common/FileTexts.h"

namespace vantorel::l10n {

// The file failure texts of the current language; called on the
// user-interface thread.
FileTexts currentFileTexts();

} // namespace vantorel::l10n
