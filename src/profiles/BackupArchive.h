#pragma once

// The backup archive: a zip of the app database, the stored configuration and
// the current profiles' and scripts' files, in this order. Profile files go in
// as their plain text, so an archive made here restores on another machine.

#include "common/Json.h"
#include "common/PrivateTempFile.h"
#include "profiles/BackupTexts.h"
#include "profiles/ZipArchive.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace vantorel {

namespace db {
class AppDatabase;
}

// What goes into an archive, taken on the user-interface thread and handed to
// the worker as values.
struct BackupContents {
    QString homeDir;
    // The stored Config's JSON followed by "version".
    Json config;
    // The current profiles in list order, then the current scripts.
    QList<qint64> profileIds;
    QList<qint64> scriptIds;
    // This machine's key of the profile files.
    QByteArray key;
};

// A finished archive in a private folder of its own, removed with the last copy
// of this value.
struct BackupArchive {
    std::shared_ptr<PrivateTempFile> file;
    QString path;
};

// "Vantorel_backup_" + the local date as YYYY-MM-DD + ".zip".
QString backupFileName(const QDateTime& now = QDateTime::currentDateTime());

// The worker part: the archive at archivePath from the database copy and the
// home folder's files, entry by entry from disk; the private scratch folder
// holds the plain profile texts until the archive is closed. Files that are
// links are left out. FileError on any failure, said with the texts given (or
// the plug-in loader's when the zip library cannot be loaded).
void writeBackupArchive(const BackupContents& contents, const QString& databaseCopy, const QString& archivePath,
    const QString& scratchFolder, const BackupTexts& texts, const ZipArchiveLoad& zipLibrary = loadZipArchive());

// A consistent copy of the database (taken on its own connection, also while it
// is written), then the archive in a worker. The folder is made under tempParent
// (the system temporary folder when empty). Throws on failure, leaving nothing;
// starts on the user-interface thread, whose language the failures are said in.
QCoro::Task<BackupArchive> buildBackupArchive(
    BackupContents contents, db::AppDatabase& database, QString tempParent = {});

} // namespace vantorel
