/*
 * Each list is a function-local static, built on the first call and returned by reference, so
 * callers share one instance. The selection tests compare an optional stored value with one entry
 * of a list. The setters copy the settings object they are given, change one field and return the
 * copy; the caller's object stays as it was, so a result that is dropped changes nothing.
 */
#include "components/ThemeChoices.h"

#include "l10n/AppLocalizations.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

const QList<PaletteColor>& themeColorPalette()
{
    static const QList<PaletteColor> palette {
        { 0xFF2979FF, u"Default"_s },
        { 0xFFE11D48, u"Rose"_s },
        { 0xFFEC4899, u"Pink"_s },
        { 0xFF9333EA, u"Purple"_s },
        { 0xFF4F46E5, u"Indigo"_s },
        { 0xFF2563EB, u"Blue"_s },
        { 0xFF0891B2, u"Cyan"_s },
        { 0xFF059669, u"Emerald"_s },
        { 0xFF16A34A, u"Green"_s },
        { 0xFFEA580C, u"Orange"_s },
        { 0xFFDC2626, u"Red"_s },
        { 0xFF404040, u"Neutral"_s },
        { 0xFFCA8A04, u"Yellow"_s },
    };
    return palette;
}

const QList<LanguageOption>& languageOptions()
{
    static const QList<LanguageOption> options {
        { std::nullopt, u"🌐"_s, u"Auto"_s, QString() },
        { u"en"_s, u"🇺🇸"_s, u"English"_s, u"US"_s },
        { u"zh_CN"_s, u"🇨🇳"_s, u"简体中文"_s, u"CN"_s },
        { u"ja"_s, u"🇯🇵"_s, u"日本語"_s, u"JP"_s },
        { u"ru"_s, u"🇷🇺"_s, u"Русский"_s, u"RU"_s },
    };
    return options;
}

QString LanguageOption::label() const
{
    // Auto's text is looked up on each call, because a string kept in the static list would stay
    // in the language current when the list was built.
    return code ? name : l10n::AppLocalizations::current().auto_();
}

const QList<ThemeModeOption>& themeModeOptions()
{
    static const QList<ThemeModeOption> options {
        { ThemeMode::light, 0xe518 },
        { ThemeMode::dark, 0xe51c },
        { ThemeMode::system, 0xe30a },
    };
    return options;
}

bool isPaletteColorSelected(const std::optional<qint64>& stored, qint64 chip)
{
    // The whole number is compared, alpha included: 0xFF2979FF does not match 0x2979FF.
    return stored.value_or(themedefaults::kPrimaryColor) == chip;
}

bool isLanguageSelected(const std::optional<QString>& stored, const std::optional<QString>& code)
{
    // Two empty optionals are equal, but an empty optional differs from one that holds an empty
    // string.
    return stored == code;
}

ThemeProps setThemeMode(const ThemeProps& props, ThemeMode mode)
{
    ThemeProps copy = props;
    copy.themeMode = mode;
    return copy;
}

ThemeProps setPrimaryColor(const ThemeProps& props, qint64 color)
{
    ThemeProps copy = props;
    copy.primaryColor = color;
    return copy;
}

AppSettingProps setAppLocale(const AppSettingProps& props, std::optional<QString> locale)
{
    AppSettingProps copy = props;
    copy.locale = std::move(locale);
    return copy;
}

} // namespace vantorel
