/*
 * Packs the app's profiles, scripts and settings into an archive and puts such an archive back. A
 * remote restore downloads to the backup file path and then goes the same way as a local one.
 * restoreFromBackup wraps restoreStaged, which reads the archive on a worker, writes the rows,
 * moves the files and sets the settings last; a step that throws keeps the later ones from
 * running. Cleaning up belongs to the wrapper, so restoreStaged just throws.
 */
#include "profiles/BackupService.h"

#include "common/AppPaths.h"
#include "common/BackgroundTask.h"
#include "core/DataCodec.h"
#include "l10n/AppLocalizations.h"
#include "profiles/DavClient.h"
#include "store/ProviderContainer.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cerrno>
#include <cstdio>

namespace vantorel {

namespace {

// Whatever happens, a restore leaves neither its folder nor its archive copy.
// They are removed on a worker (the unpacked profiles alone can take longer
// than a frame); the destructor removes them only when the restore was
// abandoned before it got there.
class RestoreLeftovers {
public:
    RestoreLeftovers(QString folder, QString archive)
        : m_folder(std::move(folder))
        , m_archive(std::move(archive))
    {
    }
    // A copy's destructor would delete the folder and archive while the first object still needs
    // them.
    RestoreLeftovers(const RestoreLeftovers&) = delete;
    RestoreLeftovers& operator=(const RestoreLeftovers&) = delete;
    ~RestoreLeftovers()
    {
        if (!m_handedOff)
            remove(m_folder, m_archive);
    }

    const QString& folder() const { return m_folder; }
    const QString& archive() const { return m_archive; }

    QFuture<void> removeInBackground()
    {
        // Set before the worker starts, so the destructor does not remove the same paths again on
        // its own thread. The lambda holds copies of both and does not depend on this object.
        m_handedOff = true;
        return runInBackground([folder = m_folder, archive = m_archive] { remove(folder, archive); });
    }

private:
    static void remove(const QString& folder, const QString& archive)
    {
        // The link test comes first because isDir() follows links: a folder path that is a link
        // loses the link alone, and the files it points at stay.
        const QFileInfo info(folder);
        if (info.isSymLink())
            QFile::remove(folder);
        else if (info.isDir())
            QDir(folder).removeRecursively();
        QFile::remove(archive);
    }

