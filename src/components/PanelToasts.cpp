/*
 * Builds a toast route with its card properties, opens it on the given or app-wide stack, and
 * waits for it to close. The success and error variants only choose the type, and showPageToast()
 * first checks that the page can still show it.
 */
#include "components/PanelToasts.h"

#include "components/DialogModel.h"
#include "components/OverlayStack.h"

#include <QPointer>
#include <QQuickItem>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

QCoro::Task<> showPanelToast(const QString& message, PanelToastStyle::Type type, OverlayStack* stack,
    int autoCloseMilliseconds)
{
    if (!stack)
        stack = OverlayStack::app();
    // With no stack at all the task completes without showing anything.
    if (!stack)
        co_return;
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::PanelToast;
    options.barrierColor = Qt::transparent;
    options.barrierDismissible = true;
    options.barrierLabel = u"PanelToast"_s;
    options.enterDuration = 320;
    options.exitDuration = 320;
    auto* route = new OverlayRoute(options, nullptr);
    QVariantMap properties;
    // The map takes its own copy before the coroutine suspends, since the caller's string may be
    // gone afterwards.
    properties.insert(QStringLiteral("message"), message);
    properties.insert(QStringLiteral("type"), QVariant::fromValue(type));
    properties.insert(QStringLiteral("autoCloseMilliseconds"), autoCloseMilliseconds);
    co_await stack->open(route, componentsView("PanelToastCard.qml"), properties);
}

QCoro::Task<> showSuccessToast(const QString& message, OverlayStack* stack)
{
    return showPanelToast(message, PanelToastStyle::Type::Success, stack);
}

QCoro::Task<> showErrorToast(const QString& message, OverlayStack* stack)
{
    return showPanelToast(message, PanelToastStyle::Type::Error, stack);
}

void showPageToast(QObject* page, const QString& message, bool success, OverlayStack* stack)
{
    if (!page)
        return;
    // An item without a window is no longer shown; a page that is not an item passes this check.
    if (auto* item = qobject_cast<QQuickItem*>(page); item && !item->window())
        return;
    // The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
    if (success)
        showSuccessToast(message, stack);
    else
        showErrorToast(message, stack);
}

} // namespace vantorel
