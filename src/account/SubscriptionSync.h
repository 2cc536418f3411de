#pragma once

#include "account/UserInfo.h"
#include "common/Json.h"
#include "model/profile/Profile.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace vantorel {

class AccountApi;
class AccountSession;
class ProfileOperations;

// The account "sync" flows: each sends the action with the cached token,
// caches the user data on success and, by the rewrite rule, writes the
// subscription's core configuration into the profile labelled "wProxy"
// (made when missing). A new configuration is checked by the core before it
// replaces the profile's file, so a rejected one leaves the working profile.
// Log lines carry statuses and messages only, never a token or configuration.
class SubscriptionSync final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubscriptionSync)

public:
    // What the flows need of the shell and the pages; any may be empty.
    struct Hooks {
        std::function<bool()> isAppInitialised;
        // authTokenProvider.
        std::function<void(std::optional<QString>)> setAuthToken;
        // The profiles' loading flag around a guarded save.
        std::function<void(bool)> setProfilesLoading;
        // A guarded save's failure, shown to the user under the title (a
        // message key, or a text shown as it is).
        std::function<void(const QString& title, const QString& message)> reportFailure;
        // A message for the user (a message key), shown in a dialog.
        std::function<void(const QString& messageKey)> tellUser;
        // The start-up status card: whether the plan is active, and the card
        // itself (completes when it closes); none when the root view has no context.
        std::function<bool(const UserInfo&)> isSubscriptionActive;
        std::function<QCoro::Task<void>(UserInfo)> openStatusCard;
    };

    // What the rewrite rule decided for one answer.
    struct RewritePlan {
        enum class Kind { Nothing, Undecryptable, Write };
        Kind kind = Kind::Nothing;
        QString config;
    };

    static constexpr std::chrono::seconds kSyncLimit { 10 };
    static constexpr std::chrono::seconds kAccountPageSyncLimit { 15 };
    static constexpr qint64 kBackgroundSyncSpacingSeconds = 29;

    SubscriptionSync(AccountApi& api, AccountSession& session, ProfileOperations& operations, Hooks hooks,
        QObject* parent = nullptr);

    static QString subscriptionProfileLabel() { return QStringLiteral("wProxy"); }
    // "status" as an integer: an integer as it is, a numeric text parsed, else 0.
    static int statusOf(const Json& answer);
    static QString messageOf(const Json& answer);

    // The profile labelled "wProxy", none when the list has none.
    std::optional<Profile> subscriptionProfile() const;

    // The app returned to the foreground: at most one sync per 30 s, every
    // failure ignored.
    QCoro::Task<void> runBackgroundSync(QDateTime now = QDateTime::currentDateTimeUtc());
    QCoro::Task<void> runStartupSync();
    // The cached user data after a refresh (none when there is none).
    QCoro::Task<std::optional<UserInfo>> refreshUserDataForStatusCard();
    QCoro::Task<std::optional<UserInfo>> refreshUserDataForPanelHome();
    // After a purchase: the user data, then the subscription profile rewritten
    // as a forced sync does; every failure is ignored.
    QCoro::Task<void> syncAfterPayment();
    // True on status 1 once the profile is as the answer wants it; false on
    // any failure, a rejected configuration, or a subscription that could not
    // be decrypted (nothing was written then).
    QCoro::Task<bool> runManualSync(bool force = false);
    QCoro::Task<bool> syncAndRequestPanelRefresh();

    bool isPanelRefreshRequested() const { return m_panelRefreshRequested; }
    void lowerPanelRefreshRequest() { m_panelRefreshRequested = false; }
    // Asks a shown account page to sync again (announced on a change only).
    void raisePanelRefreshRequest()
    {
        if (m_panelRefreshRequested)
            return;
        m_panelRefreshRequested = true;
        Q_EMIT panelRefreshRequested();
    }
    bool isStatusCardShowing() const { return m_statusCardShowing; }
    // The start-up card's two hooks, set once the views exist.
    void setStatusCardHooks(
        std::function<bool(const UserInfo&)> isActive, std::function<QCoro::Task<void>(UserInfo)> openCard)
    {
        m_hooks.isSubscriptionActive = std::move(isActive);
        m_hooks.openStatusCard = std::move(openCard);
    }
    void setStatusCardShowing(bool showing)
    {
        m_statusCardShowing = showing;
        m_statusCardShown = m_statusCardShown || showing;
    }

    // The rewrite rule for an answer, given the node set cached before it.
    QCoro::Task<RewritePlan> planRewrite(Json answer, std::optional<QString> previousNodes, bool force);
    // Saves the configuration into the subscription profile, stores it,
    // selects it when no current profile exists and schedules the apply.
    // Throws when the core rejects it; the old file then stays.
    QCoro::Task<Profile> writeProfileDirectly(QString config);
    // The account page's save: the same, as a guarded task whose failure is
    // reported under "panelSyncSubscription"; none when it failed.
    QCoro::Task<std::optional<Profile>> writeSubscriptionProfile(QString config);

    // After the sign-in answer was cached as the user data: the subscription
    // becomes the one "wProxy" profile, then the token is stored and handed to
    // authTokenProvider. Failures are logged, not raised.
    QCoro::Task<void> finishLogin(QString token);
    QCoro::Task<void> setupProfileAfterLogin();

Q_SIGNALS:
    void panelRefreshRequested();

private:
    // The cached user data's token; empty when none (or unreadable).
    QString cachedUserToken() const;
    std::optional<QString> cachedNodes() const;
    std::optional<UserInfo> cachedUserInfoOrNone() const;
    QCoro::Task<Json> sendSync(QString token, std::chrono::milliseconds limit);
    // Rewrite rule then direct write; false when undecryptable. Throws on a rejection.
    QCoro::Task<bool> applyRewrite(Json answer, std::optional<QString> previousNodes, bool force);
    QCoro::Task<std::optional<UserInfo>> refreshUserData(bool logged);

    AccountApi& m_api;
    AccountSession& m_session;
    ProfileOperations& m_operations;
    Hooks m_hooks;
    std::optional<QDateTime> m_lastBackgroundSync;
    bool m_panelRefreshRequested = false;
    bool m_statusCardShowing = false;
    // A card of the pages has been opened in this run: the start-up card
    // would only repeat it, perhaps over the store that card led to.
    bool m_statusCardShown = false;
};

} // namespace vantorel
