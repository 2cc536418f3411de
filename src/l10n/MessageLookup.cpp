/*
 * Asks the global registry for the current table on each read, so a new language takes effect at
 * once, and falls back to the caller's default text.
 */
#include "l10n/MessageLookup.h"

#include "l10n/LanguageMessages.h"
#include "l10n/MessageRegistry.h"

namespace vantorel::l10n {

namespace {

const Message* findCurrent(const QString& entryKey)
{
    const LanguageMessages* table = MessageRegistry::global().currentTable();
    return table ? table->find(entryKey) : nullptr;
}

} // namespace

QString lookupMessage(const QString& defaultText, const QString& key, const QVariantList& arguments)
{
    const Message* message = findCurrent(key.isEmpty() ? defaultText : key);
    return message ? (*message)(arguments) : defaultText;
}

QString lookupPluralMessage(qint64 count, const QString& key, const QVariantList& arguments,
    const QString& singularDefault, const QString& pluralDefault)
{
    // Two defaults leave no single text to serve as the key, so an empty key skips the table.
    if (!key.isEmpty()) {
        if (const Message* message = findCurrent(key))
            return (*message)(arguments);
    }
    return count == 1 ? singularDefault : pluralDefault;
}

} // namespace vantorel::l10n
