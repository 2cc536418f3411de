/*
 * Keeps the account tab's data current and runs its dialogs and navigation. A sync shows the
 * cached user info first, asks the server, stores the answer, rewrites the subscription profile if
 * planned, and may then open the status card. The first sync, the refresh button, the status card
 * and refresh requests from other panel code all go through that one coroutine, with flags
 * deciding on toasts and the card. Since the page can be destroyed at any suspension, the
 * coroutines hold guarded pointers and check them before touching the model again. The dialogs
 * share one helper that ties their model to an overlay route.
 */
#include "pages/panel/account/PanelAccountModel.h"

#include "account/AccountApi.h"
#include "account/AccountSession.h"
#include "account/SessionSignOut.h"
#include "account/SubscriptionSync.h"
#include "common/Detached.h"
#include "components/PanelToasts.h"
#include "l10n/Localizer.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/home/PanelHelpers.h"
#include "pages/panel/more/SubscriptionStatusCard.h"
#include "shell/PageRoutes.h"

#include <QTimer>

namespace vantorel {

namespace {

QString text(const QString& key)
{
    return l10n::Localizer().text(key);
}

// The message is taken by value so that it lives in the coroutine frame; a reference could dangle
// once the caller has returned.
QCoro::Task<void> toastDetached(QString message, bool success)
{
    QCoro::Task<void> showing = success ? showSuccessToast(message) : showErrorToast(message);
    co_await showing;
}

// Runs detached so that a sync can finish without waiting for the toast to go away.
void toast(const QString& message, bool success)
{
    runDetached(toastDetached(message, success), QStringLiteral("account toast"));
}

} // namespace

AccountTabActions::AccountTabActions(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<void> AccountTabActions::openStore()
{
    QPointer<AccountTabActions> self(this);
    const PanelPageServices* services = panelPageServices(this);
    // Fetched before the wait, as the lookup goes through this object, which may be gone when the
    // store closes.
    SubscriptionSync* sync = services ? services->sync : nullptr;
    QCoro::Task<bool> opening = openStoreFrom(this);
    const bool left = co_await opening;
    // Back from the store: the shown account page syncs again.
    if (left && sync)
        sync->raisePanelRefreshRequest();
}

void AccountTabActions::openOrders()
{
    pushPanelPage(this, shellRouteSource(ShellRoute::orderHistoryPage));
}

void AccountTabActions::openInvites()
{
    pushPanelPage(this, shellRouteSource(ShellRoute::invitesPage));
}

QCoro::Task<void> AccountTabActions::signOut()
{
    const PanelPageServices* services = panelPageServices(this);
    if (!services || !services->signOut)
        co_return;
    QCoro::Task<void> signingOut = services->signOut->signOut();
    co_await signingOut;
}

PanelAccountModel::PanelAccountModel(QObject* parent)
    : QObject(parent)
{
}

PanelAccountModel::~PanelAccountModel() = default;

void PanelAccountModel::componentComplete()
{
    // The services are looked up here and not in the constructor, once QML has finished setting up
    // the object. If there are none, no sync is scheduled.
    m_services = panelPageServices(this);
    if (!m_services)
        return;
    if (SubscriptionSync* sync = m_services->sync) {
        connect(sync, &SubscriptionSync::panelRefreshRequested, this, [this, sync] {
            // The request is a flag as well as a signal: lowering it here means that another
            // receiver of the same signal finds it already taken and does not sync too.
            if (!sync->isPanelRefreshRequested())
                return;
            sync->lowerPanelRefreshRequest();
            runDetached(syncAccountData(false, false), QStringLiteral("account sync"));
        });
    }
    // Puts the first sync off until control returns to the event loop. With this object as
    // context, the call is dropped if the page is destroyed before then.
    QTimer::singleShot(0, this, [this] { runDetached(firstSync(), QStringLiteral("account first sync")); });
}

void PanelAccountModel::setActions(AccountTabActions* actions)
{
    if (m_actions == actions)
        return;
    m_actions = actions;
    Q_EMIT actionsChanged();
}

QString PanelAccountModel::greeting() const
{
    const QString email = m_info ? m_info->email.value_or(QString()) : QString();
    if (email.isEmpty())
        return QStringLiteral("Hi 👋");
    return QStringLiteral("Hi, ") + email + QStringLiteral(" 👋");
}

// Info and card are replaced together, so the card getters always match the stored info. Loading
// ends even when there is no info, and the card then has its default values.
void PanelAccountModel::setInfo(std::optional<UserInfo> info)
{
    m_info = std::move(info);
    m_card = planCardOf(m_info);
    m_loading = false;
    Q_EMIT dataChanged();
}

void PanelAccountModel::setSyncing(bool on)
{
    if (syncing() == on)
        return;
    m_syncing = on ? 1 : 0;
    Q_EMIT syncingChanged();
}

// Syncs without the card and asks for it afterwards, so the plan state is still judged from the
// cache when the request fails. The sync itself would open the card only after a successful
// answer.
QCoro::Task<void> PanelAccountModel::firstSync()
{
    QPointer<PanelAccountModel> self(this);
    const auto signedIn = [this] { return m_services && m_services->session && !m_services->session->cachedToken().isEmpty(); };
    // Taken before the sync so that a session ended during it can be told from one that never
    // existed; in the latter case the prompt still follows.
    const bool wasSignedIn = signedIn();
    QCoro::Task<void> syncing = syncAccountData(false, false);
    co_await syncing;
    // A sync that ended the session (its dialog signed out) leaves the page
    // alive until the shell goes: no plan card over the login page.
    if (!self || (wasSignedIn && !signedIn()))
        co_return;
    QCoro::Task<void> prompting = promptPlanStatusIfInactive();
    co_await prompting;
}

void PanelAccountModel::refresh()
{
    runDetached(syncAccountData(true), QStringLiteral("account sync"));
}

// With feedback the result is reported in a toast, without it failures stay silent. The card is
// opened only if promptStatus is set, which the card's own refresh leaves off so that it cannot
// open another card.
QCoro::Task<void> PanelAccountModel::syncAccountData(bool showFeedback, bool promptStatus)
{
    if (!m_services || !m_services->session || !m_services->api)
        co_return;
    // A quiet sync gives way to one already running; one the user asked for goes ahead.
    if (syncing() && !showFeedback)
        co_return;
    QPointer<PanelAccountModel> self(this);
    AccountSession* session = m_services->session;
    AccountApi* api = m_services->api;
    SubscriptionSync* sync = m_services->sync;
    SessionSignOut* signOut = m_services->signOut;
    // The tab may be gone once the answer comes (a tab switch destroys it).
    const QPointer<OverlayStack> stack = m_stack;

    const std::optional<UserInfo> before = cachedUserInfoOf(this);
    // Shows the cached data before the request, so the page leaves its loading state even without
    // a token or a network.
    setInfo(before);
    const QString token = session->cachedToken();
    if (token.isEmpty())
        co_return;
    setSyncing(true);
    try {
        QCoro::Task<Json> asking = api->sync(token, SubscriptionSync::kAccountPageSyncLimit);
        const Json answer = co_await asking;
        if (SubscriptionSync::statusOf(answer) == 1) {
            // Comes from the copy read before the request; after cacheUserInfo the cache holds the
            // new answer and the old nodes could no longer be passed to planRewrite.
            const std::optional<QString> previousNodes = before ? before->configsNodes : std::nullopt;
            session->cacheUserInfo(answer);
            std::optional<UserInfo> fresh;
            // A cache that cannot be read leaves fresh empty. Caught here, it does not end the
            // sync as a network error, and the profile step still runs.
            try {
                fresh = session->loadCachedUserInfo();
            } catch (const std::exception&) {
            }
            if (self)
                setInfo(fresh);
            // The profile first: a status card that fails or stays open
            // must not hold back the new nodes.
            if (sync) {
                QCoro::Task<SubscriptionSync::RewritePlan> planning = sync->planRewrite(answer, previousNodes, false);
                const SubscriptionSync::RewritePlan plan = co_await planning;
                if (plan.kind == SubscriptionSync::RewritePlan::Kind::Write) {
                    QCoro::Task<std::optional<Profile>> writing = sync->writeSubscriptionProfile(plan.config);
                    co_await writing;
                }
            }
            const SubscriptionStatus status = subscriptionStatusOf(fresh);
            if (promptStatus && self && !statusCardShowing(sync) && status != SubscriptionStatus::active) {
                // Must precede the card: its refresh is a quiet sync, which would return at once
                // while syncing is still set. It also keeps the page from showing a sync for as
                // long as the card is open.
                setSyncing(false);
                try {
                    QCoro::Task<void> card = showCard(status);
                    co_await card;
                } catch (...) {
                    // A failed card ends the card only.
                }
            }
            if (showFeedback && self)
                toast(text(QStringLiteral("panelSyncSuccess")), true);
        } else {
            const int status = SubscriptionSync::statusOf(answer);
            const QString message = SubscriptionSync::messageOf(answer);
            // Only this exact pair of status and message ends the session; other refusals just
            // show their message when feedback is wanted.
            if (status == 0 && message == QStringLiteral("User information error") && signOut) {
                auto shown = [self] { return bool(self); };
                // Captures the stack and not the model, because the dialog may have to open after
                // the page has gone.
                auto dialog = [stack]() -> QCoro::Task<void> {
                    QCoro::Task<void> showing = showSessionExpiredDialog(stack);
                    co_await showing;
                };
                QCoro::Task<void> ending = signOut->handleSessionExpired(shown, dialog);
                co_await ending;
            } else if (showFeedback && self) {
                toast(message.isEmpty() ? text(QStringLiteral("panelRefreshFailed")) : message, false);
            }
        }
    } catch (const std::exception&) {
        if (showFeedback && self)
            toast(text(QStringLiteral("panelNetworkError")), false);
    }
    if (self)
        setSyncing(false);
}

// Needs m_services to be set, which both callers check first. The callbacks hold a guarded pointer
// because the card can outlive the page.
QCoro::Task<void> PanelAccountModel::showCard(SubscriptionStatus status)
{
    QPointer<PanelAccountModel> self(this);
    auto refresh = [self]() -> QCoro::Task<SubscriptionStatus> {
        if (!self)
            co_return SubscriptionStatus::noPlan;
        QCoro::Task<SubscriptionStatus> refreshing = self->refreshForStatusCard();
        co_return co_await refreshing;
    };
    auto visitStore = [self] {
        if (self)
            self->openStore();
    };
    QCoro::Task<bool> showing = showStatusCardOnce(m_services->sync, refresh, visitStore, status, m_stack);
    co_await showing;
}

// Makes no request: it judges the cached data, and does nothing while a status card is already
// showing.
QCoro::Task<void> PanelAccountModel::promptPlanStatusIfInactive()
{
    if (!m_services || statusCardShowing(m_services->sync))
        co_return;
    const SubscriptionStatus status = subscriptionStatusOf(cachedUserInfoOf(this));
    if (status == SubscriptionStatus::active)
        co_return;
    QCoro::Task<void> card = showCard(status);
    co_await card;
}

// Returns the status from the cache as it stands after the sync, so a failed request yields the
// status of the data cached before.
QCoro::Task<SubscriptionStatus> PanelAccountModel::refreshForStatusCard()
{
    QPointer<PanelAccountModel> self(this);
    QCoro::Task<void> syncing = syncAccountData(false, false);
    co_await syncing;
    co_return subscriptionStatusOf(self ? cachedUserInfoOf(self) : std::nullopt);
}

// The refresh is not started here: openStore() raises the panel refresh request, and the
// connection made in componentComplete() turns that into a sync.
QCoro::Task<void> PanelAccountModel::storeThenRefresh()
{
    if (!m_actions)
        co_return;
    QCoro::Task<void> opening = m_actions->openStore();
    co_await opening;
}

void PanelAccountModel::openStore()
{
    runDetached(storeThenRefresh(), QStringLiteral("account store"));
}

void PanelAccountModel::openOrders()
{
    if (m_actions)
        m_actions->openOrders();
}

void PanelAccountModel::openInvites()
{
    if (m_actions)
        m_actions->openInvites();
}

namespace {

// A free function with guarded pointers passed by value, so the confirmation can outlive the model
// that asked for it. The actions are checked again after the dialog, as they may have gone
// meanwhile.
QCoro::Task<void> confirmThenSignOut(QPointer<AccountTabActions> actions, QPointer<OverlayStack> stack)
{
    QCoro::Task<bool> confirming = showSignOutConfirmDialog(stack);
    const bool confirmed = co_await confirming;
    if (!confirmed || !actions)
        co_return;
    QCoro::Task<void> signingOut = actions->signOut();
    co_await signingOut;
}

} // namespace

void PanelAccountModel::askSignOut()
{
    runDetached(confirmThenSignOut(m_actions, m_stack), QStringLiteral("sign out"));
}

PanelDialogModel::PanelDialogModel(QString title, QString text, QString button, QObject* parent)
    : QObject(parent)
    , m_title(std::move(title))
    , m_text(std::move(text))
    , m_button(std::move(button))
{
}

void PanelDialogModel::setRoute(OverlayRoute* route, OverlayStack* stack)
{
    m_route = route;
    m_stack = stack;
}

// Ignores a second tap once the route has finished, and a tap while another route lies on top. The
// order of the checks matters, as the route must exist before it is asked anything.
void PanelDialogModel::answer(bool confirmed)
{
    if (!m_route || m_route->isFinished() || (m_stack && !m_stack->isTop(m_route)))
        return;
    m_route->close(confirmed);
}

namespace {

// Takes over the model: it is deleted when no stack can be found, and otherwise becomes a child of
// the route and goes with it. Callers must not use it after this call.
QCoro::Task<QVariant> openPanelDialog(PanelDialogModel* model, bool dismissible, double barrier, const QUrl& view,
    OverlayStack* stack)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack) {
        delete model;
        co_return QVariant();
    }
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Dialog;
    // The barrier is an opacity from 0 to 1 scaled to an alpha byte: 0.4 gives 102, and 0.5 gives
    // 127.5, rounded to 128.
    options.barrierColor = QColor(0, 0, 0, qRound(barrier * 255));
    options.barrierDismissible = dismissible;
    options.barrierLabel = dismissible ? QStringLiteral("Dismiss") : QString();
    options.enterDuration = 250;
    options.exitDuration = 250;
    auto* route = new OverlayRoute(options, model);
    model->setParent(route);
    model->setRoute(route, stack);
    QCoro::Task<QVariant> opening = stack->open(route, view);
    co_return co_await opening;
}

} // namespace

QCoro::Task<void> showSessionExpiredDialog(OverlayStack* stack)
{
    auto* model = new PanelDialogModel(SessionSignOut::expiredDialogTitle(), SessionSignOut::expiredDialogText(),
        SessionSignOut::expiredDialogButton());
    const QUrl view(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/account/SessionExpiredDialog.qml"));
    // Not dismissible, so a tap on the barrier does not close it.
    QCoro::Task<QVariant> opening = openPanelDialog(model, false, 0.5, view, stack);
    co_await opening;
}

QCoro::Task<bool> showSignOutConfirmDialog(OverlayStack* stack)
{
    auto* model = new PanelDialogModel(text(QStringLiteral("panelLogoutConfirm")),
        text(QStringLiteral("panelLogoutConfirmDesc")), text(QStringLiteral("panelLogout")));
    const QUrl view(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/account/SignOutConfirmDialog.qml"));
    QCoro::Task<QVariant> opening = openPanelDialog(model, true, 0.4, view, stack);
    const QVariant result = co_await opening;
    // An empty result, as returned when there is no stack, converts to false, so sign-out needs an
    // explicit true.
    co_return result.toBool();
}

} // namespace vantorel
