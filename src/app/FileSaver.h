#pragma once

#include "common/FileTexts.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

// The save dialog: suggested file name and start folder → the chosen path, none when cancelled.
using SaveDialog = std::function<QCoro::Task<std::optional<QString>>(QString suggestedName, QString startFolder)>;

// Hands a prepared file (a temporary file made for one export) to the user
// through the save dialog.
class FileSaver final {
public:
    // startFolder: the dialog's first folder (the downloads folder), may be empty.
    FileSaver(SaveDialog dialog, QString startFolder);

    // The chosen path, none when the user cancelled. The prepared file is
    // deleted in every case. A missing prepared file, or a copy that fails,
    // raises FileError (an existing file at the chosen path is then left as it was).
    QCoro::Task<std::optional<QString>> saveFileWithDialog(QString suggestedName, QString sourcePath) const;

    // Copies through a temporary file beside the target, so the target is
    // either the old file or the whole new one. Runs on a worker, its failures
    // said with the texts given.
    static void copyReplacing(const QString& sourcePath, const QString& targetPath, const FileTexts& texts);

private:
    SaveDialog m_dialog;
    QString m_startFolder;
};

// The platform's save dialog; none without Qt Widgets.
SaveDialog platformSaveDialog();

// The open dialog for one file, starting in the folder: its path, none when cancelled.
using OpenDialog = std::function<QCoro::Task<std::optional<QString>>(QString startFolder)>;
// The platform's open dialog; none without Qt Widgets.
OpenDialog platformOpenDialog();

} // namespace vantorel
