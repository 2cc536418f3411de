#pragma once

#include "pages/panel/PanelPageServices.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// What the sign-in pages' view models share: the panel services of the
// engine that made them, and toasts that only a live page shows.
class AuthPageModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(AuthPageModel)

public:
    explicit AuthPageModel(QObject* parent = nullptr);
    ~AuthPageModel() override;

    void classBegin() override { }
    void componentComplete() override;
    // Outside QML (or to replace the engine's).
    void attach(const PanelPageServices& services);

    const PanelPageServices& services() const { return m_services; }

protected:
    // Runs once the services are known.
    virtual void started() { }
    void toast(const QString& text, bool success) const;

    PanelPageServices m_services;
    bool m_started = false;
};

} // namespace vantorel
