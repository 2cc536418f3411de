/*
 * Scores passwords and checks the form of email addresses, both on plain ASCII rules.
 */
#include "pages/panel/auth/AuthChecks.h"

#include <QRegularExpression>

#include <algorithm>

namespace vantorel {

// Returns 0, 1, 2, 3 or 5, never 4. Ten characters with a digit and a letter give 5, while ten
// digits alone give 3.
int passwordStrength(const QString& text)
{
    const qsizetype length = text.size();
    const bool digit = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const bool letter = std::any_of(text.cbegin(), text.cend(),
        [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
    if (length >= 10 && digit && letter)
        return 5;
    if (length >= 8)
        return 3;
    if (length >= 4)
        return 2;
    return length >= 1 ? 1 : 0;
}

bool isValidEmail(const QString& text)
{
    // Spelled out: \w would take non-ASCII letters too.
    static const QRegularExpression pattern(
        QStringLiteral("\\A[A-Za-z0-9_.+-]+@[A-Za-z0-9_-]+\\.[A-Za-z0-9_.]+\\z"));
    return pattern.match(text).hasMatch();
}

} // namespace vantorel
