#pragma once

#include <QString>
#include <QVariantList>

namespace vantorel::l10n {

// The text of `key` (or of the default text itself when the key is empty) in
// the current language's table; the default text when no language with a
// table is loaded or the table lacks the key.
QString lookupMessage(const QString& defaultText, const QString& key, const QVariantList& arguments);

// As lookupMessage; where no table answers, a count of 1 gives the singular
// default and any other count the plural default.
QString lookupPluralMessage(qint64 count, const QString& key, const QVariantList& arguments,
    const QString& singularDefault, const QString& pluralDefault);

} // namespace vantorel::l10n
