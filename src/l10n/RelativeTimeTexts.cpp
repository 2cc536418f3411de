/*
 * Builds one shared set of phrase functions on first use. Each function asks
 * AppLocalizations::current() when it is called rather than keeping a text, so the set stays valid
 * after a change of language.
 */
#include "l10n/RelativeTimeTexts.h"

#include "l10n/AppLocalizations.h"

namespace vantorel::l10n {

const RelativeTimeTexts& localRelativeTimeTexts()
{
    static const RelativeTimeTexts texts {
        [] { return AppLocalizations::current().justNow(); },
        [](qint64 n) { return AppLocalizations::current().minutesAgo(n); },
        [](qint64 n) { return AppLocalizations::current().hoursAgo(n); },
        [](qint64 n) { return AppLocalizations::current().daysAgo(n); },
        [](qint64 n) { return AppLocalizations::current().monthsAgo(n); },
        [](qint64 n) { return AppLocalizations::current().yearsAgo(n); },
    };
    return texts;
}

} // namespace vantorel::l10n
