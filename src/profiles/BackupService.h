#pragma once

// Backup and restore of all user data against the app's state: the archive
// built from the current profiles, scripts and settings, and a restore that
// checks everything first, then writes the rows in one transaction, moves the
// files in and sets the settings, so a failure before the commit changes no
// row, file or setting.

#include "model/Enums.h"
#include "model/config/Config.h"
#include "profiles/BackupArchive.h"
#include "profiles/BackupRestore.h"

#include <QCoroTask>
#include <QStringList>

namespace vantorel {

class AppPaths;
class DAVClient;
class DataCodec;
class ProviderContainer;
class StoredConfigLoader;

namespace db {
class AppDatabase;
}

struct RestoreOutcome {
    // Profiles restored without their file: its entry does not open here.
    QList<Profile> unreadableProfiles;
};

class BackupService final {
public:
    BackupService(ProviderContainer& container, db::AppDatabase& database, StoredConfigLoader& storedConfig,
        DataCodec& codec, const AppPaths& paths);

    void setUnpackLimits(const UnpackLimits& limits) { m_limits = limits; }
    const AppPaths& paths() const { return m_paths; }

    // The archive of the data as the app holds it now. Throws on failure.
    QCoro::Task<BackupArchive> buildBackupArchive();
    // Restores the archive at the home folder's "backup.zip", with the restore
    // strategy of the settings. The restore folder and "backup.zip" are removed
    // on every path. Throws RestoreError and the errors of reading.
    QCoro::Task<RestoreOutcome> restoreFromBackup(RestoreOption option);

    // A fresh archive uploaded to the client's remote file; the local archive
    // is removed however the upload ends.
    QCoro::Task<> backupToRemote(DAVClient& client);
    // The remote file downloaded whole into "backup.zip", then restored; a
    // failed download restores nothing and leaves no archive behind.
    QCoro::Task<RestoreOutcome> restoreFromRemote(DAVClient& client, RestoreOption option);

private:
    // The restore up to the settings; the caller removes the folder and archive.
    QCoro::Task<RestoreOutcome> restoreStaged(RestoreOption option, QString archive, QString folder);
    void applySettings(Config config);

    ProviderContainer& m_container;
    db::AppDatabase& m_database;
    StoredConfigLoader& m_storedConfig;
    DataCodec& m_codec;
    const AppPaths& m_paths;
    UnpackLimits m_limits;
};

} // namespace vantorel
