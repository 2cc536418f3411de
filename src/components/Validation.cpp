/*
 * Tests addresses by their prefix alone and fetches translated messages for form fields.
 * validateUrlField joins the two in the shape of a Validator: a message on failure, nullopt on
 * success.
 */
#include "components/Validation.h"

#include "l10n/AppLocalizations.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace vantorel::validation {

bool validateUrl(const QString& text)
{
    static const QRegularExpression pattern(u"^(http|https|ftp)://"_s);
    return pattern.match(text).hasMatch();
}

bool validateWebUrl(const QString& text)
{
    return text.startsWith(u"http://"_s) || text.startsWith(u"https://"_s);
}

QString emptyTip(const QString& label)
{
    return l10n::AppLocalizations::current().emptyTip(label);
}

QString urlTip(const QString& label)
{
    return l10n::AppLocalizations::current().urlTip(label);
}

QString numberTip(const QString& label)
{
    return l10n::AppLocalizations::current().numberTip(label);
}

QString portTip(const QString& label)
{
    return l10n::AppLocalizations::current().portTip(label);
}

QString existsTip(const QString& label)
{
    return l10n::AppLocalizations::current().existsTip(label);
}

std::optional<QString> validateUrlField(const QString& text)
{
    const QString label = l10n::AppLocalizations::current().value();
    // Tested first, since an empty text would also fail validateUrl and get the less fitting
    // message.
    if (text.isEmpty())
        return emptyTip(label);
    if (!validateUrl(text))
        return urlTip(label);
    return std::nullopt;
}

} // namespace vantorel::validation
