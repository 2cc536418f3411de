/*
 * Formats amounts and rates, and reads the loosely typed configuration and user input of the
 * invites page. Input that can't be used comes back as none or as empty text, so callers can keep
 * what they had.
 */
#include "pages/panel/invites/InviteHelpers.h"

#include "pages/panel/auth/SupportLinks.h"

#include <QLocale>

#include <cmath>

namespace vantorel {

QString formatAmount(const QString& symbol, double amount)
{
    return symbol + QString::number(amount, 'f', 2);
}

QString formatRate(double rate)
{
    return QString::number(std::round(rate), 'f', 0) + u'%';
}

std::optional<QStringList> withdrawMethodsOf(const Json& value)
{
    if (value.is_array()) {
        QStringList methods;
        // Elements that aren't text are kept as their JSON form: the number 5 becomes "5".
        for (const Json& entry : value)
            methods.append(entry.is_string() ? QString::fromStdString(entry.get<std::string>())
                                             : QString::fromStdString(entry.dump()));
        return methods;
    }
    if (value.is_string() && !value.get<std::string>().empty()) {
        QStringList methods;
        // "a, ,b" gives "a" and "b"; a text of commas alone gives an empty list, which differs
        // from none.
        for (const QString& part : QString::fromStdString(value.get<std::string>()).split(u',')) {
            const QString method = part.trimmed();
            if (!method.isEmpty())
                methods.append(method);
        }
        return methods;
    }
    return std::nullopt;
}

std::optional<QString> inviteLinkBaseOf(const PanelAppConfig& config)
{
    QString base = config.inviteUrl.value_or(QString());
    if (!base.isEmpty()) {
        if (base.endsWith(u'/'))
            base.chop(1);
        return base;
    }
    const QString website = config.website.value_or(QString()).trimmed();
    if (website.isEmpty())
        return std::nullopt;
    QString site = normalizeSupportLink(website);
    // Every trailing slash goes, since the appended path brings its own.
    while (site.endsWith(u'/'))
        site.chop(1);
    return site + QStringLiteral("/#/register?code=");
}

QString inviteLink(const QString& base, const QString& code)
{
    if (base.isEmpty() || code.isEmpty())
        return {};
    return base + code;
}

std::optional<double> parseTransferAmount(const QString& text)
{
    bool ok = false;
    // The C locale reads "12.5" the same way under any system language.
    const double amount = QLocale::c().toDouble(text.trimmed(), &ok);
    // The parser also accepts "inf" and "nan", hence the finite check.
    if (!ok || !std::isfinite(amount))
        return std::nullopt;
    return amount;
}

} // namespace vantorel
