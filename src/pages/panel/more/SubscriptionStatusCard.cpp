/*
 * Shows a dialog card for the state of a subscription and lets the user refresh it or go to the
 * store. The show functions build a model and an overlay route, tie them together and open the
 * route on a stack; the model then acts on that route, closing it when a refresh finds the
 * subscription active. showStatusCardOnce adds a showing flag, kept in the sync when there is one,
 * so that a second card is not opened over the first. A sync may be destroyed while a card is up,
 * so it is watched through a QPointer.
 */
#include "pages/panel/more/SubscriptionStatusCard.h"

#include "account/SubscriptionSync.h"
#include "common/ClockWait.h"
#include "common/EnumInfo.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/PageClock.h"
#include "pages/panel/home/PanelHelpers.h"

#include <QUrl>

namespace vantorel {

namespace {
// Used when no sync exists (tests of a page alone).
bool g_cardShowing = false;
} // namespace

StatusCardContent statusCardContentOf(SubscriptionStatus status)
{
    switch (status) {
    case SubscriptionStatus::active:
        return { QStringLiteral("\ue86c"), QColor(0x10B981), QStringLiteral("subActiveTitle"), QString() };
    case SubscriptionStatus::noPlan:
        return { QStringLiteral("\uf1cc"), QColor(0x3B82F6), QStringLiteral("subNoPlanTitle"),
            QStringLiteral("subNoPlanDesc") };
    case SubscriptionStatus::expired:
        return { QStringLiteral("\ue51c"), QColor(0xF59E0B), QStringLiteral("subExpiredTitle"),
            QStringLiteral("subExpiredDesc") };
    case SubscriptionStatus::noTraffic:
        return { QStringLiteral("\ue1af"), QColor(0xEF4444), QStringLiteral("subNoTrafficTitle"),
            QStringLiteral("subNoTrafficDesc") };
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new status has no case.
    return {};
}

SubscriptionStatusCardModel::SubscriptionStatusCardModel(
    SubscriptionStatus status, Refresh refresh, VisitStore visitStore, QObject* parent)
    : QObject(parent)
    , m_status(status)
    , m_refresh(std::move(refresh))
    , m_visitStore(std::move(visitStore))
{
}

QString SubscriptionStatusCardModel::statusName() const
{
    return enumValueName(m_status);
}

void SubscriptionStatusCardModel::setRoute(OverlayRoute* route, OverlayStack* stack)
{
    m_route = route;
    m_stack = stack;
}

bool SubscriptionStatusCardModel::isCurrent() const
{
    // Without a stack, an unfinished route is enough; with one, the route must also be on top, so
    // a card covered by another overlay ignores its buttons.
    return m_route && !m_route->isFinished() && (!m_stack || m_stack->isTop(m_route));
}

bool SubscriptionStatusCardModel::closed() const
{
    // A model that was never given a route counts as closed, so setRoute has to come before a
    // refresh can show its answer.
    return !m_route || m_route->isFinished();
}

void SubscriptionStatusCardModel::refresh()
{
    if (m_busy)
        return;
    runRefresh();
}

QCoro::Task<> SubscriptionStatusCardModel::runRefresh()
{
    QPointer<SubscriptionStatusCardModel> self(this);
    m_busy = true;
    Q_EMIT busyChanged();
    std::optional<SubscriptionStatus> answer;
    try {
        // Started before the wait, so the answer and the 800 ms run together.
        QCoro::Task<SubscriptionStatus> refreshing = m_refresh ? m_refresh() : QCoro::Task<SubscriptionStatus> {};
        // The wait sets a lower bound, not an extra delay: an answer after 200 ms shows at 800 ms,
        // one after 1500 ms shows at 1500 ms.
        ClockWait minimum(*m_clock, m_minimum);
        co_await minimum;
        if (m_refresh)
            answer = co_await refreshing;
        else
            answer = m_status;
    } catch (...) {
        // A failed refresh leaves no answer, so the card keeps its old status and can be refreshed
        // again.
        answer.reset();
    }
    if (!self || closed())
        co_return;
    // Busy stays true on this path, so no new refresh can begin while the card is closing.
    if (answer == SubscriptionStatus::active) {
        m_route->close();
        co_return;
    }
    if (answer)
        m_status = *answer;
    m_busy = false;
    Q_EMIT statusChanged();
    Q_EMIT busyChanged();
}

void SubscriptionStatusCardModel::visitStore()
{
    if (!isCurrent())
        return;
    // The callback is copied first because the route owns this model and closing may end both. The
    // card closes before the store is visited.
    const VisitStore visit = m_visitStore;
    m_route->close();
    if (visit)
        visit();
}

void SubscriptionStatusCardModel::close()
{
    if (isCurrent())
        m_route->close();
}

QCoro::Task<void> showSubscriptionStatusCard(SubscriptionStatusCardModel::Refresh onRefresh,
    SubscriptionStatusCardModel::VisitStore onVisitStore, SubscriptionStatus status, OverlayStack* stack)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack)
        co_return;
    auto* model = new SubscriptionStatusCardModel(status, std::move(onRefresh), std::move(onVisitStore));
    model->setClock(pageClockOf(stack->engine()));
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Dialog;
    // Half-transparent black: 0.5 * 255 is 127.5, which qRound makes 128.
    options.barrierColor = QColor(0, 0, 0, qRound(0.5 * 255));
    options.barrierDismissible = true;
    options.enterDuration = 250;
    options.exitDuration = 250;
    auto* route = new OverlayRoute(options, model);
    // The route needs the model in its constructor, so the model is parented afterwards; from then
    // on it is deleted with the route. Clock and route are both set before the view opens and can
    // call the model.
    model->setParent(route);
    model->setRoute(route, stack);
    const QUrl view(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/more/SubscriptionStatusCard.qml"));
    QCoro::Task<QVariant> opening = stack->open(route, view);
    co_await opening;
}

bool statusCardShowing(const SubscriptionSync* sync)
{
    return sync ? sync->isStatusCardShowing() : g_cardShowing;
}

void setStatusCardShowing(SubscriptionSync* sync, bool showing)
{
    if (sync)
        sync->setStatusCardShowing(showing);
    else
        g_cardShowing = showing;
}

QCoro::Task<bool> showStatusCardOnce(SubscriptionSync* sync, SubscriptionStatusCardModel::Refresh onRefresh,
    SubscriptionStatusCardModel::VisitStore onVisitStore, SubscriptionStatus status, OverlayStack* stack)
{
    // No wait lies between this test and setting the flag, so of two calls in a row the second
    // returns false.
    if (statusCardShowing(sync))
        co_return false;
    QPointer<SubscriptionSync> guard(sync);
    setStatusCardShowing(sync, true);
    try {
        QCoro::Task<void> showing = showSubscriptionStatusCard(std::move(onRefresh), std::move(onVisitStore), status, stack);
        co_await showing;
    } catch (...) {
        // The flag is cleared where it was set: the global one when there was no sync, the sync's
        // own while it lives. If the sync was destroyed, guard is null and the call would reach
        // the global flag, which this run never set, so it is skipped.
        if (!sync || guard)
            setStatusCardShowing(guard.data(), false);
        throw;
    }
    if (!sync || guard)
        setStatusCardShowing(guard.data(), false);
    co_return true;
}

QCoro::Task<void> showStartupStatusCard(
    SubscriptionSync* sync, SubscriptionStatusCardModel::VisitStore visitStore, UserInfo info, OverlayStack* stack)
{
    QPointer<SubscriptionSync> guard(sync);
    // The guard is read only before the wait, because a lambda's captures live in the lambda
    // object and not in the coroutine's frame. With the sync gone, the answer is noPlan.
    auto refresh = [guard]() -> QCoro::Task<SubscriptionStatus> {
        if (!guard)
            co_return SubscriptionStatus::noPlan;
        QCoro::Task<std::optional<UserInfo>> refreshing = guard->refreshUserDataForStatusCard();
        const std::optional<UserInfo> fresh = co_await refreshing;
        co_return subscriptionStatusOf(fresh);
    };
    // The first status comes from the info passed in; later ones come from the refresh. The
    // showing flag is neither read nor set on this path.
    QCoro::Task<void> showing
        = showSubscriptionStatusCard(refresh, std::move(visitStore), subscriptionStatusOf(info), stack);
    co_await showing;
}

} // namespace vantorel
