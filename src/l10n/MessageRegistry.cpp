/*
 * Keeps the language tables under their locale names and remembers which one is current. A load
 * registers the matching table, sets the name, drops the cached table and then signals; the next
 * lookup finds the table again and caches it. Lookups reach the registry through global(), which
 * prefers an installed one.
 */
#include "l10n/MessageRegistry.h"

#include "l10n/LanguageMessages.h"
#include "l10n/LocaleNames.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vantorel::l10n {

namespace {

QPointer<MessageRegistry>& installedRegistry()
{
    static QPointer<MessageRegistry> registry;
    return registry;
}

} // namespace

MessageRegistry::MessageRegistry(QObject* parent)
    : QObject(parent)
{
}

MessageRegistry::~MessageRegistry() = default;

MessageRegistry& MessageRegistry::global()
{
    // The QPointer goes null when an installed registry is deleted, so lookups return to the
    // process's own.
    if (MessageRegistry* installed = installedRegistry())
        return *installed;
    // Lives until exit: the accessor may be read while statics are torn down.
    static MessageRegistry* const processRegistry = new MessageRegistry();
    return *processRegistry;
}

MessageRegistry* MessageRegistry::install(MessageRegistry* registry)
{
    MessageRegistry* previous = installedRegistry();
    installedRegistry() = registry;
    return previous;
}

QStringList MessageRegistry::catalogueNames()
{
    return {u"en"_s, u"ja"_s, u"ru"_s, u"zh_CN"_s};
}

bool MessageRegistry::initializeMessages(const QString& localeName)
{
    static const QStringList names = catalogueNames();
    const auto catalogueName = matchLocaleName(localeName, [](const QString& name) { return names.contains(name); });
    if (!catalogueName)
        return false;
    // The loaders have nothing to fetch: every table is part of the program.
    m_exists = true;
    // A catalogue name already registered needs no second search and leaves the cache as it is.
    if (!m_tables.contains(*catalogueName)) {
        const QString canonical = canonicalLocaleName(*catalogueName);
        if (const LanguageMessages* table = findLanguageMessages(canonical)) {
            m_tables.insert(*catalogueName, table);
            // Both spellings lead to the same table, so a lookup by either succeeds.
            m_tables.insert(canonical, table);
            m_currentTable.reset();
        }
    }
    return true;
}

AppLocalizations MessageRegistry::loadAppLocalizations(const Locale& locale)
{
    const QString canonical = canonicalLocaleName(locale.localeName());
    // The result is ignored: a name without a catalogue still becomes current.
    initializeMessages(canonical);
    m_currentLocaleName = canonical;
    // Must precede the signal, since receivers may look up texts at once and would get the old
    // table.
    m_currentTable.reset();
    Q_EMIT localeLoaded(canonical);
    return AppLocalizations::current();
}

QString MessageRegistry::currentLocaleName()
{
    if (!m_currentLocaleName)
        m_currentLocaleName = u"en_US"_s;
    return *m_currentLocaleName;
}

const LanguageMessages* MessageRegistry::currentTable()
{
    if (!m_exists)
        return nullptr;
    // An empty optional means not yet searched; a stored nullptr means searched and not found,
    // which saves repeating the search.
    if (!m_currentTable) {
        const QString current = currentLocaleName();
        const auto match = matchLocaleName(current, [this](const QString& name) { return m_tables.contains(name); });
        m_currentTable = m_tables.value(match.value_or(current), nullptr);
    }
    return *m_currentTable;
}

const LanguageMessages* MessageRegistry::registeredTable(const QString& name) const
{
    return m_tables.value(name, nullptr);
}

} // namespace vantorel::l10n
