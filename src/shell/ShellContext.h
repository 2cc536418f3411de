#pragma once

#include "components/Theme.h"
#include "model/state/ViewSize.h"
#include "shell/PageRoutes.h"
#include "shell/ShellServices.h"
#include "store/state/Subscription.h"

#include <QCoroTask>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace vantorel {

class BackBlockCounter;
class ConnectivityHandler;
class ViewSelectors;

// The root view's state and the services of the shell's views, one per
// engine, handed out by create() as the `Shell` singleton. The first page
// follows the account token: no text or an empty text means signed out.
class ShellContext : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ShellContext)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY signedInChanged)
    Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY gradientChanged)
    Q_PROPERTY(QColor gradientMiddle READ gradientMiddle NOTIFY gradientChanged)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY gradientChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // The sign-in flow, shown while signed out (the panel pages register it).
    Q_PROPERTY(QString authNavigatorSource READ authNavigatorSource CONSTANT)
    Q_PROPERTY(QObject* rootNavigator READ rootNavigator WRITE setRootNavigator NOTIFY rootNavigatorChanged)

public:
    ShellContext(const ShellServices& services, QObject* parent);
    ~ShellContext() override;

    static ShellContext* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    static void install(QQmlEngine& engine, ShellContext* context);
    static ShellContext* of(QQmlEngine* engine);

    const ShellServices& services() const { return m_services; }
    ProviderContainer& container() const { return *m_services.container; }
    ViewSelectors& views() const { return *m_views; }
    Theme* theme() const { return m_theme; }
    ConnectivityHandler& connectivity() const { return *m_connectivity; }
    // The window's back block, held by the back block scopes of the engine.
    BackBlockCounter& backBlock() const { return *m_backBlock; }

    bool signedIn() const { return m_signedIn; }
    // What signedIn starts as for this state.
    static bool signedInAt(const ProviderContainer& container);
    QColor gradientStart() const { return m_gradient.value(0); }
    QColor gradientMiddle() const { return m_gradient.value(1); }
    QColor gradientEnd() const { return m_gradient.value(2); }
    QString title() const { return QStringLiteral("Vantorel"); }
    // As text: StackView takes a URL only as text.
    QString authNavigatorSource() const { return shellRouteSource(ShellRoute::authNavigator).toString(); }

    QObject* rootNavigator() const { return m_rootNavigator; }
    void setRootNavigator(QObject* navigator);

    // The close callback of a page about to be pushed on the navigator.
    Q_INVOKABLE vantorel::RouteHandle* newRoute(QObject* navigator);
    // Every store button's action: the store web page for a panel whose type
    // starts with "sspanel" (any case), otherwise the store's plan list.
    // Completes when that page's route has closed (at once without the root
    // navigator); storeClosed follows.
    QCoro::Task<void> openStore();
    // openStore without waiting for it.
    Q_INVOKABLE void openStoreFromStatusCard();
    static bool opensStoreWebPage(const QString& panelType);
    // Pushes the page in an app page route on the root navigator; none
    // without the root navigator.
    RouteHandle* pushRoute(const QUrl& source, const QVariantMap& properties = {});
    // Back to the root navigator's first route (after a completed purchase).
    Q_INVOKABLE void popToFirstRoute();
    // The plan list's purchase callback: the purchase page of the plan.
    Q_INVOKABLE void purchasePlan(const QVariantMap& plan);
    // The update dialog with the update's message and link.
    Q_INVOKABLE void showUpdateDialog(const QString& message, const QString& link);

    // A report of the root view's connectivity listener.
    Q_INVOKABLE void onConnectivityChanged(const QStringList& kinds);
    Q_INVOKABLE void handleWindowClose();
    Q_INVOKABLE void pointerPressed();
    // The view-size recorder: stored once the app controller is initialised;
    // the size seen before is kept and stored by storeViewSize.
    Q_INVOKABLE void recordViewSize(double width, double height);
    // Called when the controller has become initialised.
    void storeViewSize();
    // The local address for the intranet card, looked up anew.
    void refreshLocalIp();

Q_SIGNALS:
    void signedInChanged();
    void gradientChanged();
    void rootNavigatorChanged();
    // The root view pushes the source in an app page route on the root navigator.
    void pushRequested(const QUrl& source, const QVariantMap& properties);
    void popToFirstRequested();
    // A store opened by openStore has closed.
    void storeClosed();

private:
    void updateGradient();

    ShellServices m_services;
    QPointer<Theme> m_theme;
    std::unique_ptr<ViewSelectors> m_views;
    std::unique_ptr<ConnectivityHandler> m_connectivity;
    std::unique_ptr<BackBlockCounter> m_backBlock;
    std::vector<Subscription> m_subscriptions;
    QPointer<QObject> m_rootNavigator;
    // The route the root view made for the push under way.
    QPointer<RouteHandle> m_lastRoute;
    bool m_signedIn = false;
    QList<QColor> m_gradient;
    std::optional<ViewSize> m_viewSize;
};

} // namespace vantorel
