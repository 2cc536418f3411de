/*
 * Collects the file failure messages of the current localisation as templates, by passing
 * placeholder markers where a message takes its values.
 */
#include "l10n/FileFailureTexts.h"

#include "l10n/AppLocalizations.h"

namespace vantorel::l10n {

FileTexts currentFileTexts()
{
    // One object serves all fields, so the texts come from a single language.
    const AppLocalizations texts = AppLocalizations::current();
    // Markers in the form QString::arg replaces. How many a message gets follows its parameters:
    // fileCannotMove takes three, folderCannotMake one.
    const QString first = QStringLiteral("%1");
    const QString second = QStringLiteral("%2");
    const QString third = QStringLiteral("%3");
    return { .cannotRead = texts.fileCannotRead(first, second),
        .cannotWrite = texts.fileCannotWrite(first, second),
        .cannotCreate = texts.fileCannotCreate(first, second),
        .cannotCopy = texts.fileCannotCopy(first, second),
        .cannotMove = texts.fileCannotMove(first, second, third),
        .cannotMakeFolder = texts.folderCannotMake(first),
        .cannotMakePrivateFolder = texts.privateFolderCannotMake(first, second),
        .cannotReadFolder = texts.folderCannotRead(first),
        .missingToSave = texts.fileToSaveMissing(first) };
}

} // namespace vantorel::l10n
