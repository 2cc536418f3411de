/*
 * Keeps two lists of routes: m_routes holds those still open, while m_frames, the model's rows,
 * also holds those playing their exit transition. A pushed route joins both; on finishing it
 * leaves m_routes at once and m_frames after its exit duration. The opening calls lead from a URL
 * or component to openItem(), which pushes the route and suspends until finished() delivers the
 * result. m_awaited marks routes whose coroutine has not resumed, and so decides whether
 * removeFrame() or openItem() schedules the deletion.
 */
#include "components/OverlayStack.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>
#include <qcorosignal.h>

namespace vantorel {

namespace {
QPointer<OverlayStack> g_appStack;
} // namespace

OverlayStack::OverlayStack(QObject* parent)
    : QAbstractListModel(parent)
{
}

OverlayStack::~OverlayStack()
{
    if (g_appStack == this)
        g_appStack = nullptr;
    // Each deletion emits destroyed(), whose handler takes the route out of m_frames, so the loop
    // walks a copy.
    const auto routes = m_frames;
    for (const auto& route : routes)
        delete route.data();
}

int OverlayStack::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_frames.size());
}

QVariant OverlayStack::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_frames.size() || role != RouteRole)
        return {};
    return QVariant::fromValue(m_frames.at(index.row()).data());
}

QHash<int, QByteArray> OverlayStack::roleNames() const
{
    return { { RouteRole, "route" } };
}

OverlayRoute* OverlayStack::push(OverlayRoute* route)
{
    route->setParent(this);
    connect(route, &OverlayRoute::finished, this, [this, route] {
        // Leaves the open routes first, so top() and count() already pass over it while it is
        // still drawn.
        removeRoute(route);
        // Its frame stays while it plays the exit transition.
        QTimer::singleShot(route->exitDuration(), this, [this, closed = QPointer(route)] {
            if (closed)
                removeFrame(closed);
        });
    });
    // Covers a route deleted without closing. Its QPointer entries already read null when
    // destroyed() arrives, which is why the remove functions also match null entries.
    connect(route, &QObject::destroyed, this, [this, route] {
        removeRoute(route);
        removeFrame(route);
    });
    beginInsertRows({}, int(m_frames.size()), int(m_frames.size()));
    m_frames.append(route);
    m_routes.append(route);
    endInsertRows();
    Q_EMIT countChanged();
    return route;
}

void OverlayStack::removeRoute(OverlayRoute* route)
{
    for (int i = 0; i < m_routes.size(); ++i) {
        if (m_routes.at(i) == route || m_routes.at(i).isNull()) {
            m_routes.removeAt(i);
            Q_EMIT countChanged();
            return;
        }
    }
}

void OverlayStack::removeFrame(OverlayRoute* route)
{
    for (int i = 0; i < m_frames.size(); ++i) {
        if (m_frames.at(i) == route || m_frames.at(i).isNull()) {
            beginRemoveRows({}, i, i);
            m_frames.removeAt(i);
            endRemoveRows();
            // An awaited route goes when its awaiter has resumed: the awaiter
            // is resumed through a queued call that a deletion would drop.
            if (route && route->isFinished() && !m_awaited.contains(route))
                route->deleteLater();
            return;
        }
    }
}

QQmlEngine* OverlayStack::engine() const
{
    if (m_engine)
        return m_engine;
    return qmlEngine(this);
}

QQuickItem* OverlayStack::create(QQmlComponent& component, OverlayRoute* route, QVariantMap properties)
{
    properties.insert(QStringLiteral("route"), QVariant::fromValue(route));
    if (route->model())
        properties.insert(QStringLiteral("model"), QVariant::fromValue(route->model()));
    // A stack built outside QML has no context of its own, so the view then gets the engine's root
    // context.
    QObject* object = component.beginCreate(qmlContext(this) ? qmlContext(this) : engine()->rootContext());
    if (!object) {
        qWarning("Overlay view failed: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    // A page's own content need not declare route or model.
    for (auto it = properties.begin(); it != properties.end();) {
        if (object->metaObject()->indexOfProperty(it.key().toUtf8().constData()) < 0)
            it = properties.erase(it);
        else
            ++it;
    }
    // Set between beginCreate() and completeCreate(), so the view's Component.onCompleted already
    // sees route, model and the caller's values.
    component.setInitialProperties(object, properties);
    component.completeCreate();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || component.isError()) {
        qWarning("Overlay view failed: %s", qPrintable(component.errorString()));
        delete object;
        return nullptr;
    }
    return item;
}

QCoro::Task<QVariant> OverlayStack::open(OverlayRoute* route, const QUrl& view, QVariantMap properties)
{
    QQmlEngine* qml = engine();
    if (!qml) {
        // The route was handed over by the caller, so a failed open deletes it and resolves with
        // an invalid QVariant, just like a close without a value.
        delete route;
        co_return QVariant();
    }
    // Lives in the coroutine's frame, so it outlasts the wait until the overlay has closed.
    QQmlComponent component(qml, view);
    co_return co_await openComponent(route, &component, std::move(properties));
}

QCoro::Task<QVariant> OverlayStack::openComponent(OverlayRoute* route, QQmlComponent* component, QVariantMap properties)
{
    QQuickItem* item = component ? create(*component, route, std::move(properties)) : nullptr;
    co_return co_await openItem(route, item);
}

QCoro::Task<QVariant> OverlayStack::openItem(OverlayRoute* route, QQuickItem* content)
{
    if (!content) {
        delete route;
        co_return QVariant();
    }
    route->setContent(content);
    // Marked before the push, so that removeFrame() cannot schedule the deletion while the
    // coroutine still waits for its queued resume.
    m_awaited.insert(route);
    QPointer<OverlayRoute> guard = push(route);
    const QVariant result = co_await qCoro(route, &OverlayRoute::finished);
    // With a 200 ms exit this normally runs first and removeFrame() deletes the route later; with
    // a very short exit the row may be gone already, and the deletion falls to the check below.
    m_awaited.remove(route);
    // Gone with its frame once the exit transition has played.
    if (guard && !m_frames.contains(guard))
        guard->deleteLater();
    co_return result;
}

bool OverlayStack::back()
{
    OverlayRoute* route = top();
    if (!route)
        return false;
    route->dismiss();
    // True means that a route received the request; it may still be open, for example when its
    // barrier is not dismissible.
    return true;
}

bool OverlayStack::appWide() const
{
    return g_appStack == this;
}

void OverlayStack::setAppWide(bool appWide)
{
    if (appWide == this->appWide())
        return;
    // False gets here only from the current holder, so clearing never unseats another stack.
    g_appStack = appWide ? this : nullptr;
    Q_EMIT appWideChanged();
}

OverlayStack* OverlayStack::app()
{
    return g_appStack.data();
}

} // namespace vantorel
