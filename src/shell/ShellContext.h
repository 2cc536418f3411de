#pragma once

#include "components/Theme.h"
#include "shell/ShellServices.h"
#include "store/state/Subscription.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace vantorel {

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
    Q_PROPERTY(QString authInitialRoute READ authInitialRoute CONSTANT)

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

    bool signedIn() const { return m_signedIn; }
    QColor gradientStart() const { return m_gradient.value(0); }
    QColor gradientMiddle() const { return m_gradient.value(1); }
    QColor gradientEnd() const { return m_gradient.value(2); }
    QString title() const { return QStringLiteral("Vantorel"); }
    QString authInitialRoute() const { return QStringLiteral("/auth/login"); }

    Q_INVOKABLE void handleWindowClose();
    Q_INVOKABLE void pointerPressed();
    // The view-size recorder: stored once the app controller is initialised.
    Q_INVOKABLE void recordViewSize(double width, double height);

Q_SIGNALS:
    void signedInChanged();
    void gradientChanged();

private:
    void updateGradient();

    ShellServices m_services;
    QPointer<Theme> m_theme;
    std::unique_ptr<ViewSelectors> m_views;
    std::vector<Subscription> m_subscriptions;
    bool m_signedIn = false;
    QList<QColor> m_gradient;
};

} // namespace vantorel
