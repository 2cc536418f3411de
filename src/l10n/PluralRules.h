#pragma once

#include <QStringView>

namespace vantorel::l10n {

enum class PluralCategory { Zero, One, Two, Few, Many, Other };

// CLDR cardinal category of an integer count for a language code ("en", "ru",
// "zh", "ja"); languages without rules of their own answer Other.
PluralCategory cardinalPluralCategory(QStringView language, qint64 count);

// The form a plural message takes: exactly 1 is always the one form, any other
// count goes through the language's cardinal rules.
PluralCategory messagePluralCategory(QStringView language, qint64 count);

} // namespace vantorel::l10n
