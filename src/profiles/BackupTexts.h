#pragma once

#include "common/FileTexts.h"

#include <QString>

namespace vantorel {

// The user's texts of a backup's and a restore's failures, taken on the
// user-interface thread; the workers fill in the paths and reasons.
struct BackupTexts {
    FileTexts file;
    QString invalidBackupFile;
    QString backupTooLarge;
    QString cannotAddEntry; // %1 the entry, %2 the reason
    QString cannotDescribeEntry; // %1 the entry, %2 the reason
    QString cannotReadDatabaseCopy; // %1 the path
    static BackupTexts current();
};

} // namespace vantorel
