#pragma once

#include "components/OverlayRoute.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;
class QQmlEngine;

namespace vantorel {

// The root navigator's overlays, bottom to top: what OverlayLayer.qml draws
// above the pages. Each route leaves the stack when it closes, wherever it
// lies, and its row (its frame) once its exit transition has played; the one marked app-wide is what showAppDialog, the sheets and the
// panel toasts open on.
// Not final: QML makes its creatable types by deriving from them.
class OverlayStack : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(OverlayStack)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(vantorel::OverlayRoute* top READ top NOTIFY countChanged)
    Q_PROPERTY(bool appWide READ appWide WRITE setAppWide NOTIFY appWideChanged)

public:
    enum Roles { RouteRole = Qt::UserRole + 1 };

    explicit OverlayStack(QObject* parent = nullptr);
    ~OverlayStack() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_routes.size()); }
    OverlayRoute* top() const { return m_routes.isEmpty() ? nullptr : m_routes.last().data(); }
    OverlayRoute* at(int index) const { return m_routes.value(index); }
    bool isTop(const OverlayRoute* route) const { return route && top() == route; }

    // Takes the route; it is deleted once it has closed and left the stack.
    OverlayRoute* push(OverlayRoute* route);
    // Pushes the route, showing the QML file made with the properties (plus
    // `route`, and `model` when the route has one), and awaits its value.
    QCoro::Task<QVariant> open(OverlayRoute* route, const QUrl& view, QVariantMap properties = {});
    // The same with an item that is already built.
    QCoro::Task<QVariant> openItem(OverlayRoute* route, QQuickItem* content);
    // Makes the view's item from the component given by a page.
    QCoro::Task<QVariant> openComponent(OverlayRoute* route, QQmlComponent* component, QVariantMap properties = {});

    // The system back request: dismisses the top route (its content is asked
    // first when it intercepts back); false when there was nothing to close.
    Q_INVOKABLE bool back();

    // The engine in which views are made; by default the stack's own.
    void setEngine(QQmlEngine* engine) { m_engine = engine; }
    QQmlEngine* engine() const;

    bool appWide() const;
    void setAppWide(bool appWide);
    static OverlayStack* app();

Q_SIGNALS:
    void countChanged();
    void appWideChanged();

private:
    QQuickItem* create(QQmlComponent& component, OverlayRoute* route, QVariantMap properties);
    void removeRoute(OverlayRoute* route);
    void removeFrame(OverlayRoute* route);

    // The open routes, bottom to top.
    QList<QPointer<OverlayRoute>> m_routes;
    // The model's rows: the open routes and the closed ones still leaving.
    QList<QPointer<OverlayRoute>> m_frames;
    QSet<const OverlayRoute*> m_awaited;
    QPointer<QQmlEngine> m_engine;
};

} // namespace vantorel
