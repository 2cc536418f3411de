#pragma once

#include "l10n/Locale.h"

#include <QList>

#include <optional>

namespace vantorel::l10n {

// Picks the supported locale the root view loads: the app locale when the
// setting gives one, else the system's preferred locales in order. An exact
// match wins, then the same language with the same script or region, then the
// same language; the first supported locale when nothing matches.
class LocaleResolver final {
public:
    static Locale resolve(const std::optional<Locale>& appLocale, const QList<Locale>& preferred,
        const QList<Locale>& supported);
};

} // namespace vantorel::l10n
