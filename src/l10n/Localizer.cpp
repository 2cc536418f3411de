/*
 * Hands the lookups of AppLocalizations to QML and turns each localeLoaded of the registry into
 * languageChanged, with a counter raised first so that bindings on it see a new value.
 */
#include "l10n/Localizer.h"

#include "l10n/AppLocalizations.h"
#include "l10n/MessageRegistry.h"

namespace vantorel::l10n {

Localizer::Localizer(QObject* parent)
    : QObject(parent)
    , m_registry(&MessageRegistry::global())
{
    connect(m_registry.data(), &MessageRegistry::localeLoaded, this, [this] {
        ++m_revision;
        Q_EMIT languageChanged();
    });
}

QString Localizer::language() const
{
    // The pointer turns null when the registry it followed is destroyed; the global one then
    // answers.
    return (m_registry ? *m_registry : MessageRegistry::global()).currentLocaleName();
}

QString Localizer::text(const QString& key, int /*revision*/) const
{
    return AppLocalizations::textForKey(key);
}

QString Localizer::format(const QString& key, const QVariantList& arguments, int /*revision*/) const
{
    return AppLocalizations::textForKey(key, arguments);
}

QString Localizer::messageForKey(const QString& key, int /*revision*/) const
{
    return AppLocalizations::messageForKey(key);
}

} // namespace vantorel::l10n
