/*
 * Keeps the rows of one menu level and decides what a tap on a row does. Rows arrive from QML
 * through setItems() or from C++ through setItemList(), and both replace the old ones. tap()
 * either copies a row's sub-items into m_submenu for display or closes the route and triggers the
 * row. Items are held through QPointer, as this class does not own them.
 */
#include "components/PopupMenuLevel.h"

#include "components/OverlayRoute.h"

#include <QQmlListReference>

namespace vantorel {

namespace {
QVariantList toVariants(const QList<QPointer<PopupMenuItem>>& items)
{
    QVariantList list;
    for (const auto& item : items) {
        if (item)
            list.append(QVariant::fromValue(item.data()));
    }
    return list;
}
} // namespace

PopupMenuLevel::PopupMenuLevel(QObject* parent)
    : QObject(parent)
{
}

QVariant PopupMenuLevel::items() const
{
    return toVariants(m_items);
}

void PopupMenuLevel::setItems(const QVariant& items)
{
    m_items.clear();
    // A QML list arrives as a QQmlListReference, a script array as a variant list; entries that
    // are not a PopupMenuItem are dropped in both cases.
    if (items.canConvert<QQmlListReference>()) {
        const auto list = items.value<QQmlListReference>();
        for (qsizetype i = 0; i < list.count(); ++i) {
            if (auto* item = qobject_cast<PopupMenuItem*>(list.at(i)))
                m_items.append(item);
        }
    } else {
        for (const QVariant& value : items.toList()) {
            if (auto* item = qobject_cast<PopupMenuItem*>(value.value<QObject*>()))
                m_items.append(item);
        }
    }
    Q_EMIT itemsChanged();
}

void PopupMenuLevel::setItemList(const QList<PopupMenuItem*>& items)
{
    m_items.clear();
    for (PopupMenuItem* item : items)
        m_items.append(item);
    Q_EMIT itemsChanged();
}

QVariantList PopupMenuLevel::submenuItems() const
{
    return toVariants(m_submenu);
}

OverlayRoute* PopupMenuLevel::route() const
{
    // m_route would dangle once the route is destroyed, so it is used only while the guard is set.
    return m_routeGuard ? static_cast<OverlayRoute*>(m_route) : nullptr;
}

void PopupMenuLevel::setRoute(OverlayRoute* route)
{
    m_route = route;
    m_routeGuard = route;
    Q_EMIT routeChanged();
}

void PopupMenuLevel::tap(int index)
{
    if (index < 0 || index >= m_items.size() || !m_items.at(index))
        return;
    // Closing the route may destroy the item, hence the guarded copy and the second check before
    // trigger().
    QPointer<PopupMenuItem> item = m_items.at(index);
    if (item->hasSubItems()) {
        m_submenu.clear();
        for (PopupMenuItem* sub : item->subItems())
            m_submenu.append(sub);
        m_submenuTitle = item->label();
        m_inSubmenu = true;
        Q_EMIT submenuChanged();
        return;
    }
    if (!item->isEnabled())
        return;
    if (OverlayRoute* r = route())
        r->close();
    if (item)
        item->trigger();
}

void PopupMenuLevel::back()
{
    if (!m_inSubmenu)
        return;
    // The submenu's rows and title stay stored until the next submenu replaces them.
    m_inSubmenu = false;
    Q_EMIT submenuChanged();
}

} // namespace vantorel
