/*
 * Reads the stored configuration, brings older data up to the current version and writes it back,
 * with its two secrets kept in the secure store. loadStoredConfig drives the work: it parses the
 * map directly when the data version is current, otherwise it converts what it must and hands the
 * result to the applyMigration callback. startupMigration builds such a callback, which fills the
 * database first and saves the Config second. fillDavPassword and saveConfigPreference share
 * m_davPasswordLoaded, which decides whether a save has to touch the secure store. The data
 * version is written last, so an interrupted migration starts again.
 */
#include "store/StoredConfigLoader.h"

#include "common/DebugLogFile.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/db/AppDatabase.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace vantorel {

namespace {

constexpr qint64 kLegacyMixedPort = 7890;
constexpr qint64 kMixedPort = 26800;

// Absent text, malformed JSON and JSON that is no object all give none: "[1]" parses, but is
// dropped as an array. Callers cannot tell these cases apart.
std::optional<Json> decodeObject(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    try {
        Json json = json::parse(*text);
        if (json.is_object())
            return json;
    } catch (const JsonError&) {
    }
    return std::nullopt;
}

// Outside the coroutine: the worker gets copies of its inputs only.
QFuture<MigrationData> convertInBackground(
    const LegacyDataConverter& convert, const OrderedMap<QString, AnyValue>& map, const QString& home)
{
    // The home folder is passed as both source and target, so the conversion works within one
    // folder.
    return QtConcurrent::run([convert, map, home]() { return convert(map, home, home); });
}

} // namespace

DamagedDataError::DamagedDataError()
    : std::runtime_error(message().toStdString())
{
}

QString DamagedDataError::message()
{
    return QStringLiteral("Local data is damaged. A reset is required to fix this issue.");
}

StoredConfigLoader::StoredConfigLoader(Preferences& preferences, SecureStore& secureStore, QString homeDir)
    : m_preferences(preferences)
    , m_secureStore(secureStore)
    , m_homeDir(std::move(homeDir))
{
}

std::optional<Json> StoredConfigLoader::readConfigPreference() const
{
    try {
        return decodeObject(m_preferences.getString(prefkeys::config()));
    } catch (const UnreadablePreferencesError& error) {
        // Reported as none, an unreadable file would look like a first start, and a default Config
        // could then take the place of the user's settings.
        logError(QStringLiteral("[config] preferences unreadable"), QString::fromUtf8(error.what()));
        throw DamagedDataError();
    } catch (const PreferencesError&) {
        // A "config" that is not a text is no JSON object either.
        return std::nullopt;
    }
}

qint64 StoredConfigLoader::readDataVersion() const
{
    try {
        // A missing version counts as 0, the oldest data. An error must not be read that way,
        // because current data would then go through the version 0 conversion.
        return m_preferences.getInt(prefkeys::version()).value_or(0);
    } catch (const PreferencesError& error) {
        logError(QStringLiteral("[config] data version unreadable"), QString::fromUtf8(error.what()));
        throw DamagedDataError();
    }
}

bool StoredConfigLoader::writeDataVersion()
{
    return m_preferences.setInt(prefkeys::version(), kCurrentDataVersion);
}

std::optional<Json> StoredConfigLoader::readLegacyCoreConfig() const
{
    try {
        return decodeObject(m_preferences.getString(prefkeys::legacyCoreConfig()));
    } catch (const UnreadablePreferencesError& error) {
        // Migrating without it would drop the older settings for good.
        logError(QStringLiteral("[config] preferences unreadable"), QString::fromUtf8(error.what()));
        throw DamagedDataError();
    } catch (const PreferencesError&) {
        return std::nullopt;
    }
}

void StoredConfigLoader::removeLegacyCoreConfig()
{
    m_preferences.remove(prefkeys::legacyCoreConfig());
}

