#pragma once

#include "account/PanelAppConfig.h"
#include "account/UserInfo.h"
#include "common/Json.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vantorel {

class Preferences;
class SecureStore;

// The account session's stored parts: the sign-in token in the secure store
// (never in the preferences file), the cached user data and panel
// configuration and the other JSON-valued keys in the preferences.
class AccountSession final {
public:
    AccountSession(Preferences& preferences, SecureStore& secureStore);
    AccountSession(const AccountSession&) = delete;
    AccountSession& operator=(const AccountSession&) = delete;

    Preferences& preferences() const { return m_preferences; }

    // Where the signed-in token lives while the app runs (authTokenProvider);
    // the session's own copy of the last saved or read token serves without one.
    void setTokenSource(std::function<std::optional<QString>()> source) { m_tokenSource = std::move(source); }

    // False when the secure store refused it (the session still holds it).
    QCoro::Task<bool> saveAuthToken(QString token);
    // Also drops a token that older data left in the preferences.
    QCoro::Task<bool> removeAuthToken();
    QCoro::Task<std::optional<QString>> readAuthToken();

    // Stores the decoded answer without its token (the preferences file is
    // no place for it); false when the preferences were not saved. Its
    // "clash", the whole subscription, goes under subscriptionKey(): only the
    // profile setup after sign-in reads it back, while every page showing the
    // account reads the rest.
    bool cacheUserInfo(const Json& answer);
    // None when the key is missing, empty or not a JSON object; AccountRecordError
    // when a member has the wrong kind. Its clash is set only for data cached
    // by an older version (see loadCachedSubscription).
    std::optional<UserInfo> loadCachedUserInfo() const;
    // The "clash" of the cached answer; none without cached user data.
    // AccountRecordError as loadCachedUserInfo.
    std::optional<QString> loadCachedSubscription() const;
    // The token that account requests send: the session's, else that of user
    // data cached by an older version, else the legacy "token" object's; empty when none.
    QString cachedToken() const;
    // The "token" member of the legacy "token" key (nothing writes it now).
    std::optional<QString> legacyToken() const;

    bool saveAppConfigCache(const Json& data);
    std::optional<PanelAppConfig> loadCachedAppConfig() const;

    bool saveJsonPreference(const QString& key, const Json& value);
    // None when the key is missing, unreadable, empty, not a text or not a JSON object.
    std::optional<Json> readJsonPreference(const QString& key) const;

    // Removes the nine account cache keys, in their order, then the subscription.
    void clearApiCache();
    static QStringList apiCacheKeys();

    static QString userInfoKey() { return QStringLiteral("api:user_info"); }
    static QString subscriptionKey() { return QStringLiteral("api:user_info:clash"); }
    static QString appConfigKey() { return QStringLiteral("api:app_config"); }
    static QString legacyTokenKey() { return QStringLiteral("token"); }

private:
    std::optional<Json> readCachedPreference(const QString& key) const;

    Preferences& m_preferences;
    SecureStore& m_secureStore;
    std::function<std::optional<QString>()> m_tokenSource;
    std::optional<QString> m_token;
};

} // namespace vantorel
