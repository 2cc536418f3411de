#pragma once

#include "AwaitTask.h"
#include "TempHome.h"

#include "SubscriptionServer.h"
#include "common/AppPaths.h"
#include "core/DataCodec.h"
#include "profiles/ProfileAutoUpdater.h"
#include "profiles/ProfileCore.h"
#include "profiles/ProfileFetcher.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileOperations.h"
#include "profiles/StateProfilesHost.h"
#include "profiles/SubscriptionDownloader.h"
#include "store/SecureStore.h"
#include "store/db/AppDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

#include <memory>
#include <optional>

namespace vantorel::test {

// A configuration the fake core accepts, and its shape for a few proxies.
QByteArray sampleConfiguration(int proxies = 2, const QString& prefix = QStringLiteral("node"));

// Stands in for the core's answers to validateConfig and deleteFile. It reads
// the plain copy while it is there, as the core does, and notes what it saw.
class FakeProfileCore final : public ProfileCore {
public:
    enum class Mode { judge, silent, throwing };

    QCoro::Task<std::optional<QString>> validateConfigFile(QString path) override;
    QCoro::Task<QString> deleteFile(QString path) override;

    Mode mode = Mode::judge;
    QStringList validatedPaths;
    QList<QByteArray> validatedContents;
    // Permissions of the folder holding the copy, at the moment of the check.
    QList<QFileDevice::Permissions> folderPermissions;
    QStringList deletedPaths;
};

// Everything the profile operations need, on a temporary home folder, with a
// subscription server on 127.0.0.1.
class ProfilesFixture : public TempHome {
protected:
    void SetUp() override;
    void TearDown() override;

    QString temporaryDir() const { return path(QStringLiteral("tmp")); }
    QStringList temporaryEntries() const;
    // The profile file's plain text.
    QByteArray storedText(qint64 id);
    QList<Profile> databaseProfiles();
    std::unique_ptr<SubscriptionDownloader> makeDownloader(SubscriptionLimits limits);

    std::unique_ptr<AppPaths> m_paths;
    MemorySecureStore m_secureStore;
    std::unique_ptr<DataCodec> m_codec;
    FakeProfileCore m_core;
    std::unique_ptr<ProfileFiles> m_files;
    std::unique_ptr<db::AppDatabase> m_database;
    std::unique_ptr<StateProfilesHost::ProfilesState> m_profilesState;
    std::unique_ptr<StateProvider<std::optional<qint64>>> m_currentId;
    std::unique_ptr<StateProfilesHost::UpdatingFamily> m_updating;
    int m_stopCalls = 0;
    int m_applyCalls = 0;
    std::unique_ptr<StateProfilesHost> m_host;
    std::unique_ptr<ProfileOperations> m_operations;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QString m_userAgentOverride;
    std::unique_ptr<SubscriptionDownloader> m_downloader;
    std::unique_ptr<ProfileFetcher> m_fetcher;
    std::unique_ptr<standin::SubscriptionServer> m_server;
};

} // namespace vantorel::test
