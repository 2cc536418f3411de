/*
 * Picks the root view's language and loads its messages: the setting's text is parsed, resolved
 * together with the preferred and supported locales, and the winner goes to the global message
 * registry.
 */
#include "shell/RootLanguage.h"

#include "l10n/AppLocalizationsDelegate.h"
#include "l10n/LocaleResolver.h"
#include "l10n/MessageRegistry.h"

namespace vantorel {

l10n::Locale rootViewLocale(const std::optional<QString>& setting, const QList<l10n::Locale>& preferred)
{
    return l10n::LocaleResolver::resolve(
        l10n::parseLocaleText(setting), preferred, l10n::AppLocalizationsDelegate::supportedLocales());
}

void loadRootViewLanguage(const std::optional<QString>& setting)
{
    l10n::MessageRegistry::global().loadAppLocalizations(rootViewLocale(setting, l10n::systemPreferredLocales()));
}

} // namespace vantorel
