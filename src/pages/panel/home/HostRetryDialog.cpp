/*
 * Shows the card that offers another search for an API host and keeps it to one at a time.
 * showHostRetryDialog() guards with a process-wide flag and runs showApiHostDialog() detached;
 * that one builds the model and its route, opens them on the stack and waits. The model closes the
 * route when its action succeeds or the user cancels.
 */
#include "pages/panel/home/HostRetryDialog.h"

#include "account/AccountLog.h"
#include "common/Detached.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "components/PageClock.h"

#include <QColor>
#include <QUrl>

namespace vantorel {

namespace {
bool g_showing = false;
} // namespace

HostRetryModel::HostRetryModel(Retry retry, QObject* parent)
    : QObject(parent)
{
    m_action.setAction(std::move(retry));
    connect(&m_action, &BusyAction::busyChanged, this, &HostRetryModel::busyChanged);
    // The route is held weakly, so a retry that succeeds after the card has gone closes nothing.
    // Unlike cancel(), this does not ask whether the card is on top.
    connect(&m_action, &BusyAction::succeeded, this, [this] {
        if (m_route)
            m_route->close();
    });
}

void HostRetryModel::setRoute(OverlayRoute* route, OverlayStack* stack)
{
    m_route = route;
    m_stack = stack;
}

void HostRetryModel::cancel()
{
    if (m_route && m_stack && m_stack->isTop(m_route))
        m_route->close();
}

QCoro::Task<void> showApiHostDialog(HostRetryModel::Retry retry, OverlayStack* stack)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack)
        co_return;
    auto* model = new HostRetryModel(std::move(retry));
    model->action().setClock(pageClockOf(stack->engine()));
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Dialog;
    // An alpha of 0.55 * 255 = 140.25, rounded to 140.
    options.barrierColor = QColor(0, 0, 0, qRound(0.55 * 255));
    options.barrierDismissible = false;
    options.enterDuration = 250;
    options.exitDuration = 250;
    auto* route = new OverlayRoute(options, model);
    // The model becomes the route's child, so it is deleted together with the route.
    model->setParent(route);
    model->setRoute(route, stack);
    const QUrl view(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/home/HostRetryDialog.qml"));
    QCoro::Task<QVariant> opening = stack->open(route, view);
    co_await opening;
}

bool isHostRetryDialogShowing()
{
    return g_showing;
}

void showHostRetryDialog(HostRetryModel::Retry retry, OverlayStack* stack)
{
    if (g_showing)
        return;
    if (!stack)
        stack = OverlayStack::app();
    if (!stack) {
        AccountLog::warn(QStringLiteral("[discovery] no API host found; the retry dialog is not available yet"));
        return;
    }
    // Set before the coroutine starts, so a call made while the card is opening already returns at
    // the check above.
    g_showing = true;
    // The lambda captures nothing; its arguments live in the coroutine frame and so outlast this
    // function. Exceptions end here so that the flag is cleared on failure too, otherwise the card
    // could not be shown again.
    auto guarded = [](HostRetryModel::Retry retry, OverlayStack* stack) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> showing = showApiHostDialog(std::move(retry), stack);
            co_await showing;
        } catch (...) {
        }
        g_showing = false;
    };
    runDetached(guarded(std::move(retry), stack), QStringLiteral("host retry dialog"));
}

} // namespace vantorel
