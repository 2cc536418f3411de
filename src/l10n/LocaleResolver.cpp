/*
 * Chooses a supported locale in three passes, each looser than the one before. A pass goes through
 * all wanted locales before the next begins, so an exact match for a later preference beats a
 * looser match for an earlier one.
 */
#include "l10n/LocaleResolver.h"

namespace vantorel::l10n {

namespace {

bool present(const std::optional<QString>& part)
{
    return part && !part->isEmpty();
}

QString valueOf(const std::optional<QString>& part)
{
    // Makes an absent part equal to an empty one, which Locale's own comparison keeps apart.
    return part.value_or(QString());
}

} // namespace

Locale LocaleResolver::resolve(const std::optional<Locale>& appLocale, const QList<Locale>& preferred,
    const QList<Locale>& supported)
{
    // With no preferred locale either, value(0) gives a default-constructed Locale.
    if (supported.isEmpty())
        return appLocale.value_or(preferred.value(0));
    const QList<Locale> wanted = appLocale ? QList<Locale>{*appLocale} : preferred;
    // Wanting en_US then ja, with plain en and ja supported, this pass returns ja.
    for (const Locale& locale : wanted) {
        for (const Locale& entry : supported) {
            if (entry.language == locale.language && valueOf(entry.script) == valueOf(locale.script)
                && valueOf(entry.region) == valueOf(locale.region))
                return entry;
        }
    }
    for (const Locale& locale : wanted) {
        for (const Locale& entry : supported) {
            if (entry.language != locale.language)
                continue;
            // Without the present tests, two absent scripts would count as a match. For zh_Hans_CN
            // against a supported zh_CN the script differs, but the region matches.
            if ((present(locale.script) && valueOf(entry.script) == valueOf(locale.script))
                || (present(locale.region) && valueOf(entry.region) == valueOf(locale.region)))
                return entry;
        }
    }
    for (const Locale& locale : wanted) {
        for (const Locale& entry : supported) {
            if (entry.language == locale.language)
                return entry;
        }
    }
    return supported.first();
}

} // namespace vantorel::l10n
