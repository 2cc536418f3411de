/*
 * Keeps the sign-in token and the cached account answers. The token lives in memory and in the
 * secure store, while answers are stored in the preferences as JSON text. cacheUserInfo strips the
 * token from an answer and stores the subscription under a separate key, where
 * loadCachedSubscription looks for it. cachedToken tries several sources in turn, and unreadable
 * cache entries mostly count as absent.
 */
#include "account/AccountSession.h"

#include "account/AccountLog.h"
#include "store/Preferences.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"

namespace vantorel {

AccountSession::AccountSession(Preferences& preferences, SecureStore& secureStore)
    : m_preferences(preferences)
    , m_secureStore(secureStore)
{
}

QCoro::Task<bool> AccountSession::saveAuthToken(QString token)
{
    // Memory comes first, so cachedToken can use the token while the write is pending and even if
    // it fails; false means only that the secure store does not hold it.
    m_token = token;
    const bool saved = co_await m_secureStore.write(securekeys::authToken(), token);
    if (!saved)
        AccountLog::warn(QStringLiteral("[Login] the sign-in token could not be kept in the secure store"));
    co_return saved;
}

QCoro::Task<bool> AccountSession::removeAuthToken()
{
    m_token.reset();
    const bool removed = co_await m_secureStore.remove(securekeys::authToken());
    // The copy in the preferences is dropped whether or not the secure store's removal worked; the
    // result reports on the secure store alone.
    if (m_preferences.isReadable() && m_preferences.contains(prefkeys::authToken()))
        m_preferences.remove(prefkeys::authToken());
    co_return removed;
}

QCoro::Task<std::optional<QString>> AccountSession::readAuthToken()
{
    const std::optional<QString> token = co_await m_secureStore.read(securekeys::authToken());
    // A read that finds nothing leaves the token in memory as it was.
    if (token)
        m_token = token;
    co_return token;
}

bool AccountSession::cacheUserInfo(const Json& answer)
{
    // Every place a sign-in answer may carry the token.
    Json kept = answer;
    if (kept.is_object()) {
        kept.erase("token");
        // A text "data" is itself the token, so it goes whole, while an object loses just its
        // token members: {"token":"a","data":{"auth_data":"b","x":1}} is kept as {"data":{"x":1}}.
        // The contains checks matter because operator[] would add a missing member as null.
        if (kept.contains("data") && kept["data"].is_string())
            kept.erase("data");
        if (kept.contains("data") && kept["data"].is_object()) {
            kept["data"].erase("token");
            kept["data"].erase("auth_data");
        }
    }
    // A clash of another kind stays, so the record reads as unreadable as before.
    std::optional<QString> subscription;
    if (const auto it = kept.find("clash"); it != kept.end() && it->is_string()) {
        subscription = json::toQString(it->get<std::string>());
        kept.erase(it);
    }
    // The subscription first: a crash between the two writes leaves it newer
    // than the record, never one of an older answer beside a newer record.
    const bool subscriptionSaved
        = subscription ? m_preferences.setString(subscriptionKey(), *subscription) : m_preferences.remove(subscriptionKey());
    // An answer without a text "clash" took the remove branch, so an earlier subscription does not
    // stay beside the new record. If either step fails, the old record is left in place.
    if (!subscriptionSaved)
        return false;
    return saveJsonPreference(userInfoKey(), kept);
}

std::optional<UserInfo> AccountSession::loadCachedUserInfo() const
{
    const std::optional<Json> json = readJsonPreference(userInfoKey());
    if (!json)
        return std::nullopt;
    // What UserInfo::fromJson throws passes through to the caller; cachedToken catches it for
    // itself.
    return UserInfo::fromJson(*json);
}

std::optional<QString> AccountSession::loadCachedSubscription() const
{
    // The record is read first: without one there is no subscription, even if its own key still
    // holds text.
    const std::optional<UserInfo> info = loadCachedUserInfo();
    if (!info)
        return std::nullopt;
    // Data cached by an older version holds it inline.
    if (info->clash)
        return info->clash;
    // The subscription is plain text rather than JSON, so it must not go through
    // readJsonPreference.
    const std::optional<Json> stored = readCachedPreference(subscriptionKey());
    if (!stored || !stored->is_string())
        return std::nullopt;
    return json::toQString(stored->get<std::string>());
}

std::optional<QString> AccountSession::legacyToken() const
{
    const std::optional<Json> json = readJsonPreference(legacyTokenKey());
    if (!json)
        return std::nullopt;
    const auto it = json->find("token");
    if (it == json->end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The order is the token source, the token in memory, the cached record, then the legacy entry. An
// empty token counts as none at each step, and the result is an empty string when all of them
// fail.
QString AccountSession::cachedToken() const
{
    std::optional<QString> token = m_tokenSource ? m_tokenSource() : std::nullopt;
    if (!token || token->isEmpty())
        token = m_token;
    if (token && !token->isEmpty())
        return *token;
    try {
        if (const auto info = loadCachedUserInfo())
            token = info->token;
    } catch (const std::exception&) {
        // An unreadable record has no usable token.
    }
    if (!token || token->isEmpty())
        token = legacyToken();
    return token.value_or(QString());
}

bool AccountSession::saveAppConfigCache(const Json& data)
{
    return saveJsonPreference(appConfigKey(), data);
}

std::optional<PanelAppConfig> AccountSession::loadCachedAppConfig() const
{
    const std::optional<Json> json = readJsonPreference(appConfigKey());
    if (!json)
        return std::nullopt;
    return PanelAppConfig::fromJson(*json);
}

bool AccountSession::saveJsonPreference(const QString& key, const Json& value)
{
    // The JSON is stored as one string value, which readJsonPreference has to parse again.
    return m_preferences.setString(key, QString::fromStdString(value.dump()));
}

std::optional<Json> AccountSession::readCachedPreference(const QString& key) const
{
    // A cache that cannot be read is as good as none: the next answer replaces it.
    try {
        return m_preferences.value(key);
    } catch (const PreferencesError&) {
        return std::nullopt;
    }
}

std::optional<Json> AccountSession::readJsonPreference(const QString& key) const
{
    const std::optional<Json> stored = readCachedPreference(key);
    if (!stored || !stored->is_string())
        return std::nullopt;
    const std::string text = stored->get<std::string>();
    if (text.empty())
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value instead of a throw. Valid JSON
    // that is not an object, such as [] or 5, is refused too, so callers can look up members
    // directly.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    return json;
}

QStringList AccountSession::apiCacheKeys()
{
    return { QStringLiteral("api:user_info"), QStringLiteral("api:app_config"), QStringLiteral("api:alert"),
        QStringLiteral("api:notice"), QStringLiteral("api:invite"), QStringLiteral("api:shop"),
        QStringLiteral("api:order_list"), QStringLiteral("api:order_detail"), QStringLiteral("api:payment_method") };
}

void AccountSession::clearApiCache()
{
    for (const QString& key : apiCacheKeys())
        m_preferences.remove(key);
    // The subscription sits apart from the user record and has to be removed with it. The token in
    // memory and in the secure store is left alone.
    m_preferences.remove(subscriptionKey());
}

} // namespace vantorel
