/*
 * Shows dialog models as routes on an overlay stack and lets the caller await the answer. The
 * message variants build a model and pass it through answerOf() to showAppDialog(), which ties the
 * model's done signal to closing the route; the result then comes back as an optional bool.
 */
#include "components/Dialogs.h"

#include "components/MessageDialogModel.h"
#include "components/OverlayStack.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

QCoro::Task<QVariant> showAppDialog(DialogModel* dialog, bool blur, OverlayStack* stack)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack) {
        // The model was handed over, so it is deleted here when no route can take it.
        delete dialog;
        co_return QVariant();
    }
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Dialog;
    options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.38f);
    options.barrierDismissible = true;
    options.barrierLabel = u"Dismiss"_s;
    options.blur = blur;
    options.enterDuration = 150;
    options.exitDuration = 75;
    auto* route = new OverlayRoute(options, dialog);
    // Connected before the route opens, so an early close is not missed. The route is the context
    // object, which ends the connection when it is destroyed.
    QObject::connect(dialog, &DialogModel::done, route, [route](const QVariant& result) { route->close(result); });
    const QUrl view = dialog->view();
    co_return co_await stack->open(route, view);
}

namespace {

QCoro::Task<std::optional<bool>> answerOf(MessageDialogModel* dialog, OverlayStack* stack)
{
    const QVariant result = co_await showAppDialog(dialog, true, stack);
    // Cancel gives a valid QVariant holding false, so validity has to be tested before toBool() or
    // a dismissal would look like Cancel.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toBool();
}

} // namespace

QCoro::Task<std::optional<bool>> showMessageDialog(
    const QString& message, std::optional<QString> title, bool cancelable, OverlayStack* stack)
{
    // Not a coroutine itself: message is read while the model is built, and no suspended frame
    // holds the reference.
    return answerOf(new MessageDialogModel(message, title, cancelable), stack);
}

QCoro::Task<std::optional<bool>> showRichMessageDialog(
    const QString& html, std::optional<QString> title, bool cancelable, OverlayStack* stack)
{
    auto* dialog = new MessageDialogModel(html, title, cancelable);
    // Set before answerOf(), which starts showing the dialog as soon as it is called.
    dialog->setRichText(true);
    return answerOf(dialog, stack);
}

} // namespace vantorel
