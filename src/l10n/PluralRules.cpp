#include "l10n/PluralRules.h"

namespace vantorel::l10n {

// Only the integer operands of the rules matter: counts are never fractions.
PluralCategory cardinalPluralCategory(QStringView language, qint64 count)
{
    // The rules read the absolute value; the modulo of the magnitude suffices.
    const qint64 n = count < 0 ? -(count % 1000) : count;
    if (language == u"en")
        return n == 1 ? PluralCategory::One : PluralCategory::Other;
    if (language == u"ru") {
        const qint64 mod10 = n % 10;
        const qint64 mod100 = n % 100;
        if (mod10 == 1 && mod100 != 11)
            return PluralCategory::One;
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
            return PluralCategory::Few;
        return PluralCategory::Many;
    }
    return PluralCategory::Other;
}

PluralCategory messagePluralCategory(QStringView language, qint64 count)
{
    return count == 1 ? PluralCategory::One : cardinalPluralCategory(language, count);
}

} // namespace vantorel::l10n
