#pragma once

#include "components/OverlayStack.h"

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// OverlayStack is included for the QML type information.
// (OverlayRoute is included for the QML type information.)

// The state of CommonPopupBox: opens its popup as a route of its own (a new
// identifier each time) anchored at the trigger, and keeps the anchor on the
// trigger while the popup is open.
class PopupBoxState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PopupBoxState)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(QPointF anchor READ anchor NOTIFY anchorChanged)
    Q_PROPERTY(QString routeId READ routeId NOTIFY isOpenChanged)
    // The stack to open on; the app-wide one when unset.
    Q_PROPERTY(vantorel::OverlayStack* stack READ stack WRITE setStack NOTIFY stackChanged)

public:
    explicit PopupBoxState(QObject* parent = nullptr);

    bool isOpen() const { return m_open; }
    QPointF anchor() const { return m_anchor; }
    QString routeId() const { return m_routeId; }
    OverlayStack* stack() const;
    void setStack(OverlayStack* stack);

    // Resolves when the popup has closed. The properties are set on the popup's content.
    QCoro::Task<> open(QQuickItem* trigger, QQmlComponent* popup, QPointF offset = {}, QVariantMap properties = {});
    Q_INVOKABLE void openPopup(
        QQuickItem* trigger, QQmlComponent* popup, QPointF offset = {}, const QVariantMap& properties = {});
    // The trigger moved or the window changed.
    Q_INVOKABLE void updateAnchor(QQuickItem* trigger);
    Q_INVOKABLE void close();

Q_SIGNALS:
    void isOpenChanged();
    void anchorChanged();
    void stackChanged();

private:
    bool m_open = false;
    QPointF m_anchor;
    QPointF m_offset;
    QString m_routeId;
    QPointer<OverlayStack> m_stack;
    QPointer<OverlayRoute> m_route;
};

} // namespace vantorel
