/*
 * Maps routes to view URLs in one table shared by the whole process, and lets a pushed page close
 * itself: close() stores a result and asks for the pop, and the page's destruction then reports
 * that result through finished.
 */
#include "shell/PageRoutes.h"

#include <QHash>

namespace vantorel {

namespace {
QHash<ShellRoute, QUrl>& routeSources()
{
    static QHash<ShellRoute, QUrl> sources;
    return sources;
}
} // namespace

void setShellRouteSource(ShellRoute route, const QUrl& source)
{
    if (source.isEmpty())
        routeSources().remove(route);
    else
        routeSources().insert(route, source);
}

QUrl shellRouteSource(ShellRoute route)
{
    return routeSources().value(route, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Shell/PagePlace.qml")));
}

RouteHandle::RouteHandle(QObject* navigator, QObject* parent)
    : QObject(parent)
    , m_navigator(navigator)
{
}

void RouteHandle::setPage(QQuickItem* page)
{
    if (m_page == page)
        return;
    m_page = page;
    if (page) {
        // A page that goes away without close() still ends here, with an invalid result.
        connect(page, &QObject::destroyed, this, [this] {
            if (m_finished)
                return;
            m_finished = true;
            Q_EMIT finished(m_result);
        });
    }
    Q_EMIT pageChanged();
}

bool RouteHandle::close(const QVariant& result)
{
    if (!m_page || !m_navigator || m_finished)
        return false;
    // A page covered by another is not the current item, so its close cannot pop that other page.
    if (qvariant_cast<QQuickItem*>(m_navigator->property("currentItem")) != m_page)
        return false;
    m_result = result;
    Q_EMIT popRequested();
    return true;
}

} // namespace vantorel
