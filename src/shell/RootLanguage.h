#pragma once

#include "l10n/Locale.h"

#include <QString>

#include <optional>

namespace vantorel {

// The language of the root view: the stored setting, else the system's
// preferred languages, matched against the supported ones (English when
// nothing matches).
l10n::Locale rootViewLocale(const std::optional<QString>& setting, const QList<l10n::Locale>& preferred);

// Loads the messages of that language.
void loadRootViewLanguage(const std::optional<QString>& setting);

} // namespace vantorel
