#pragma once

#include <QVariant>

#include <functional>

class QObject;

namespace vantorel {

class OverlayRoute;

// The overlay route that shows the view (its own, or its nearest ancestor's).
OverlayRoute* enclosingRoute(QObject* context);

// Closes the page or overlay that holds the context, only while it is the top
// of its navigator: a page or dialog opened above it stays open. With
// rootNavigator the app-wide overlay stack decides; otherwise the nearest
// one (an overlay route, else a StackView above the context).
bool popIfCurrent(QObject* context, const QVariant& result = QVariant(), bool rootNavigator = false);
// True when the context's nearest navigator exists and can close a route:
// the overlay route that shows it, else a StackView above it holding more
// than one page. False without a navigator.
bool canPop(QObject* context);
// A close action for buttons: popIfCurrent with no result.
std::function<void()> popCurrentRouteCallback(QObject* context);

} // namespace vantorel
