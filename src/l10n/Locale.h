#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vantorel::l10n {

// A locale as the views hand it over: language, optional script and region.
// An empty region (present but "") differs from no region.
struct Locale {
    QString language;
    std::optional<QString> script;
    std::optional<QString> region;

    bool operator==(const Locale&) const = default;

    // "en", "zh_CN", "zh_Hans_CN": the name a language load forms; a present
    // but empty region leaves the language alone.
    QString localeName() const;
    QString toString() const { return localeName(); }
};

// The stored language setting: split at "_" into language, language_region or
// language_script_region; nothing for no text or any other number of parts.
std::optional<Locale> parseLocaleText(const std::optional<QString>& text);

// A BCP 47 tag as the system reports preferred languages ("zh-Hans-CN",
// "en-US", "ru"). Variants and extensions are dropped.
Locale localeFromLanguageTag(const QString& tag);

// The system's preferred locales, most preferred first; the undetermined
// locale ("und") when the system reports none.
QList<Locale> systemPreferredLocales();

} // namespace vantorel::l10n
