/*
 * Turns provider state into the message keys, flags and node name that the panel tab binds to, and
 * starts or stops the session on a tap. componentComplete finds the services; until then the
 * getters fall back to a stopped, disconnected state. Afterwards provider changes arrive as
 * signals, and the getters read the providers afresh instead of keeping copies. A tap branches
 * first on whether a session runs, then on the plan state. The coroutines may outlive the page, so
 * after a suspension they use locals or check a QPointer before touching the model.
 */
#include "pages/panel/home/PanelHomeModel.h"

#include "account/AccountApi.h"
#include "account/AccountSession.h"
#include "account/PanelAppConfig.h"
#include "account/SubscriptionSync.h"
#include "common/Detached.h"
#include "common/Formatting.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/PageClock.h"
#include "components/RouteHelpers.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/home/PanelAlert.h"
#include "pages/panel/home/PanelHelpers.h"
#include "pages/panel/home/ProxyFamilies.h"
#include "pages/panel/more/SubscriptionStatusCard.h"
#include "shell/PageHelpers.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QTimer>

namespace vantorel {

namespace {

QUrl nodeListSource()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/home/PanelNodeListPage.qml"));
}

QUrl announcementsSource()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/account/AnnouncementsPage.qml"));
}

// Takes the function by value so that it lives in this coroutine's frame until the stop has
// finished, even when the page that asked for it is gone.
QCoro::Task<void> stopDetached(std::function<QCoro::Task<void>(bool, bool)> update, bool isInit)
{
    QCoro::Task<void> stopping = update(false, isInit);
    co_await stopping;
}

} // namespace

PanelHomeModel::PanelHomeModel(QObject* parent)
    : QObject(parent)
{
}

PanelHomeModel::~PanelHomeModel() = default;

void PanelHomeModel::componentComplete()
{
    m_services = panelPageServices(this);
    if (!m_services || !m_services->container)
        return;
    ProviderContainer& c = *m_services->container;
    // Both providers announce the same signal because statusKey and subKey depend on the start
    // flag and the core status together.
    m_subscriptions.push_back(announce(c.isStartProvider, this, &PanelHomeModel::sessionChanged));
    m_subscriptions.push_back(announce(c.coreStatusProvider, this, &PanelHomeModel::sessionChanged));
    m_subscriptions.push_back(announce(c.runTimeProvider, this, &PanelHomeModel::clockChanged));
    m_subscriptions.push_back(c.groupsProvider.listen([this](const QList<Group>&, const QList<Group>&) { watchNode(); }));
    // The listener above reports later changes, so the groups that are already there are picked up
    // here.
    watchNode();
    // The bindings read the page before the services were found.
    Q_EMIT sessionChanged();
    Q_EMIT clockChanged();
    // After the first frame: the title at once, the alert 800 ms later.
    QTimer::singleShot(0, this, [this] { loadPanelHomeTitle(); });
    m_alertAlarm = pageClockOf(this).after(std::chrono::milliseconds(kAlertDelayMs),
        [this] { runDetached(fetchAlert(), QStringLiteral("panel alert")); });
}

bool PanelHomeModel::running() const
{
    return m_services && m_services->container && m_services->container->isStartProvider.value();
}

bool PanelHomeModel::connecting() const
{
    return m_services && m_services->container
        && m_services->container->coreStatusProvider.value() == CoreStatus::connecting;
}

// Connecting is tested first and wins over the start flag: with isStart true and the core still
// connecting, the key is "connecting", not "connected".
QString PanelHomeModel::statusKey() const
{
    if (connecting())
        return QStringLiteral("connecting");
    return running() ? QStringLiteral("connected") : QStringLiteral("disconnected");
}

QString PanelHomeModel::subKey() const
{
    if (connecting())
        return QStringLiteral("panelNegotiating");
    return running() ? QString() : QStringLiteral("panelTapToConnect");
}

QString PanelHomeModel::clock() const
{
    if (!m_services || !m_services->container)
        return formatRunTime(std::nullopt);
    return formatRunTime(m_services->container->runTimeProvider.value());
}

// Finds the first group not named GLOBAL and follows its selected node. With the groups GLOBAL,
// Proxy, Auto it follows "Proxy". It runs on every groups change, so it has to be cheap when the
// main group stays the same.
void PanelHomeModel::watchNode()
{
    QString main;
    if (m_services && m_services->container) {
        for (const Group& group : m_services->container->groupsProvider.value()) {
            if (group.name != QStringLiteral("GLOBAL")) {
                main = group.name;
                break;
            }
        }
    }
    // The same name is not enough to stop here: a named group without a selector yet gets another
    // try. An empty name has nothing to follow.
    if (main == m_mainGroup && (m_node || main.isEmpty()))
        return;
    m_mainGroup = main;
    // The old subscription goes before the selector pointer changes, so the former group's node no
    // longer raises nodeChanged.
    m_nodeWatch = {};
    m_node = nullptr;
    if (!main.isEmpty() && m_services->families) {
        m_node = &m_services->families->getSelectedProxyNameProvider(main);
        m_nodeWatch = m_node->listen(
            [this](const std::optional<QString>&, const std::optional<QString>&) { Q_EMIT nodeChanged(); });
    }
    Q_EMIT nodeChanged();
}

