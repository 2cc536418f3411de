#pragma once

#include "l10n/AppLocalizations.h"
#include "l10n/Locale.h"

#include <QHash>
#include <QObject>

namespace vantorel::l10n {

class LanguageMessages;

// The loaded language tables and the current locale name that every lookup
// reads. One registry serves the process (global()); tests install their own.
// Everything runs on the user-interface thread.
class MessageRegistry final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MessageRegistry)

public:
    explicit MessageRegistry(QObject* parent = nullptr);
    ~MessageRegistry() override;

    // The registry lookups read: the installed one, else the process's own.
    static MessageRegistry& global();
    // Makes lookups read `registry` (nullptr: the process's own again);
    // answers the one installed before.
    static MessageRegistry* install(MessageRegistry* registry);

    // The locale names that have messages to load.
    static QStringList catalogueNames();

    // Forms the locale name of `locale`, registers its table when one matches
    // and makes the name current; complete when it returns.
    AppLocalizations loadAppLocalizations(const Locale& locale);
    // Registers the table that the name matches; false when none does.
    bool initializeMessages(const QString& localeName);

    // False until the first initializeMessages that found a table.
    bool exists() const { return m_exists; }
    // "en_US" until the first load sets it.
    QString currentLocaleName();
    // The registered table for the current locale name, or nullptr.
    const LanguageMessages* currentTable();
    // The table registered under exactly that name, or nullptr.
    const LanguageMessages* registeredTable(const QString& name) const;
    QStringList registeredNames() const { return m_tables.keys(); }

Q_SIGNALS:
    // After every load, also one that keeps the same name.
    void localeLoaded(const QString& localeName);

private:
    bool m_exists = false;
    QHash<QString, const LanguageMessages*> m_tables;
    std::optional<QString> m_currentLocaleName;
    // The table lookups use, found again only after a load or a registration.
    std::optional<const LanguageMessages*> m_currentTable;
};

} // namespace vantorel::l10n
