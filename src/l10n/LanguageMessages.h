#pragma once

#include "l10n/Message.h"

#include <QHash>
#include <QStringList>

namespace vantorel::l10n {

// The message table of one language. A table is built the first time its
// language is asked for and then lives, unchanged, until the process ends.
class LanguageMessages final {
public:
    LanguageMessages(QString localeName, QHash<QString, Message> messages);
    Q_DISABLE_COPY_MOVE(LanguageMessages)

    // "en", "ja", "ru" or "zh_CN".
    const QString& localeName() const { return m_localeName; }
    // Exact, case-sensitive match; nullptr when the table lacks the key.
    const Message* find(const QString& key) const;
    qsizetype size() const { return m_messages.size(); }
    QStringList keys() const { return m_messages.keys(); }

private:
    QString m_localeName;
    QHash<QString, Message> m_messages;
};

// The table for exactly "en", "ja", "ru" or "zh_CN"; nullptr for any other name.
// Asking again for a language gives the same object.
const LanguageMessages* findLanguageMessagesExact(const QString& localeName);
// Whether findLanguageMessagesExact gives a table; asking builds it.
bool hasLanguageMessages(const QString& localeName);
// The table that locale-name matching finds for the name (itself, its canonical
// form or its language part); only the matched language is built.
const LanguageMessages* findLanguageMessages(const QString& localeName);

} // namespace vantorel::l10n
