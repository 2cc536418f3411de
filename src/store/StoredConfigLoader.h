#pragma once

// Loading, migrating and saving of the stored configuration: the Config as one
// JSON text under the preferences key "config", next to the data version. The
// secrets (the account token, the WebDAV password) live in the secure store and
// never in the preferences file.

#include "common/Json.h"
#include "model/config/Config.h"
#include "model/profile/MigrationData.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace vantorel {

class Preferences;
class SecureStore;

namespace db {
class AppDatabase;
}

namespace prefkeys {
inline QString config() { return QStringLiteral("config"); }
inline QString version() { return QStringLiteral("version"); }
inline QString legacyCoreConfig() { return QStringLiteral("clash_config"); }
inline QString authToken() { return QStringLiteral("auth_token"); }
inline QString brandFingerprint() { return QStringLiteral("brand_fingerprint"); }
inline QString appDescription() { return QStringLiteral("app_description"); }
} // namespace prefkeys

namespace securekeys {
inline QString authToken() { return QStringLiteral("auth_token"); }
inline QString davPassword() { return QStringLiteral("vq_dav_password_v1"); }
inline QString landingProxy() { return QStringLiteral("vq_landing_proxy_v1"); }
inline QString deviceMeta() { return QStringLiteral("vq_device_meta_v1"); }
} // namespace securekeys

// The stored data cannot be read; start-up stops and shows what().
class DamagedDataError final : public std::runtime_error {
public:
    DamagedDataError();
    static QString message();
};

// Takes the data of a migration and gives the Config to use (start-up: store
// the lists in the database, then save the Config).
using ApplyMigration = std::function<QCoro::Task<Config>(MigrationData)>;
// The conversion of data version 0 (the profiles subsystem provides it): takes
// the stored map and the source and target folders; runs on a worker thread,
// so it must only use its arguments.
using LegacyDataConverter
    = std::function<MigrationData(OrderedMap<QString, AnyValue> configMap, QString sourceDir, QString targetDir)>;

class StoredConfigLoader final {
public:
    static constexpr qint64 kCurrentDataVersion = 1;

    StoredConfigLoader(Preferences& preferences, SecureStore& secureStore, QString homeDir);
    StoredConfigLoader(const StoredConfigLoader&) = delete;
    StoredConfigLoader& operator=(const StoredConfigLoader&) = delete;

    Preferences& preferences() { return m_preferences; }
    SecureStore& secureStore() { return m_secureStore; }
    // The version read by the last loadStoredConfig (none before).
    std::optional<qint64> loadedDataVersion() const { return m_loadedVersion; }

    // "config" as a JSON object; none when absent or not a JSON object.
    // DamagedDataError when the preferences file itself is unreadable.
    std::optional<Json> readConfigPreference() const;
    // 0 when absent; DamagedDataError when it is not an integer.
    qint64 readDataVersion() const;
    bool writeDataVersion();
    std::optional<Json> readLegacyCoreConfig() const;
    void removeLegacyCoreConfig();

    // The token from the secure store; one still kept in the preferences (older
    // data) is moved to the secure store, and removed from the preferences only
    // once the secure store has it.
    QCoro::Task<std::optional<QString>> readAuthToken();
    // "config" without the WebDAV password, which goes to the secure store
    // only when it differs from the one the configuration was loaded with.
    QCoro::Task<bool> saveConfigPreference(Config config);
    // A secure store that fails gives an empty password, which a later save
    // then never writes over the stored one.
    QCoro::Task<Config> fillDavPassword(Config config);

    // A stored mixed port of 7890 becomes 26800, in place.
    static bool migrateLegacyMixedPort(std::optional<Json>& configMap);

    // DamagedDataError when the current configuration cannot be read.
    QCoro::Task<Config> loadStoredConfig(
        std::optional<Json> configMap, ApplyMigration applyMigration, LegacyDataConverter convertLegacyData = {});

    // The start-up's applyMigration: the Config from the map (or the default),
    // the lists into the database (compatible restore), then, once committed,
    // the Config saved.
    ApplyMigration startupMigration(db::AppDatabase& database);

private:
    Preferences& m_preferences;
    SecureStore& m_secureStore;
    QString m_homeDir;
    std::optional<qint64> m_loadedVersion;
    // The WebDAV password as loaded or last written; none while the secure
    // store's content is unknown.
    std::optional<QString> m_davPasswordLoaded;
};

} // namespace vantorel
