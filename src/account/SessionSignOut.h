#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace vantorel {

class AccountSession;
class ProfileOperations;

// The two local ends of a session: the account menu's sign-out and the one
// after "User information error". Both stop a running proxy and delete every
// profile (the service's subscription does not outlive the session), clear
// the account caches and remove the token; nothing is sent to the service.
class SessionSignOut final {
public:
    struct Hooks {
        // A proxy session is running (its start time is set and in the past).
        std::function<bool()> isProxyRunning;
        // stopCoreSession; when empty, the profiles host's stop.
        std::function<void()> stopProxy;
        // authTokenProvider.
        std::function<void(std::optional<QString>)> setAuthToken;
        // switchToPage with the panel label.
        std::function<void()> switchToPanelPage;
    };

    SessionSignOut(AccountSession& session, ProfileOperations& operations, Hooks hooks);
    SessionSignOut(const SessionSignOut&) = delete;
    SessionSignOut& operator=(const SessionSignOut&) = delete;

    QCoro::Task<void> signOut();
    // `pageShown` tells whether the account page is still shown: only then is
    // the dialog shown (it completes when it closes). Signed out either way.
    QCoro::Task<void> handleSessionExpired(
        std::function<bool()> pageShown, std::function<QCoro::Task<void>()> showExpiredDialog);

    static QString expiredDialogTitle() { return QStringLiteral("登录已失效"); }
    static QString expiredDialogText() { return QStringLiteral("用户信息失效，请重新登录。"); }
    static QString expiredDialogButton() { return QStringLiteral("重新登录"); }

private:
    QCoro::Task<void> endLocally();
    void leaveSignedIn();

    AccountSession& m_session;
    ProfileOperations& m_operations;
    Hooks m_hooks;
};

} // namespace vantorel
