/*
 * Holds the state of one menu row and reports each edit through a single changed() signal, so that
 * bindings on derived values such as enabled are read again. The enabled state is not cached:
 * isEnabled() works it out from sub-items, action and listeners. trigger() runs the C++ action
 * before it emits pressed().
 */
#include "components/PopupMenuItem.h"

#include <QMetaMethod>

namespace vantorel {

PopupMenuItem::PopupMenuItem(QObject* parent)
    : QObject(parent)
{
}

void PopupMenuItem::setLabel(const QString& label)
{
    m_label = label;
    Q_EMIT changed();
}

void PopupMenuItem::setIcon(const QString& icon)
{
    m_icon = icon;
    Q_EMIT changed();
}

void PopupMenuItem::setDanger(bool danger)
{
    m_danger = danger;
    Q_EMIT changed();
}

QQmlListProperty<PopupMenuItem> PopupMenuItem::subItemsProperty()
{
    // The last argument, the clear function, is null, so QML can add sub-items but not empty the
    // list.
    return QQmlListProperty<PopupMenuItem>(
        this, nullptr,
        [](QQmlListProperty<PopupMenuItem>* list, PopupMenuItem* item) {
            static_cast<PopupMenuItem*>(list->object)->appendSubItem(item);
        },
        [](QQmlListProperty<PopupMenuItem>* list) -> qsizetype {
            return static_cast<PopupMenuItem*>(list->object)->m_subItems.size();
        },
        [](QQmlListProperty<PopupMenuItem>* list, qsizetype index) {
            return static_cast<PopupMenuItem*>(list->object)->m_subItems.at(index);
        },
        nullptr);
}

void PopupMenuItem::appendSubItem(PopupMenuItem* item)
{
    // Adopts only an item without a parent; one that has a parent stays with it.
    if (!item->parent())
        item->setParent(this);
    m_subItems.append(item);
    Q_EMIT changed();
}

void PopupMenuItem::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    Q_EMIT changed();
}

bool PopupMenuItem::isEnabled() const
{
    return hasSubItems() || m_action || isSignalConnected(QMetaMethod::fromSignal(&PopupMenuItem::pressed));
}

void PopupMenuItem::connectNotify(const QMetaMethod& signal)
{
    // A new onPressed handler can turn isEnabled() true, so bindings on enabled must be told.
    if (signal == QMetaMethod::fromSignal(&PopupMenuItem::pressed))
        Q_EMIT changed();
}

void PopupMenuItem::trigger()
{
    if (m_action)
        m_action();
    Q_EMIT pressed();
}

} // namespace vantorel