QString PanelHomeModel::nodeName() const
{
    if (!m_node)
        return {};
    return m_node->value().value_or(QString());
}

void PanelHomeModel::press(bool down)
{
    // Only the press down is refused while connecting. A release still passes, so a button held
    // when connecting began does not stay pressed.
    if (down && connecting())
        return;
    if (m_pressed == down)
        return;
    m_pressed = down;
    Q_EMIT pressedChanged();
}

void PanelHomeModel::tap()
{
    if (connecting())
        return;
    runDetached(onConnectButtonPressed(), QStringLiteral("connect button"));
}

// The inverse of initProvider: true while that provider is false, and also when there is no
// container.
bool PanelHomeModel::isInit() const
{
    return !(m_services && m_services->container && m_services->container->initProvider.value());
}

QCoro::Task<void> PanelHomeModel::onConnectButtonPressed()
{
    if (!m_services || !m_services->updateRunningStatus)
        co_return;
    // Copied out of the services so that the start, and a stop after a failed start, can run
    // without going back to the model.
    const auto update = m_services->updateRunningStatus;
    if (running()) {
        // Stopping needs no plan check, so a running session can be ended even after the plan has
        // expired.
        runDetached(stopDetached(update, isInit()), QStringLiteral("stop session"));
        co_return;
    }
    QPointer<PanelHomeModel> self(this);
    const SubscriptionStatus status = subscriptionStatusOf(cachedUserInfoOf(this));
    // Only an active plan starts a session; with a card open elsewhere a tap
    // here does nothing else.
    if (status == SubscriptionStatus::active) {
        const bool init = isInit();
        try {
            QCoro::Task<void> starting = update(true, init);
            co_await starting;
        } catch (...) {
            // A handler cannot contain co_await, so the stop that undoes a half-made start runs
            // detached. It uses the init value read before the start, which the attempt itself may
            // have changed.
            runDetached(stopDetached(update, init), QStringLiteral("stop session"));
        }
        co_return;
    }
    if (statusCardShowing(m_services->sync))
        co_return;
    auto refresh = [self]() -> QCoro::Task<SubscriptionStatus> {
        // The card can ask for a refresh after the page has gone; it then gets noPlan as its
        // answer.
        if (!self)
            co_return SubscriptionStatus::noPlan;
        QCoro::Task<SubscriptionStatus> refreshing = self->refreshForCard();
        co_return co_await refreshing;
    };
    auto visitStore = [self] {
        if (self)
            runDetached(openStoreFrom(self), QStringLiteral("store"));
    };
    QCoro::Task<bool> showing = showStatusCardOnce(m_services->sync, refresh, visitStore, status, m_stack);
    co_await showing;
}

// Gives the card a new plan state: from a server refresh when there is a sync service, else from
// the cached account data. The refresh path uses no member after its co_await.
QCoro::Task<SubscriptionStatus> PanelHomeModel::refreshForCard()
{
    QPointer<PanelHomeModel> self(this);
    if (m_services && m_services->sync) {
        QCoro::Task<std::optional<UserInfo>> refreshing = m_services->sync->refreshUserDataForPanelHome();
        const std::optional<UserInfo> info = co_await refreshing;
        co_return subscriptionStatusOf(info);
    }
    co_return subscriptionStatusOf(self ? cachedUserInfoOf(self) : std::nullopt);
}

// Leaves the title at its initial value when the cached config is missing, cannot be loaded or has
// no app name.
void PanelHomeModel::loadPanelHomeTitle()
{
    if (!m_services || !m_services->session)
        return;
    std::optional<PanelAppConfig> config;
    try {
        config = m_services->session->loadCachedAppConfig();
    } catch (const std::exception&) {
        return;
    }
    if (!config || !config->appName || config->appName->isEmpty())
        return;
    m_title = *config->appName;
    Q_EMIT titleChanged();
}

QCoro::Task<void> PanelHomeModel::fetchAlert()
{
    if (!m_services || !m_services->session || !m_services->api)
        co_return;
    QPointer<PanelHomeModel> self(this);
    AccountSession* session = m_services->session;
    // Taken once, before the request. The spacing check, the recorded fetch time and the popup's
    // date thus agree even if midnight passes while the answer is on its way.
    const QDateTime now = m_services->now ? m_services->now() : QDateTime::currentDateTime();
    PanelAlert alert;
    try {
        if (!alertMayBeFetched(*session, now))
            co_return;
        QCoro::Task<Json> asking = m_services->api->alert();
        const Json answer = co_await asking;
        if (!self)
            co_return;
        const std::optional<PanelAlert> found = alertOf(answer);
        if (!found)
            co_return;
        alert = *found;
        // Reached only once an alert was found in the answer, so a failed request or an answer
        // without an alert records no fetch.
        recordAlertFetch(*session, now);
    } catch (...) {
        co_return;
    }
    // The popup needs m_stack, a member, so the model must still exist here.
    if (!self)
        co_return;
    QCoro::Task<void> showing = showAlertPopup(alert, session, now.date(), m_stack);
    co_await showing;
}

void PanelHomeModel::openNodeList()
{
    pushPanelPage(this, nodeListSource());
}

void PanelHomeModel::openAnnouncements()
{
    pushPanelPage(this, announcementsSource());
}

} // namespace vantorel
