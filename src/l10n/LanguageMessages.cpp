/*
 * Finds the message table for a locale name and looks up messages in it. findLanguageMessages
 * tries variants of the name through hasLanguageMessages, which builds the table of a name it
 * accepts; findLanguageMessagesExact then returns that same table.
 */
#include "l10n/LanguageMessages.h"

#include "l10n/LanguageTables.h"
#include "l10n/LocaleNames.h"

using namespace Qt::StringLiterals;

namespace vantorel::l10n {

LanguageMessages::LanguageMessages(QString localeName, QHash<QString, Message> messages)
    : m_localeName(std::move(localeName))
    , m_messages(std::move(messages))
{
}

const Message* LanguageMessages::find(const QString& key) const
{
    // The pointer leads into the hash itself. It stays valid as long as the table, since no method
    // changes m_messages.
    const auto found = m_messages.constFind(key);
    return found == m_messages.constEnd() ? nullptr : &found.value();
}

const LanguageMessages* findLanguageMessagesExact(const QString& localeName)
{
    // Function-local statics: each table is built on its first request only.
    if (localeName == u"en") {
        // Threads asking at the same time wait for one build. If the build throws, the static
        // stays uninitialised and the next request tries again.
        static const LanguageMessages table(u"en"_s, buildEnMessages());
        return &table;
    }
    if (localeName == u"ja") {
        static const LanguageMessages table(u"ja"_s, buildJaMessages());
        return &table;
    }
    if (localeName == u"ru") {
        static const LanguageMessages table(u"ru"_s, buildRuMessages());
        return &table;
    }
    if (localeName == u"zh_CN") {
        static const LanguageMessages table(u"zh_CN"_s, buildZhCnMessages());
        return &table;
    }
    return nullptr;
}

bool hasLanguageMessages(const QString& localeName)
{
    // A table whose build throws counts as absent, so name matching goes on to the next candidate.
    try {
        return findLanguageMessagesExact(localeName) != nullptr;
    } catch (...) {
        return false;
    }
}

const LanguageMessages* findLanguageMessages(const QString& localeName)
{
    // For "en-US" the candidates "en-US" and "en_US" are refused and "en" is accepted.
    const auto match = matchLocaleName(localeName, [](const QString& name) { return hasLanguageMessages(name); });
    return match ? findLanguageMessagesExact(*match) : nullptr;
}

} // namespace vantorel::l10n
