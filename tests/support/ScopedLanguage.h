#pragma once

#include "l10n/Locale.h"
#include "l10n/MessageRegistry.h"

#include <QString>

namespace vantorel::test {

// Every lookup speaks the language while this lives, as after the user chose
// it; the registry before comes back at its end.
class ScopedLanguage final {
public:
    explicit ScopedLanguage(const QString& locale)
        : m_previous(l10n::MessageRegistry::install(&m_registry))
    {
        load(locale);
    }
    ~ScopedLanguage() { l10n::MessageRegistry::install(m_previous); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

    // A change of language on a live page.
    void load(const QString& locale) { m_registry.loadAppLocalizations(*l10n::parseLocaleText(locale)); }

private:
    l10n::MessageRegistry m_registry;
    l10n::MessageRegistry* m_previous;
};

} // namespace vantorel::test
