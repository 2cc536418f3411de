#pragma once

#include "pages/panel/PanelPageServices.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <exception>

class QQuickItem;

namespace vantorel {

// What the view models of the account pages pushed over the home shell
// share: the panel services of the engine that made them, the page item
// that holds them, and toasts and pushes that only a shown page makes.
class PanelPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(PanelPageModel)

public:
    explicit PanelPageModel(QObject* parent = nullptr);
    ~PanelPageModel() override;

    void classBegin() override { }
    void componentComplete() override;
    // Outside QML (or to replace the engine's); starts the page once.
    void attach(const PanelPageServices& services);
    const PanelPageServices& services() const { return m_services; }

    // The nearest item above the model; none for a model made outside QML.
    QQuickItem* page() const;
    // The page is still on screen; a model without a page counts as shown.
    bool shown() const;

protected:
    // Runs once the services are known.
    virtual void started() { }
    void toast(const QString& text, bool success = true) const;
    // Pushes the page on the root navigator in an app page route.
    void pushPage(const QUrl& source, const QVariantMap& properties) const;
    // The token that the account requests send; empty when none is cached.
    QString cachedToken() const;
    // The toast or error text of a request that failed by exception: the
    // prefix and an account error's reason, else "Response parse failed"
    // (an answer of the wrong shape); the whole error goes to the debug log.
    static QString failureMessage(const QString& prefix, const std::exception& error, const QString& context);

    PanelPageServices m_services;
    bool m_started = false;
};

} // namespace vantorel
