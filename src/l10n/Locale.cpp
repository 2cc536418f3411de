/*
 * Converts between Locale values and their text forms. Stored settings are split strictly by
 * position, while system tags are read by the shape of their parts. systemPreferredLocales turns
 * the system's tags into a list that is never empty.
 */
#include "l10n/Locale.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vantorel::l10n {

QString Locale::localeName() const
{
    // A script is dropped here too: "zh" with script "Hans" and an empty region gives "zh".
    if (region && region->isEmpty())
        return language;
    QString name = language;
    if (script && !script->isEmpty())
        name += u'_' + *script;
    if (region && !region->isEmpty())
        name += u'_' + *region;
    return name;
}

std::optional<Locale> parseLocaleText(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Empty parts are kept: "en_" gives a present but empty region, and an empty text gives one
    // part, an empty language.
    const QStringList parts = text->split(u'_');
    switch (parts.size()) {
    case 1:
        return Locale{parts[0], std::nullopt, std::nullopt};
    case 2:
        return Locale{parts[0], std::nullopt, parts[1]};
    case 3:
        return Locale{parts[0], parts[1], parts[2]};
    default:
        return std::nullopt;
    }
}

Locale localeFromLanguageTag(const QString& tag)
{
    static const QRegularExpression separators(u"[-_]"_s);
    const QStringList parts = tag.split(separators);
    Locale locale{parts.value(0), std::nullopt, std::nullopt};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Both tests are true for an empty part; the size checks below keep it from being taken.
        const bool letters = std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isLetter(); });
        const bool digits = std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isDigit(); });
        // In "zh-Hans-CN", "Hans" has four letters and becomes the script, then "CN" the region.
        // In "es-419" the three digits are the region. A script counts only directly after the
        // language.
        if (i == 1 && part.size() == 4 && letters && !locale.script)
            locale.script = part;
        else if (!locale.region && ((part.size() == 2 && letters) || (part.size() == 3 && digits)))
            locale.region = part;
        else
            break; // a variant or an extension: nothing after it is script or region
    }
    return locale;
}

QList<Locale> systemPreferredLocales()
{
    QList<Locale> locales;
    for (const QString& tag : QLocale::system().uiLanguages()) {
        const Locale locale = localeFromLanguageTag(tag);
        // A repeated locale keeps its first, more preferred place. Locales that differ only in
        // script or region both stay.
        if (!locale.language.isEmpty() && !locales.contains(locale))
            locales.append(locale);
    }
    if (locales.isEmpty())
        locales.append(Locale{u"und"_s, std::nullopt, std::nullopt});
    return locales;
}

} // namespace vantorel::l10n
