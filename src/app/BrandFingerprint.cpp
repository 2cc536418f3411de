/*
 * Compares the stored fingerprint with the given one and, when they differ, wipes account data,
 * database tables and the profiles folder. Three named steps run one after another through a
 * wrapper that turns exceptions into a bool, and the new fingerprint is stored only if all three
 * return true. The database and folder cleanup follow and do not affect that decision.
 */
#include "app/BrandFingerprint.h"

#include "account/AccountSession.h"
#include "account/BuildSecrets.h"
#include "common/AppVersion.h"
#include "common/DebugLogFile.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"
#include "store/db/AppDatabase.h"
#include "store/db/AppSchema.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>

#include <stdexcept>

namespace vantorel {

namespace {

QCoro::Task<> clearApiCache(Preferences* preferences)
{
    // The subscription key comes from AccountSession and is cleared along with the listed keys.
    // The first key that cannot be removed throws, which ends this step and makes it count as
    // failed.
    QStringList keys = BrandFingerprint::apiCacheKeys();
    keys << AccountSession::subscriptionKey();
    for (const QString& key : keys)
        if (!preferences->remove(key))
            throw std::runtime_error("cannot remove " + key.toStdString());
    co_return;
}

QCoro::Task<> removeAuthToken(Preferences* preferences, SecureStore* secureStore)
{
    // The token may sit in two places. A failure in the secure store throws before the preferences
    // copy is touched, so the step reports failure and the whole cleanup is repeated at the next
    // start. Without a secure store only the preferences entry is removed.
    if (secureStore) {
        QCoro::Task<bool> removing = secureStore->remove(securekeys::authToken());
        const bool removed = co_await removing;
        if (!removed)
            throw std::runtime_error("the secure store did not remove the token");
    }
    if (!preferences->remove(prefkeys::authToken()))
        throw std::runtime_error("cannot remove auth_token");
}

// The result of the removal is ignored, so this step fails only if something throws.
QCoro::Task<> removeLegacyCoreConfig(Preferences* preferences)
{
    // An error of the store is not a reason to run the cleanup again.
    preferences->remove(prefkeys::legacyCoreConfig());
    co_return;
}

QCoro::Task<> clearTables(db::AppDatabase* database)
{
    QFuture<void> done = database->database().run([](db::Connection& connection) {
        // The four deletes share one transaction, so the tables are emptied together; profiles go
        // last, after links, rules and scripts. The rows go, the tables stay.
        connection.transaction([&connection] {
            for (const QString& table : {db::AppSchema::linksTable, db::AppSchema::rulesTable,
                     db::AppSchema::scriptsTable, db::AppSchema::profilesTable})
                connection.execute(QStringLiteral("DELETE FROM \"") + table + QStringLiteral("\""));
        });
    });
    co_await done;
}

} // namespace

QString BrandFingerprint::compute(const QString& productName, const QString& buildConstant)
{
    // The text is hashed as UTF-8, so product "A" with constant "b" hashes the bytes of "A:b".
    // Changing either part changes the fingerprint and so triggers a cleanup.
    const QByteArray text = (productName + QLatin1Char(':') + buildConstant).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

QString BrandFingerprint::current()
{
    return compute(productName(), BuildSecrets::buildConstant());
}

QStringList BrandFingerprint::apiCacheKeys()
{
    return {QStringLiteral("api:user_info"), QStringLiteral("api:app_config"), QStringLiteral("api:alert"),
        QStringLiteral("api:notice"), QStringLiteral("api:invite"), QStringLiteral("api:shop"),
        QStringLiteral("api:order_list"), QStringLiteral("api:order_detail"), QStringLiteral("api:payment_method")};
}

// Name and action are taken by value because a coroutine keeps its own copies of such parameters
// across suspension. Errors are logged and become false instead of propagating, so one failed step
// does not stop the later ones.
QCoro::Task<bool> BrandFingerprint::runCleanupStep(
    QString name, std::function<QCoro::Task<>()> action, DebugLogFile* log)
{
    try {
        QCoro::Task<> running = action();
        co_await running;
        co_return true;
    } catch (const std::exception& error) {
        log->logError(QStringLiteral("[E-INIT-02] brand switch cleanup \"") + name + QStringLiteral("\" failed"),
            QString::fromUtf8(error.what()));
    } catch (...) {
        log->logError(QStringLiteral("[E-INIT-02] brand switch cleanup \"") + name + QStringLiteral("\" failed"));
    }
    co_return false;
}

QCoro::Task<> BrandFingerprint::checkBrandFingerprint(Inputs inputs, QString fingerprint)
{
    DebugLogFile* log = inputs.log ? inputs.log : &DebugLogFile::instance();
    Preferences* preferences = inputs.preferences;
    if (!preferences || !preferences->isReadable())
        co_return; // nothing can be read or written: a first run every time
    const std::optional<QString> stored = preferences->getString(prefkeys::brandFingerprint());
    // With no stored fingerprint there is nothing to compare, so the current one is recorded and
    // no data is removed.
    if (!stored) {
        preferences->setString(prefkeys::brandFingerprint(), fingerprint);
        co_return;
    }
    if (*stored == fingerprint)
        co_return;

    log->debugLogInfo(QStringLiteral("[brand] fingerprint changed, cleaning the data of the previous build"));
    SecureStore* secureStore = inputs.secureStore;
    // Each task is made in its own statement: no temporary may live inside a co_await (GCC 12).
    QCoro::Task<bool> apiCache = runCleanupStep(
        QStringLiteral("api-cache"), [preferences] { return clearApiCache(preferences); }, log);
    const bool apiCacheDone = co_await apiCache;
    QCoro::Task<bool> token = runCleanupStep(
        QStringLiteral("token"), [preferences, secureStore] { return removeAuthToken(preferences, secureStore); }, log);
    const bool tokenDone = co_await token;
    QCoro::Task<bool> legacy = runCleanupStep(
        QStringLiteral("clash-config"), [preferences] { return removeLegacyCoreConfig(preferences); }, log);
    const bool legacyDone = co_await legacy;
    // Each result was awaited into its own variable first, so a failure in one step does not skip
    // the others. With true, false, true this is false: the old fingerprint stays and the next
    // start finds a mismatch again.
    const bool complete = apiCacheDone && tokenDone && legacyDone;

    // Handled outside the named steps: an error here is logged as a warning and leaves the result
    // above unchanged.
    if (inputs.database) {
        try {
            QCoro::Task<> clearing = clearTables(inputs.database);
            co_await clearing;
        } catch (const std::exception& error) {
            log->logWarning(QStringLiteral("[brand] clearing the database failed: ") + QString::fromUtf8(error.what()));
        }
    }
    // QDir treats an empty path as the current directory, so the empty check must stay ahead of
    // the recursive removal.
    if (!inputs.profilesDir.isEmpty() && QDir(inputs.profilesDir).exists())
        QDir(inputs.profilesDir).removeRecursively();

    // Kept when a named step failed, so that the next start cleans again.
    if (complete)
        preferences->setString(prefkeys::brandFingerprint(), fingerprint);
}

} // namespace vantorel
