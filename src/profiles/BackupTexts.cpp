/*
 * Takes the failure texts in the current language once, as plain strings that workers can fill in
 * later.
 */
#include "profiles/BackupTexts.h"

#include "l10n/AppLocalizations.h"
#include "l10n/FileFailureTexts.h"

namespace vantorel {

BackupTexts BackupTexts::current()
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    // Passing "%1" and "%2" as the arguments leaves these markers in the translated text for a
    // worker's later arg().
    const QString first = QStringLiteral("%1");
    const QString second = QStringLiteral("%2");
    return { .file = l10n::currentFileTexts(),
        .invalidBackupFile = texts.invalidBackupFile(),
        .backupTooLarge = texts.backupTooLarge(),
        .cannotAddEntry = texts.archiveCannotAdd(first, second),
        .cannotDescribeEntry = texts.archiveCannotDescribe(first, second),
        .cannotReadDatabaseCopy = texts.databaseCopyCannotRead(first) };
}

} // namespace vantorel
