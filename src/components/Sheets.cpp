/*
 * Opens content as a side sheet, bottom sheet or page on an overlay stack and hands back its
 * result as an awaitable. The coroutines share one path: fall back to the app-wide stack, return
 * an invalid QVariant if a needed object is missing, choose route options, then open a new
 * OverlayRoute and await it. The local helpers only fill in those options.
 */
#include "components/Sheets.h"

#include "components/OverlayStack.h"
#include "components/OverlayServices.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace vantorel {

namespace {

OverlayRoute::Options sideSheet(double maxWidth, bool blur, bool scrollControlled)
{
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::SideSheet;
    options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.32f);
    options.barrierDismissible = true;
    options.barrierLabel = QStringLiteral("Dismiss");
    options.blur = blur;
    options.maxWidth = maxWidth;
    options.scrollControlled = scrollControlled;
    options.enterDuration = 300;
    options.exitDuration = 200;
    return options;
}

// barrierDismissible, blur and maxWidth are not set here, so they keep the defaults of
// OverlayRoute::Options.
OverlayRoute::Options bottomSheet(bool scrollControlled)
{
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::BottomSheet;
    options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.32f);
    options.barrierLabel = QStringLiteral("Dismiss");
    options.scrollControlled = scrollControlled;
    options.enterDuration = 250;
    options.exitDuration = 200;
    return options;
}

OverlayRoute::Options pageRoute()
{
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Page;
    options.barrierDismissible = true;
    options.enterDuration = 200;
    options.exitDuration = 260;
    return options;
}

} // namespace

// Missing services or a missing narrowLayout count as not mobile, so the choice then falls to the
// side sheet unless the caller says otherwise.
bool readIsMobileView(const QQmlEngine* engine)
{
    const OverlayServices* services = overlayServices(engine);
    return services && services->narrowLayout && services->narrowLayout->value();
}

QCoro::Task<QVariant> showSheet(
    QQmlComponent* builder, SheetProps props, OverlayStack* stack, std::optional<bool> mobile, QVariantMap properties)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack || !builder)
        co_return QVariant();
    // An explicit mobile value wins over the layout. value_or still evaluates its argument, so the
    // null check on builder has to come first in either case.
    const OverlayRoute::Options options = mobile.value_or(readIsMobileView(builder->engine()))
        ? bottomSheet(props.isScrollControlled)
        : sideSheet(kSideSheetMaxWidth, true, props.isScrollControlled);
    // Bound to a local: a temporary inside co_await is destroyed twice by GCC 12.
    QCoro::Task<QVariant> shown = stack->openComponent(new OverlayRoute(options, nullptr), builder, std::move(properties));
    co_return co_await std::move(shown);
}

QCoro::Task<QVariant> openResponsiveSheet(QQmlComponent* builder, ResponsiveSheetProps props, OverlayStack* stack,
    std::optional<bool> mobile, QVariantMap properties)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack || !builder)
        co_return QVariant();
    // asPage settles the choice before the layout is looked at. The narrow form here is a page,
    // not a bottom sheet, and props.width and props.blur count only for the side sheet.
    const OverlayRoute::Options options = (props.asPage || mobile.value_or(readIsMobileView(builder->engine())))
        ? pageRoute()
        : sideSheet(props.width.value_or(kSideSheetMaxWidth), props.blur, false);
    QCoro::Task<QVariant> shown = stack->openComponent(new OverlayRoute(options, nullptr), builder, std::move(properties));
    co_return co_await std::move(shown);
}

QCoro::Task<QVariant> showAdaptiveSheet(QQuickItem* content, OverlayStack* stack, std::optional<bool> mobile)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack || !content)
        co_return QVariant();
    // The full-page editors shown here need the height a bottom sheet may take.
    const QQmlEngine* engine = qmlEngine(content) ? qmlEngine(content) : qmlEngine(stack);
    // The engine comes from the content, or from the stack when the content has none, as can be
    // the case for an item created in C++.
    const OverlayRoute::Options options
        = mobile.value_or(readIsMobileView(engine)) ? bottomSheet(true) : sideSheet(kSideSheetMaxWidth, true, false);
    co_return co_await stack->openItem(new OverlayRoute(options, nullptr), content);
}

QCoro::Task<QVariant> showAsPage(QQuickItem* content, OverlayStack* stack)
{
    if (!stack)
        stack = OverlayStack::app();
    if (!stack || !content)
        co_return QVariant();
    // Layout plays no part here: a page route is used at any width.
    co_return co_await stack->openItem(new OverlayRoute(pageRoute(), nullptr), content);
}

QCoro::Task<QVariant> openPage(const QUrl& view, OverlayStack* stack)
{
    if (!stack)
        stack = OverlayStack::app();
    // Only the stack is checked; view is passed on as given.
    if (!stack)
        co_return QVariant();
    co_return co_await stack->open(new OverlayRoute(pageRoute(), nullptr), view);
}

} // namespace vantorel
