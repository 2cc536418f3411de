/*
 * Holds the shell's shared state for one engine and connects the provider container, the root view
 * and the page routes. Container subscriptions keep the signed-in flag and the language current,
 * and theme changes recompute the gradient. Pages are pushed by signal: pushRoute emits
 * pushRequested, the root view calls newRoute during that emission, and the handle left in
 * m_lastRoute becomes the return value. The container must be set and outlive the context, while
 * the controller may be null.
 */
#include "shell/ShellContext.h"

#include "components/BackBlockCounter.h"
#include "components/Theme.h"
#include "common/AppLog.h"
#include "common/Detached.h"
#include "common/LocalAddress.h"
#include "shell/AppGradient.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "shell/ConnectivityHandler.h"
#include "shell/PageRoutes.h"
#include "shell/RootLanguage.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/view/ViewSelectors.h"

#include <QCoroSignal>
#include <QTimer>
#include <QQmlEngine>

namespace vantorel {

namespace {
constexpr const char* kEngineProperty = "_vantorel_shellContext";

bool hasToken(const std::optional<QString>& token)
{
    return token && !token->isEmpty();
}
} // namespace

bool ShellContext::signedInAt(const ProviderContainer& container)
{
    return hasToken(container.authTokenProvider.value());
}

ShellContext::ShellContext(const ShellServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_theme(services.theme)
    , m_views(std::make_unique<ViewSelectors>(*services.container))
    , m_backBlock(std::make_unique<BackBlockCounter>(services.container->backBlockProvider))
{
    auto& c = *m_services.container;
    m_signedIn = hasToken(c.authTokenProvider.value());
    m_subscriptions.push_back(c.authTokenProvider.listen([this](const auto&, const std::optional<QString>& token) {
        const bool next = hasToken(token);
        // One token replaced by another leaves the flag true and emits nothing; only a change
        // between having and lacking a token is signalled.
        if (next == m_signedIn)
            return;
        m_signedIn = next;
        Q_EMIT signedInChanged();
    }));
    // The language follows the setting; the start-up loaded the first one.
    m_subscriptions.push_back(c.appSettingProvider.listen([](const AppSettingProps& previous, const AppSettingProps& next) {
        if (previous.locale != next.locale)
            loadRootViewLanguage(next.locale);
    }));
    ConnectivityHandler::Hooks hooks;
    hooks.startupDone = m_services.startupDone;
    hooks.log = [](const QString& line) { logAppMessage(line); };
    ProviderContainer* container = m_services.container;
    hooks.setLocalIp = [container](std::optional<QString> ip) { container->localIpProvider.set(std::move(ip)); };
    hooks.findLocalIp = findLocalIpAddress;
    AppController* controller = m_services.controller;
    hooks.triggerIpCheck = [controller] {
        // Until the controller is attached a check request is dropped, not kept for later.
        if (controller && controller->isAttached())
            controller->triggerIpCheck();
    };
    m_connectivity = std::make_unique<ConnectivityHandler>(std::move(hooks));
    if (m_theme)
        connect(m_theme, &Theme::colorsChanged, this, &ShellContext::updateGradient);
    // Run once by hand, because colorsChanged reports later changes only and the gradient would
    // otherwise start empty.
    updateGradient();
}

ShellContext::~ShellContext() = default;

ShellContext* ShellContext::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    ShellContext* context = of(qmlEngine);
    // The context belongs to C++ code, so the QML engine must not claim it and delete it.
    if (context)
        QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

void ShellContext::install(QQmlEngine& engine, ShellContext* context)
{
    // The pointer is kept as a dynamic property of the engine, so of() answers per engine and
    // gives null where nothing was installed.
    engine.setProperty(kEngineProperty, QVariant::fromValue(context));
}

ShellContext* ShellContext::of(QQmlEngine* engine)
{
    return engine ? qvariant_cast<ShellContext*>(engine->property(kEngineProperty)) : nullptr;
}

void ShellContext::setRootNavigator(QObject* navigator)
{
    if (m_rootNavigator == navigator)
        return;
    m_rootNavigator = navigator;
    Q_EMIT rootNavigatorChanged();
}

RouteHandle* ShellContext::newRoute(QObject* navigator)
{
    // The navigator is the handle's parent and takes the handle with it when destroyed first;
    // otherwise the handle deletes itself after finished.
    auto* handle = new RouteHandle(navigator, navigator);
    connect(handle, &RouteHandle::finished, handle, &QObject::deleteLater);
    m_lastRoute = handle;
    return handle;
}

bool ShellContext::opensStoreWebPage(const QString& panelType)
{
    // "SSPanel2" becomes "sspanel2" and matches; an empty type does not, so it leads to the plan
    // list.
    return panelType.toLower().startsWith(u"sspanel");
}

RouteHandle* ShellContext::pushRoute(const QUrl& source, const QVariantMap& properties)
{
    if (!m_rootNavigator)
        return nullptr;
    // Cleared first, so a push that no one answers returns null instead of a handle from an
    // earlier newRoute call. The answer must come synchronously: a queued slot would make its
    // handle after this method has returned.
    m_lastRoute = nullptr;
    Q_EMIT pushRequested(source, properties);
    RouteHandle* route = m_lastRoute;
    m_lastRoute = nullptr;
    return route;
}

QCoro::Task<void> ShellContext::openStore()
{
    const QString panelType = m_services.panelType ? m_services.panelType() : QString();
    const ShellRoute store = opensStoreWebPage(panelType) ? ShellRoute::storeWebPage : ShellRoute::onlineStorePage;
    // The context can be destroyed while the coroutine waits, so after the co_await it is reached
    // only through this pointer.
    QPointer<ShellContext> self(this);
    RouteHandle* route = pushRoute(shellRouteSource(store));
    if (!route)
        co_return;
    // The handle deletes itself once finished, before a queued resumption
    // could reach it: the wait is on a timer of this frame instead.
    QTimer closed;
    closed.setSingleShot(true);
    connect(route, &RouteHandle::finished, &closed, [&closed] { closed.start(0); });
    // Covers a handle that dies with its navigator and never emits finished, which would leave the
    // wait hanging. If both signals come before the timeout, the second merely restarts the timer.
    connect(route, &QObject::destroyed, &closed, [&closed] { closed.start(0); });
    co_await qCoro(&closed, &QTimer::timeout);
    if (self)
        Q_EMIT self->storeClosed();
}

void ShellContext::openStoreFromStatusCard()
{
    runDetached(openStore(), QStringLiteral("store"));
}

void ShellContext::popToFirstRoute()
{
    Q_EMIT popToFirstRequested();
}

void ShellContext::purchasePlan(const QVariantMap& plan)
{
    if (!m_rootNavigator)
        return;
    // Nothing waits for this page to close, so the signal is emitted directly. Any handle it
    // leaves in m_lastRoute is cleared by the next pushRoute.
    Q_EMIT pushRequested(shellRouteSource(ShellRoute::storePurchasePage), { { QStringLiteral("plan"), plan } });
}

void ShellContext::showUpdateDialog(const QString& message, const QString& link)
{
    // Without an app overlay stack the request is dropped.
    OverlayStack* stack = OverlayStack::app();
    if (!stack)
        return;
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Dialog;
    options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.40);
    options.barrierDismissible = true;
    options.barrierLabel = QStringLiteral("Dismiss");
    options.enterDuration = 260;
    options.exitDuration = 260;
    auto* route = new OverlayRoute(options, nullptr);
    const QUrl view = shellRouteSource(ShellRoute::updateDialog);
    QVariantMap properties { { QStringLiteral("message"), message }, { QStringLiteral("link"), link } };
    runDetached(stack->open(route, view, std::move(properties)), QStringLiteral("update dialog"));
}

void ShellContext::onConnectivityChanged(const QStringList& kinds)
{
    m_connectivity->onConnectivityChanged(kinds);
}

void ShellContext::handleWindowClose()
{
    // An unset service makes the call do nothing.
    if (m_services.handleWindowClose)
        m_services.handleWindowClose();
}

void ShellContext::pointerPressed()
{
    if (m_services.resumeRendering)
        m_services.resumeRendering();
}

void ShellContext::recordViewSize(double width, double height)
{
    // Only the latest size is kept: 400 x 800 followed by 800 x 400 before the controller is ready
    // stores just 800 x 400 later.
    m_viewSize = ViewSize { Real(width), Real(height) };
    storeViewSize();
}

void ShellContext::refreshLocalIp()
{
    m_connectivity->refreshLocalIp();
}

void ShellContext::storeViewSize()
{
    // The checks run left to right, so the controller is asked for its state only once it is known
    // to exist and be attached. Failing one keeps the size for a later call.
    if (m_viewSize && m_services.controller && m_services.controller->isAttached()
        && m_services.controller->isInitialised())
        m_services.controller->updateViewSize(*m_viewSize);
}

void ShellContext::updateGradient()
{
    // Without a theme, or after it was destroyed, a fixed seed and the light variant are used.
    const QColor seed = m_theme ? m_theme->seedColor() : QColor(0xFF2979FF);
    const bool dark = m_theme ? m_theme->dark() : false;
    auto next = appGradientColors(seed, dark);
    // A theme change that yields the same colours emits nothing, so bindings to the gradient are
    // not re-evaluated.
    if (next == m_gradient)
        return;
    m_gradient = std::move(next);
    Q_EMIT gradientChanged();
}

} // namespace vantorel