QCoro::Task<std::optional<QString>> StoredConfigLoader::readAuthToken()
{
    // The secure store wins: a token found there is returned without looking at the preferences.
    const SecureRead stored = co_await m_secureStore.readEntry(securekeys::authToken());
    if (stored.value)
        co_return stored.value;
    std::optional<QString> legacy;
    // Here any preferences error just means that there is no older token; it does not stop the
    // start-up as it does for the configuration.
    try {
        legacy = m_preferences.getString(prefkeys::authToken());
    } catch (const PreferencesError&) {
    }
    if (!legacy)
        co_return std::nullopt;
    // Only once the secure store holds it may the plain copy go; a store that
    // fails now keeps the user signed in and the move is tried next start.
    if (!stored.failed() && co_await m_secureStore.write(securekeys::authToken(), *legacy))
        m_preferences.remove(prefkeys::authToken());
    else
        logWarning(QStringLiteral("[config] auth token not moved: secure store unavailable"));
    // The token is returned whether or not the move worked. After a failed read the && also skips
    // the write, so nothing is written to a store whose content could not be seen.
    co_return legacy;
}

// The result tells only whether the preferences took the text. A failed password write is logged
// and leaves m_davPasswordLoaded as it was, so the next save tries again.
QCoro::Task<bool> StoredConfigLoader::saveConfigPreference(Config config)
{
    const bool saved = m_preferences.setString(prefkeys::config(), json::dump(config.toJson()));
    // Without WebDAV settings the password counts as empty. If "abc" was loaded and the settings
    // are then removed, the comparison below differs and the empty text replaces "abc" in the
    // secure store.
    const QString password = config.davProps ? config.davProps->password : QString();
    // An unset m_davPasswordLoaded differs from every password, even an empty one, so a save in
    // that state always writes.
    if (m_davPasswordLoaded != password) {
        if (co_await m_secureStore.write(securekeys::davPassword(), password))
            m_davPasswordLoaded = password;
        else
            logWarning(QStringLiteral("[config] WebDAV password not saved: secure store unavailable"));
    }
    co_return saved;
}

QCoro::Task<Config> StoredConfigLoader::fillDavPassword(Config config)
{
    if (!config.davProps) {
        // Unset becomes empty, so that a later save still without WebDAV settings compares equal
        // and leaves the secure store alone. A value that is already known stays.
        if (!m_davPasswordLoaded)
            m_davPasswordLoaded = QString();
        co_return config;
    }
    // A password still in the stored text (older data) leaves the secure
    // store's content unknown, so the next save moves it there.
    if (!config.davProps->password.isEmpty())
        co_return config;
    const SecureRead stored = co_await m_secureStore.readEntry(securekeys::davPassword());
    if (stored.failed())
        logWarning(QStringLiteral("[config] WebDAV password not read: secure store unavailable"));
    config.davProps->password = stored.value.value_or(QString());
    // After a failed read this records the empty password that was handed out. Saving it unchanged
    // compares equal and writes nothing, while a newly typed password differs and is stored.
    m_davPasswordLoaded = config.davProps->password;
    co_return config;
}

// Returns true only when the port was changed, so a second call on the same map gives false. The
// change is made in memory; storing it is left to a later save.
bool StoredConfigLoader::migrateLegacyMixedPort(std::optional<Json>& configMap)
{
    if (!configMap || !configMap->is_object())
        return false;
    const auto patch = configMap->find("patchClashConfig");
    if (patch == configMap->end() || !patch->is_object())
        return false;
    const auto port = patch->find("mixed-port");
    // Only an integer counts: a port kept as the text "7890" stays as it is, and so does any other
    // number, such as 8080.
    if (port == patch->end() || !port->is_number_integer())
        return false;
    if (port->get<qint64>() != kLegacyMixedPort)
        return false;
    *port = kMixedPort;
    return true;
}

