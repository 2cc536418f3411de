/*
 * Offers a fixed list of locales, tests a locale against it and leaves loading to the global
 * MessageRegistry. load does not call isSupportedLocale itself.
 */
#include "l10n/AppLocalizationsDelegate.h"

#include "l10n/MessageRegistry.h"

using namespace Qt::StringLiterals;

namespace vantorel::l10n {

QList<Locale> AppLocalizationsDelegate::supportedLocales()
{
    // Only Chinese carries a region: its localeName must be "zh_CN", the exact name of its message
    // table.
    return {
        Locale{u"en"_s, std::nullopt, std::nullopt},
        Locale{u"ja"_s, std::nullopt, std::nullopt},
        Locale{u"ru"_s, std::nullopt, std::nullopt},
        Locale{u"zh"_s, std::nullopt, u"CN"_s},
    };
}

bool AppLocalizationsDelegate::isSupportedLocale(const Locale& locale) const
{
    const QList<Locale> supported = supportedLocales();
    return std::any_of(supported.cbegin(), supported.cend(),
        [&locale](const Locale& entry) { return entry.language == locale.language; });
}

AppLocalizations AppLocalizationsDelegate::load(const Locale& locale) const
{
    return MessageRegistry::global().loadAppLocalizations(locale);
}

} // namespace vantorel::l10n
