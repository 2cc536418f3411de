#pragma once

#include "l10n/AppLocalizations.h"
#include "l10n/Locale.h"

#include <QList>

namespace vantorel::l10n {

// How the root view's localisation scope loads the app's messages. The scope
// resolves a locale (LocaleResolver), asks the delegate whether it supports it
// and loads it; a rebuild with the same locale never reloads.
class AppLocalizationsDelegate final {
public:
    // English, Japanese, Russian, Simplified Chinese, in that order; English is
    // what resolution falls back to.
    static QList<Locale> supportedLocales();

    // By language code alone: region and script are not compared.
    bool isSupportedLocale(const Locale& locale) const;
    AppLocalizations load(const Locale& locale) const;
    bool shouldReload(const AppLocalizationsDelegate& /*previous*/) const { return false; }
};

} // namespace vantorel::l10n