QCoro::Task<Config> StoredConfigLoader::loadStoredConfig(
    std::optional<Json> configMap, ApplyMigration applyMigration, LegacyDataConverter convertLegacyData)
{
    qint64 version = readDataVersion();
    // Keeps the version as it was read, even if the fallback below goes on with 0.
    m_loadedVersion = version;
    if (migrateLegacyMixedPort(configMap))
        debugLogInfo(QStringLiteral("[config] legacy mixed port migrated to 26800"));

    if (version == kCurrentDataVersion) {
        // No co_await inside the try: the reading is synchronous.
        std::optional<Config> current;
        try {
            current = configFromJsonOrDefault(configMap);
        } catch (const JsonError& error) {
            // A map that fails to parse but has a non-null "proxiesStyle" is taken for the older
            // layout in spite of its version. It goes on as version 0; without that key the data
            // counts as damaged.
            const auto legacyStyle = configMap->find("proxiesStyle");
            if (legacyStyle == configMap->end() || legacyStyle->is_null()) {
                logError(QStringLiteral("[config] stored configuration unreadable"), QString::fromUtf8(error.what()));
                throw DamagedDataError();
            }
            version = 0;
        }
        // Empty only after the fallback to version 0, which then continues with the migration
        // below.
        if (current)
            co_return co_await fillDavPassword(std::move(*current));
    }

    MigrationData data;
    // This unconverted map is what applyMigration gets for a version other than 0. For version 0
    // the block below replaces it.
    if (configMap)
        data.configMap = fromJson<OrderedMap<QString, AnyValue>>(*configMap);
    bool tookLegacyPatch = false;
    if (version == 0 && configMap) {
        // The separately stored core settings replace "patchClashConfig" in the map. The port
        // check above saw only the replaced value, so it has to run again.
        if (const std::optional<Json> legacy = readLegacyCoreConfig()) {
            (*configMap)["patchClashConfig"] = *legacy;
            tookLegacyPatch = true;
            if (migrateLegacyMixedPort(configMap))
                debugLogInfo(QStringLiteral("[config] legacy mixed port migrated to 26800 (v0)"));
        }
        // Taken after the merge, so the converter sees the older core settings too.
        const auto map = fromJson<OrderedMap<QString, AnyValue>>(*configMap);
        if (convertLegacyData) {
            data = co_await convertInBackground(convertLegacyData, map, m_homeDir);
        } else {
            logWarning(QStringLiteral("[config] no converter for data version 0; the stored map is kept as it is"));
            data.configMap = map;
        }
    }

    const Config config = co_await fillDavPassword(co_await applyMigration(std::move(data)));
    // The older data goes only now that everything is converted and stored: a
    // start-up that failed above finds it again and migrates again.
    if (tookLegacyPatch)
        removeLegacyCoreConfig();
    // Written last: had the version been set before the conversion finished, the next start would
    // parse the unconverted map as current data.
    writeDataVersion();
    co_return config;
}

ApplyMigration StoredConfigLoader::startupMigration(db::AppDatabase& database)
{
    // The lambda is a coroutine, and its captures live in the function object, not in the
    // coroutine frame. That object, the loader and the database must therefore outlive the task;
    // loadStoredConfig keeps the function as its own parameter while it waits.
    return [this, &database](MigrationData data) -> QCoro::Task<Config> {
        std::optional<Json> map;
        if (data.configMap)
            map = toJson(*data.configMap);
        Config config;
        try {
            config = configFromJsonOrDefault(map);
        } catch (const JsonError& error) {
            logError(QStringLiteral("[config] migrated configuration unreadable"), QString::fromUtf8(error.what()));
            throw DamagedDataError();
        }
        // The converted configuration no longer holds the older lists, so it is
        // saved only once the database has them.
        QFuture<void> stored = database.restoreDatabase(data.profiles, data.scripts, data.rules, data.links, false);
        // A failed restore throws here, so neither the Config nor the version is written and the
        // next start finds the older lists again.
        co_await stored;
        co_await saveConfigPreference(config);
        co_return config;
    };
}

} // namespace vantorel
