/*
 * Both public ends of a session run the same two stages: endLocally clears the stored data and
 * waits for the token's removal, then leaveSignedIn changes the app's state through the hooks. An
 * expired session may show its dialog between them, when the data is already gone. Each hook may
 * be empty; without isProxyRunning no stop is tried.
 */
#include "account/SessionSignOut.h"

#include "account/AccountSession.h"
#include "profiles/ProfileOperations.h"
#include "profiles/ProfilesHost.h"

namespace vantorel {

SessionSignOut::SessionSignOut(AccountSession& session, ProfileOperations& operations, Hooks hooks)
    : m_session(session)
    , m_operations(operations)
    , m_hooks(std::move(hooks))
{
}

QCoro::Task<void> SessionSignOut::endLocally()
{
    if (m_hooks.isProxyRunning && m_hooks.isProxyRunning()) {
        if (m_hooks.stopProxy)
            m_hooks.stopProxy();
        else
            m_operations.host().stopProxySession();
    }
    // The loop walks a list of its own, because deleteProfile may change the one the host keeps.
    const QList<Profile> profiles = m_operations.host().profiles();
    for (const Profile& profile : profiles)
        m_operations.deleteProfile(profile.id);
    m_session.clearApiCache();
    co_await m_session.removeAuthToken();
}

void SessionSignOut::leaveSignedIn()
{
    if (m_hooks.setAuthToken)
        m_hooks.setAuthToken(std::nullopt);
    if (m_hooks.switchToPanelPage)
        m_hooks.switchToPanelPage();
}

QCoro::Task<void> SessionSignOut::signOut()
{
    co_await endLocally();
    leaveSignedIn();
}

QCoro::Task<void> SessionSignOut::handleSessionExpired(
    std::function<bool()> pageShown, std::function<QCoro::Task<void>()> showExpiredDialog)
{
    co_await endLocally();
    // Without the page (a tab switch makes it again) there is no dialog, but
    // the sign-out completes all the same: the token must not outlive the data.
    if (pageShown && pageShown() && showExpiredDialog) {
        QCoro::Task<void> showing = showExpiredDialog();
        co_await showing;
    }
    leaveSignedIn();
}

} // namespace vantorel
