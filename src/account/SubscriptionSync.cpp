/*
 * Keeps the cached user record and the subscription profile in step with the service's sync
 * answer. A sync reads the cached token, sends it and caches an answer of status 1; except in
 * refreshUserData, applyRewrite then lets planRewrite decide whether the profile is written. Those
 * syncs read the previous nodes before cacheUserInfo, since afterwards the cache holds the new
 * ones and no change could be seen. Login goes another way: setupProfileAfterLogin builds a fresh
 * profile from the cached subscription, and finishLogin then saves the token.
 */
#include "account/SubscriptionSync.h"

#include "account/AccountApi.h"
#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "account/RequestCodec.h"
#include "common/JsonNumber.h"
#include "profiles/ProfileError.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileList.h"
#include "profiles/ProfileOperations.h"
#include "profiles/ProfilesHost.h"

namespace vantorel {

namespace {

// A member of another kind reads as absent, so a number under "clash" ends in planRewrite as
// undecryptable and not as an exception.
std::optional<QString> textMember(const Json& answer, const char* key)
{
    const auto it = answer.find(key);
    if (it == answer.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

bool hasMember(const Json& answer, const char* key)
{
    const auto it = answer.find(key);
    return it != answer.end() && !it->is_null();
}

// What a failure may say in a log line: account errors never carry a URL,
// a body or a secret; the core's verdict on a configuration may quote it, so
// it is not repeated.
QString loggableError(const std::exception& error)
{
    if (dynamic_cast<const ProfileError*>(&error))
        return QStringLiteral("the core rejected the configuration");
    return QString::fromUtf8(error.what());
}

} // namespace

SubscriptionSync::SubscriptionSync(
    AccountApi& api, AccountSession& session, ProfileOperations& operations, Hooks hooks, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_session(session)
    , m_operations(operations)
    , m_hooks(std::move(hooks))
{
}

// Reduces each form of status to an int, of which the callers here accept only 1. Both 1 and the
// text " 1 " give 1; a fraction, a number beyond int, true and an absent member give 0.
int SubscriptionSync::statusOf(const Json& answer)
{
    const auto it = answer.find("status");
    if (it == answer.end())
        return 0;
    if (it->is_number()) {
        const std::optional<qint64> whole = json::wholeNumberOf(*it, json::Fraction::refused);
        return whole && std::in_range<int>(*whole) ? int(*whole) : 0;
    }
    if (it->is_string()) {
        bool ok = false;
        const int value = QString::fromStdString(it->get<std::string>()).trimmed().toInt(&ok);
        return ok ? value : 0;
    }
    return 0;
}

QString SubscriptionSync::messageOf(const Json& answer)
{
    const auto it = answer.find("msg");
    if (it == answer.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // A message that is not a text is shown as its JSON, so an object can still be read in the
    // log.
    return QString::fromStdString(it->dump());
}

// The label alone identifies the profile, and the first match wins. When none matches, the writers
// below start a new profile with that label.
std::optional<Profile> SubscriptionSync::subscriptionProfile() const
{
    const QList<Profile> profiles = m_operations.host().profiles();
    for (const Profile& profile : profiles) {
        if (profile.label == subscriptionProfileLabel())
            return profile;
    }
    return std::nullopt;
}

// A record that cannot be read counts as none, so a sync can still go on and store a new one.
std::optional<UserInfo> SubscriptionSync::cachedUserInfoOrNone() const
{
    try {
        return m_session.loadCachedUserInfo();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString SubscriptionSync::cachedUserToken() const
{
    return m_session.cachedToken();
}

std::optional<QString> SubscriptionSync::cachedNodes() const
{
    const std::optional<UserInfo> info = cachedUserInfoOrNone();
    return info ? info->configsNodes : std::nullopt;
}

QCoro::Task<Json> SubscriptionSync::sendSync(QString token, std::chrono::milliseconds limit)
{
    Json answer = co_await m_api.sync(token, limit);
    // An empty object stands in for any other kind of answer. statusOf reads it as 0, so callers
    // need no check of their own before looking up members.
    if (!answer.is_object())
        answer = Json::object();
    co_return answer;
}

// Decides what an answer means for the profile without writing anything. The untouched plan stands
// for nothing to do. The parameters are values because the coroutine still needs them after its
// co_await, when a caller's temporaries could be gone.
QCoro::Task<SubscriptionSync::RewritePlan> SubscriptionSync::planRewrite(
    Json answer, std::optional<QString> previousNodes, bool force)
{
    RewritePlan plan;
    const std::optional<QString> nodesText = textMember(answer, "configsNodes");
    if (!nodesText || nodesText->isEmpty() || !hasMember(answer, "clash"))
        co_return plan;

    // The nodes are compared as plain text: each encryption uses a fresh IV, so equal nodes look
    // different while sealed.
    const std::optional<QString> nodes = RequestCodec::decryptApiText(*nodesText);
    std::optional<QString> oldNodes;
    if (previousNodes && !previousNodes->isEmpty())
        oldNodes = RequestCodec::decryptApiText(*previousNodes);

    const std::optional<Profile> target = subscriptionProfile();
    // A missing profile counts as broken, and so does a file that cannot be decrypted. Either one
    // leads to a rewrite even when the nodes have not changed.
    bool broken = !target;
    if (target) {
        const QString path = m_operations.files().profileFilePath(target->id);
        broken = !(co_await m_operations.files().decryptProfileFile(path));
    }

    // This comes before the force test, so even a forced sync leaves the profile alone when the
    // new nodes are unreadable or blank.
    if (!nodes || nodes->trimmed().isEmpty()) {
        plan.kind = RewritePlan::Kind::Undecryptable;
        co_return plan;
    }
    // Cached nodes A and received nodes A stop here. Received nodes B go on to the configuration,
    // and so does a cache without readable nodes, because an empty optional never equals a filled
    // one.
    if (!force && nodes == oldNodes && !broken)
        co_return plan;

    const std::optional<QString> clashText = textMember(answer, "clash");
    const std::optional<QString> config = clashText ? RequestCodec::decryptApiText(*clashText) : std::nullopt;
    if (!config || config->trimmed().isEmpty()) {
        plan.kind = RewritePlan::Kind::Undecryptable;
        co_return plan;
    }
    plan.kind = RewritePlan::Kind::Write;
    plan.config = *config;
    co_return plan;
}

// Saves into the existing profile, or a new one when there is none. A failed save throws before
// anything is added or selected; the syncs that get here through applyRewrite call it inside a try
// block.
QCoro::Task<Profile> SubscriptionSync::writeProfileDirectly(QString config)
{
    const std::optional<Profile> existing = subscriptionProfile();
    const Profile target = existing ? *existing : newProfile(subscriptionProfileLabel());
    const QByteArray content = config.toUtf8();
    const Profile saved = co_await m_operations.files().saveProfileContent(target, content);
    const Profile stored = m_operations.addProfileAndSelect(saved);
    m_operations.host().scheduleApplyProfile();
    co_return stored;
}

// Does the same write as writeProfileDirectly, but raises the loading flag around it and turns a
// failed save into a report and an empty result.
QCoro::Task<std::optional<Profile>> SubscriptionSync::writeSubscriptionProfile(QString config)
{
    const std::optional<Profile> existing = subscriptionProfile();
    const Profile target = existing ? *existing : newProfile(subscriptionProfileLabel());
    const QByteArray content = config.toUtf8();
    if (m_hooks.setProfilesLoading)
        m_hooks.setProfilesLoading(true);
    std::optional<Profile> saved;
    QString failure;
    try {
        saved = co_await m_operations.files().saveProfileContent(target, content);
    } catch (const std::exception& error) {
        failure = errorText(error);
        // The log gets the reduced text, while the reportFailure hook below gets the one from
        // errorText.
        AccountLog::warn(QStringLiteral("[sync] subscription profile not written: ") + loggableError(error));
    }
    // Standing after the try block, this lowers the flag after a good save and after a caught
    // failure alike.
    if (m_hooks.setProfilesLoading)
        m_hooks.setProfilesLoading(false);
    if (!saved) {
        if (m_hooks.reportFailure)
            m_hooks.reportFailure(QStringLiteral("panelSyncSubscription"), failure);
        co_return std::nullopt;
    }
    const Profile stored = m_operations.addProfileAndSelect(*saved);
    m_operations.host().scheduleApplyProfile();
    co_return stored;
}

// True means the profile was written or needed no change; false means the answer could not be
// decrypted. A failed write throws instead.
QCoro::Task<bool> SubscriptionSync::applyRewrite(Json answer, std::optional<QString> previousNodes, bool force)
{
    const RewritePlan plan = co_await planRewrite(answer, previousNodes, force);
    if (plan.kind == RewritePlan::Kind::Undecryptable) {
        AccountLog::warn(QStringLiteral("[sync] the subscription could not be decrypted; the profile is unchanged"));
        co_return false;
    }
    if (plan.kind == RewritePlan::Kind::Write) {
        const QString config = plan.config;
        co_await writeProfileDirectly(config);
    }
    co_return true;
}

QCoro::Task<void> SubscriptionSync::runBackgroundSync(QDateTime now)
{
    // The spacing itself still counts as too early: a sync runs only once more seconds than that
    // have passed.
    if (m_lastBackgroundSync && m_lastBackgroundSync->secsTo(now) <= kBackgroundSyncSpacingSeconds)
        co_return;
    // Set before the sync, so a failed one also waits.
    m_lastBackgroundSync = now;
    // The time is already taken here, so a call that stops at this check or for want of a token
    // also starts a new wait.
    if (m_hooks.isAppInitialised && !m_hooks.isAppInitialised())
        co_return;
    const QString token = cachedUserToken();
    if (token.isEmpty())
        co_return;
    const std::optional<QString> previous = cachedNodes();
    try {
        const Json answer = co_await sendSync(token, kSyncLimit);
        if (statusOf(answer) != 1)
            co_return;
        m_session.cacheUserInfo(answer);
        co_await applyRewrite(answer, previous, false);
    } catch (...) {
        // Background syncs stay silent.
    }
}

// Brings cache and profile up to date, then may open the status card. A status other than 1
// returns at once and an exception leaves synced false, so the card needs a sync that ran to its
// end.
QCoro::Task<void> SubscriptionSync::runStartupSync()
{
    const QString token = cachedUserToken();
    if (token.isEmpty())
        co_return;
    const std::optional<QString> previous = cachedNodes();
    QString failure;
    bool synced = false;
    try {
        const Json answer = co_await sendSync(token, kSyncLimit);
        if (statusOf(answer) != 1) {
            AccountLog::app(QStringLiteral("[STARTUP] appsync status≠1: ") + messageOf(answer));
            co_return;
        }
        m_session.cacheUserInfo(answer);
        AccountLog::app(QStringLiteral("[STARTUP] appsync OK — plan/traffic refreshed"));
        co_await applyRewrite(answer, previous, false);
        // Set last, so a failed profile write counts as a failed sync. A subscription that could
        // not be decrypted does not: applyRewrite only returns false for it, and that result is
        // not used here.
        synced = true;
    } catch (const std::exception& error) {
        failure = loggableError(error);
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!synced) {
        AccountLog::app(QStringLiteral("[STARTUP] appsync failed (non-fatal): ") + failure);
        co_return;
    }

    // Read back from the cache, so the card gets the record as it was just stored.
    const std::optional<UserInfo> info = cachedUserInfoOrNone();
    if (!info || !m_hooks.isSubscriptionActive || !m_hooks.openStatusCard)
        co_return;
    // The card is for a subscription that is not active, and it is skipped while one is open or
    // after one has been shown.
    if (m_hooks.isSubscriptionActive(*info) || m_statusCardShowing || m_statusCardShown)
        co_return;
    // Raised before the wait, because other calls can run while the card is open and have to see
    // it.
    m_statusCardShowing = true;
    try {
        co_await m_hooks.openStatusCard(*info);
    } catch (...) {
        // The flag is cleared also when the card fails.
    }
    m_statusCardShowing = false;
}

// Gives the cached record whether or not the request succeeded: without a token, or after a caught
// failure or another status, that is the one stored earlier. The profile is not touched.
QCoro::Task<std::optional<UserInfo>> SubscriptionSync::refreshUserData(bool logged)
{
    const QString token = cachedUserToken();
    if (!token.isEmpty()) {
        QString failure;
        bool failed = false;
        try {
            const Json answer = co_await sendSync(token, kSyncLimit);
            // Status and message only: the rest of the answer holds the token.
            if (logged)
                AccountLog::app(QStringLiteral("[STARTUP] onRefresh sync result: ") + QString::number(statusOf(answer))
                    + QLatin1Char(' ') + messageOf(answer));
            if (statusOf(answer) == 1)
                m_session.cacheUserInfo(answer);
        } catch (const std::exception& error) {
            failed = true;
            failure = loggableError(error);
        }
        if (failed && logged)
            AccountLog::app(QStringLiteral("[STARTUP] onRefresh sync failed: ") + failure);
    }
    co_return cachedUserInfoOrNone();
}

QCoro::Task<std::optional<UserInfo>> SubscriptionSync::refreshUserDataForStatusCard()
{
    // Not a coroutine itself: it passes on the task of refreshUserData, and only the logging
    // differs from the panel home's call.
    return refreshUserData(true);
}

QCoro::Task<std::optional<UserInfo>> SubscriptionSync::refreshUserDataForPanelHome()
{
    return refreshUserData(false);
}

QCoro::Task<void> SubscriptionSync::syncAfterPayment()
{
    const QString token = cachedUserToken();
    if (token.isEmpty())
        co_return;
    const std::optional<QString> previous = cachedNodes();
    try {
        const Json answer = co_await sendSync(token, kSyncLimit);
        if (statusOf(answer) != 1)
            co_return;
        m_session.cacheUserInfo(answer);
        // What was bought is its nodes: the profile is rewritten as a forced
        // sync does, wherever the store was opened from.
        co_await applyRewrite(answer, previous, true);
    } catch (...) {
        // Failures after a payment are ignored.
    }
}

// True means the answer was accepted and the profile written or found current. Forcing skips the
// comparison of nodes but not the checks on decryption.
QCoro::Task<bool> SubscriptionSync::runManualSync(bool force)
{
    const QString token = cachedUserToken();
    if (token.isEmpty())
        co_return false;
    const std::optional<QString> previous = cachedNodes();
    bool written = false;
    try {
        const Json answer = co_await sendSync(token, kSyncLimit);
        const int status = statusOf(answer);
        if (status != 1) {
            AccountLog::info(
                QStringLiteral("[sync] status ") + QString::number(status) + QStringLiteral(": ") + messageOf(answer));
            co_return false;
        }
        m_session.cacheUserInfo(answer);
        written = co_await applyRewrite(answer, previous, force);
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[sync] failed: ") + loggableError(error));
        co_return false;
    }
    co_return written;
}

QCoro::Task<bool> SubscriptionSync::syncAndRequestPanelRefresh()
{
    const bool ok = co_await runManualSync(false);
    if (ok) {
        // Set before the signal, so a slot that looks at the flag finds it raised, and it stays
        // raised after the signal has gone out.
        m_panelRefreshRequested = true;
        Q_EMIT panelRefreshRequested();
    }
    co_return ok;
}

// Works from the cached subscription and sends nothing. Each early return leaves the earlier
// profiles in place, and finishLogin goes on after any of them.
QCoro::Task<void> SubscriptionSync::setupProfileAfterLogin()
{
    std::optional<QString> clash;
    try {
        clash = m_session.loadCachedSubscription();
    } catch (const std::exception&) {
        // An unreadable record has no usable subscription.
    }
    if (!clash || clash->isEmpty()) {
        AccountLog::app(QStringLiteral("[Login] No clash config, skip profile setup"));
        co_return;
    }
    const std::optional<QString> config = RequestCodec::decryptApiText(*clash);
    if (!config || config->trimmed().isEmpty()) {
        AccountLog::app(QStringLiteral("[Login] Clash config parse failed"));
        co_return;
    }

    // The new profile's file is written (after the core's check) before the
    // old profiles go, so a rejected configuration leaves them in place.
    const Profile fresh = newProfile(subscriptionProfileLabel());
    const QByteArray content = config->toUtf8();
    if (m_hooks.setProfilesLoading)
        m_hooks.setProfilesLoading(true);
    std::optional<Profile> saved;
    QString failure;
    try {
        saved = co_await m_operations.files().saveProfileContent(fresh, content);
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    if (m_hooks.setProfilesLoading)
        m_hooks.setProfilesLoading(false);
    if (!saved) {
        if (m_hooks.reportFailure)
            m_hooks.reportFailure(QStringLiteral("写入订阅配置"), failure);
        AccountLog::app(QStringLiteral("[Login] Profile setup failed (validateConfig rejected)"));
        co_return;
    }

    // Taken before the fresh profile is added, so the loop removes only the earlier ones and not
    // the profile just made.
    const QList<Profile> earlier = m_operations.host().profiles();
    for (const Profile& profile : earlier)
        m_operations.deleteProfile(profile.id);
    // Unlike the two writers above, this path does not call scheduleApplyProfile itself.
    const Profile stored = m_operations.addProfileAndSelect(*saved);
    AccountLog::app(QStringLiteral("[Login] Clash profile applied: ") + QString::number(stored.id));
}

// The setAuthToken hook comes last, so whatever the app does on signing in finds the profile step
// and the saving of the token already finished. It gets the token even when saving failed.
QCoro::Task<void> SubscriptionSync::finishLogin(QString token)
{
    co_await setupProfileAfterLogin();
    QCoro::Task<bool> saving = m_session.saveAuthToken(token);
    const bool kept = co_await saving;
    // Signed in for this run only: the next start would ask again, unannounced.
    if (!kept && m_hooks.tellUser)
        m_hooks.tellUser(QStringLiteral("tokenNotKept"));
    if (m_hooks.setAuthToken)
        m_hooks.setAuthToken(token);
}

} // namespace vantorel
