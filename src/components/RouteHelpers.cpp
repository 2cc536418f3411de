/*
 * Closes or tests whatever navigator surrounds a given object, found by climbing its ancestors
 * with parentOf. popIfCurrent and canPop look for an enclosing overlay route first and fall back
 * to a Qt Quick StackView, reached by class name and dynamic properties. Nothing is cached, so a
 * call sees the object tree as it is at that moment.
 */
#include "components/RouteHelpers.h"

#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace vantorel {

namespace {

// The visual parent wins over the QObject parent, since the two can differ for an item; the
// QObject parent carries the climb on through non-visual objects and root items.
QObject* parentOf(QObject* object)
{
    if (auto* item = qobject_cast<QQuickItem*>(object); item && item->parentItem())
        return item->parentItem();
    return object->parent();
}

OverlayStack* stackOf(OverlayRoute* route)
{
    return route ? qobject_cast<OverlayStack*>(route->parent()) : nullptr;
}

// The StackView that holds the context, and the page of it that does.
std::pair<QQuickItem*, QQuickItem*> enclosingStackView(QObject* context)
{
    QQuickItem* page = nullptr;
    for (QObject* object = context; object; object = parentOf(object)) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && item->inherits("QQuickStackView"))
            return { item, page };
        // Holds the last item passed on the way up, so at the StackView it is the page containing
        // the context. It stays null when the context is the StackView itself.
        if (item)
            page = item;
    }
    return { nullptr, nullptr };
}

} // namespace

OverlayRoute* enclosingRoute(QObject* context)
{
    for (QObject* object = context; object; object = parentOf(object)) {
        if (auto* route = qobject_cast<OverlayRoute*>(object))
            return route;
        const QVariant value = object->property("route");
        if (auto* route = qobject_cast<OverlayRoute*>(value.value<QObject*>()))
            return route;
    }
    return nullptr;
}

bool popIfCurrent(QObject* context, const QVariant& result, bool rootNavigator)
{
    if (!context)
        return false;
    if (OverlayRoute* route = enclosingRoute(context)) {
        OverlayStack* stack = stackOf(route);
        if (stack && !stack->isTop(route))
            return false;
        // A route without an OverlayStack parent closes only on a rootNavigator request; otherwise
        // the search goes on to a StackView.
        if (rootNavigator || stack) {
            route->close(result);
            return true;
        }
    }
    // No enclosing route was found, so the top of the app-wide stack closes, whatever the context
    // is.
    if (rootNavigator) {
        OverlayStack* stack = OverlayStack::app();
        if (!stack || !stack->top())
            return false;
        stack->top()->close(result);
        return true;
    }
    auto [stackView, page] = enclosingStackView(context);
    if (!stackView)
        return false;
    auto* current = stackView->property("currentItem").value<QQuickItem*>();
    if (page && current && current != page)
        return false;
    const int depth = stackView->property("depth").toInt();
    if (depth <= 1)
        return false;
    // StackView.pop takes its arguments the JavaScript way, so the meta-object
    // cannot call it; its engine can.
    QQmlEngine* engine = qmlEngine(stackView);
    if (!engine)
        return false;
    QJSValue view = engine->toScriptValue(stackView);
    // pop needs the view as its this object. The result is not passed on this path, and a thrown
    // JavaScript error counts as not closed.
    const QJSValue popped = view.property(QStringLiteral("pop")).callWithInstance(view);
    return !popped.isError();
}

bool canPop(QObject* context)
{
    if (!context)
        return false;
    if (OverlayRoute* route = enclosingRoute(context))
        return stackOf(route) != nullptr;
    auto [stackView, page] = enclosingStackView(context);
    return stackView && stackView->property("depth").toInt() > 1;
}

std::function<void()> popCurrentRouteCallback(QObject* context)
{
    // The callback may outlive the context; the guard then turns it into a no-op.
    QPointer<QObject> guard(context);
    return [guard] {
        if (guard)
            popIfCurrent(guard.data());
    };
}

} // namespace vantorel
