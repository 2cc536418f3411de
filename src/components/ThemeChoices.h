#pragma once

// The appearance choices the app offers wherever the user picks them (the
// theme page, the account layer's preferences): the fixed accent palette,
// the languages, the three modes, which entry shows selected, and the
// one-field copies that store a choice.

#include "model/config/AppSettingProps.h"
#include "model/config/ThemeProps.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantorel {

struct PaletteColor {
    qint64 value;
    // Shown as it stands, never translated.
    QString name;
};

struct LanguageOption {
    // None is Auto: the system's language.
    std::optional<QString> code;
    QString flag;
    // The language's own name; Auto's is English, label() says it in the current language.
    QString name;
    // Whose flag the option shows; empty for Auto.
    QString country;

    QString label() const;
};

struct ThemeModeOption {
    ThemeMode mode;
    // The icon font's code point.
    char16_t glyph;
};

// Fixed: it does not read the stored palette of ThemeProps.
const QList<PaletteColor>& themeColorPalette();
const QList<LanguageOption>& languageOptions();
// Light, dark, system: the order of the mode buttons.
const QList<ThemeModeOption>& themeModeOptions();

// No stored colour counts as the palette's Default.
bool isPaletteColorSelected(const std::optional<qint64>& stored, qint64 chip);
// No stored locale selects Auto; an unknown one selects nothing.
bool isLanguageSelected(const std::optional<QString>& stored, const std::optional<QString>& code);

ThemeProps setThemeMode(const ThemeProps& props, ThemeMode mode);
inline ThemeProps setThemeModeLight(const ThemeProps& props) { return setThemeMode(props, ThemeMode::light); }
inline ThemeProps setThemeModeDark(const ThemeProps& props) { return setThemeMode(props, ThemeMode::dark); }
inline ThemeProps setThemeModeSystem(const ThemeProps& props) { return setThemeMode(props, ThemeMode::system); }
ThemeProps setPrimaryColor(const ThemeProps& props, qint64 color);
AppSettingProps setAppLocale(const AppSettingProps& props, std::optional<QString> locale);

} // namespace vantorel