    QString m_folder;
    QString m_archive;
    bool m_handedOff = false;
};

void moveInto(const StagedFile& file, const BackupTexts& texts)
{
    // rename() creates no folders, so the target's parent must exist first; a mkpath() that fails
    // shows up as the rename error below.
    QDir().mkpath(QFileInfo(file.target).absolutePath());
    // rename() replaces the target in one step; both lie in the home folder.
    if (std::rename(QFile::encodeName(file.staged).constData(), QFile::encodeName(file.target).constData()) != 0)
        throw FileError(texts.file.cannotMove.arg(file.staged, file.target, qt_error_string(errno)).toStdString());
}

} // namespace

BackupService::BackupService(ProviderContainer& container, db::AppDatabase& database, StoredConfigLoader& storedConfig,
    DataCodec& codec, const AppPaths& paths)
    : m_container(container)
    , m_database(database)
    , m_storedConfig(storedConfig)
    , m_codec(codec)
    , m_paths(paths)
{
}

QCoro::Task<BackupArchive> BackupService::buildBackupArchive()
{
    BackupContents contents;
    contents.homeDir = m_paths.getHomeDirPath();
    for (const Profile& profile : m_container.profilesProvider.value())
        contents.profileIds.append(profile.id);
    const QList<Script> scripts = co_await m_container.readScripts();
    for (const Script& script : scripts)
        contents.scriptIds.append(script.id);
    contents.config = m_container.configProvider.value().toJson();
    // The archive is always written in the current layout, whatever version the
    // preferences hold (none when their write failed).
    contents.config["version"] = StoredConfigLoader::kCurrentDataVersion;
    // key() is read once ensureKey() has finished; restoreStaged keeps the same order.
    co_await m_codec.ensureKey();
    contents.key = m_codec.key();
    const QString temporary = m_paths.getTemporaryDirPath();
    BackupArchive archive = co_await vantorel::buildBackupArchive(std::move(contents), m_database, temporary);
    co_return archive;
}

QCoro::Task<RestoreOutcome> BackupService::restoreFromBackup(RestoreOption option)
{
    // Built before the first suspension, so the clean-up also happens when the coroutine is
    // destroyed while it waits.
    RestoreLeftovers leftovers(m_paths.getRestoreDirPath(), m_paths.getBackupFilePath());
    // C++ allows no co_await in a catch block, so the failure is stored, the removal awaited
    // below, and the exception rethrown after it.
    std::exception_ptr failure;
    RestoreOutcome outcome;
    try {
        QCoro::Task<RestoreOutcome> restoring = restoreStaged(option, leftovers.archive(), leftovers.folder());
        outcome = co_await restoring;
    } catch (...) {
        failure = std::current_exception();
    }
    QFuture<void> removing = leftovers.removeInBackground();
    co_await removing;
    if (failure)
        std::rethrow_exception(failure);
    co_return outcome;
}

QCoro::Task<RestoreOutcome> BackupService::restoreStaged(RestoreOption option, QString archive, QString folder)
{
    // Read before anything is restored, so the strategy in force is the one set now, not one the
    // archive's settings may bring.
    const bool override = m_container.appSettingProvider.value().restoreStrategy == RestoreStrategy::override;
    co_await m_codec.ensureKey();
    const QByteArray key = m_codec.key();
    const BackupTexts texts = BackupTexts::current();
    const QString home = m_paths.getHomeDirPath();
    // A local copy, so the lambda below captures values alone and not this.
    const UnpackLimits limits = m_limits;
    QFuture<StagedRestore> reading
        = runInBackground([=] { return readBackupArchive(archive, folder, home, key, texts, limits); });
    StagedRestore staged;
    try {
        staged = co_await reading;
    } catch (const db::DatabaseError& error) {
        // The one failure of a backup's database a user can act on, in their language.
        if (error.code() != db::DatabaseError::kUnsupportedVersion)
            throw;
        throw FileError(l10n::AppLocalizations::current().backupDatabaseVersion(error.storedVersion()).toStdString());
    }

    // The staged files are moved after the rows are written, so a restore folder that has gone
    // stops the restore while the database is still untouched.
    if (!QFileInfo(folder).isDir())
        throw RestoreError(l10n::AppLocalizations::current().restoreException().toStdString());
    // Read before anything is written: a part of the wrong kind changes nothing.
    std::optional<Config> config;
    // Stays empty for onlyProfiles or an archive without settings, and then applySettings is not
    // called.
    if (option != RestoreOption::onlyProfiles && staged.data.configMap)
        config = Config::fromJson(toJson(*staged.data.configMap));

    MigrationData& data = staged.data;
    QFuture<void> writing = m_database.restoreDatabase(data.profiles, data.scripts, data.rules, data.links, override);
    co_await writing;
    // Starts after the rows are written; a file that cannot be moved ends the loop, and its
    // exception skips applySettings.
    QFuture<void> moving = runInBackground([files = staged.files, texts] {
        for (const StagedFile& file : files)
            moveInto(file, texts);
    });
    co_await moving;
    if (config)
        applySettings(std::move(*config));
    co_return RestoreOutcome { staged.unreadableProfiles };
}

QCoro::Task<> BackupService::backupToRemote(DAVClient& client)
{
    // The client can be destroyed while the archive is built; the task then ends quietly without
    // an upload.
    QPointer<DAVClient> guard(&client);
    const BackupArchive archive = co_await buildBackupArchive();
    if (!guard)
        co_return;
    const QString path = archive.path;
    co_await client.uploadBackup(path);
}

QCoro::Task<RestoreOutcome> BackupService::restoreFromRemote(DAVClient& client, RestoreOption option)
{
    const QString archive = m_paths.getBackupFilePath();
    try {
        co_await client.downloadBackup(archive);
    } catch (...) {
        // Also clears an archive that lay at this path before the download; after a good download
        // restoreFromBackup does the removing.
        QFile::remove(archive);
        throw;
    }
    const RestoreOutcome outcome = co_await restoreFromBackup(option);
    co_return outcome;
}

void BackupService::applySettings(Config config)
{
    ProviderContainer& c = m_container;
    std::optional<DAVProps> binding = config.davProps ? config.davProps : c.davSettingProvider.value();
    // The archive carries no password (older ones may): the stored one stays
    // for the same server and account, else the form asks for it.
    const std::optional<DAVProps>& current = c.davSettingProvider.value();
    // The test on config.davProps also makes binding-> valid. For example, an archive binding for
    // user a with an empty password takes the stored password if the stored binding has the same
    // address and user a; with user b it stays empty.
    if (config.davProps && binding->password.isEmpty() && current && current->uri == binding->uri
        && current->user == binding->user)
        binding->password = current->password;

    c.patchClashConfigProvider.set(config.patchClashConfig);
    c.appSettingProvider.set(config.appSettingProps);
    c.currentProfileIdProvider.set(config.currentProfileId);
    c.davSettingProvider.set(binding);
    c.themeSettingProvider.set(config.themeProps);
    c.windowSettingProvider.set(config.windowProps);
    c.vpnSettingProvider.set(config.vpnProps);
    c.proxiesStyleSettingProvider.set(config.proxiesStyleProps);
    c.overrideDnsProvider.set(config.overrideDns);
    c.networkSettingProvider.set(config.networkProps);
    c.hotKeyActionsProvider.set(config.hotKeyActions);
}

} // namespace vantorel
