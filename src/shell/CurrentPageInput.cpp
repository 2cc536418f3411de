/*
 * Keeps input on the current page of a stack view by enabling that page and disabling its
 * siblings. The view is reached through property names alone, and changes of busy or currentItem
 * both lead to update(), which works out the state afresh each time.
 */
#include "shell/CurrentPageInput.h"

#include <QMetaProperty>

namespace vantorel {

namespace {

// Connects by meta-object because the property and slot are known only by name. An unknown
// property, or one without a notify signal, gives an empty connection.
QMetaObject::Connection onChangeOf(QObject* object, const char* property, QObject* receiver, const char* slot)
{
    const QMetaObject* meta = object->metaObject();
    const QMetaProperty p = meta->property(meta->indexOfProperty(property));
    const QMetaObject* target = receiver->metaObject();
    if (!p.hasNotifySignal())
        return {};
    return QObject::connect(object, p.notifySignal(), receiver, target->method(target->indexOfSlot(slot)));
}

} // namespace

CurrentPageInput::CurrentPageInput(QObject* parent)
    : QObject(parent)
{
}

CurrentPageInput::~CurrentPageInput() = default;

void CurrentPageInput::setView(QQuickItem* view)
{
    if (m_view == view)
        return;
    // The old view's connections go first, so it can no longer trigger update() for the new one.
    disconnect(m_busy);
    disconnect(m_current);
    m_view = view;
    if (m_view) {
        // Direct connections: StackView turns its filter on just before it tells of busy.
        m_busy = onChangeOf(m_view, "busy", this, "update()");
        m_current = onChangeOf(m_view, "currentItem", this, "update()");
        update();
    }
    Q_EMIT viewChanged();
}

void CurrentPageInput::update()
{
    // The guarded pointer turns null when the view is destroyed.
    if (!m_view)
        return;
    m_view->setFiltersChildMouseEvents(false);
    auto* current = m_view->property("currentItem").value<QQuickItem*>();
    const auto* background = m_view->property("background").value<QQuickItem*>();
    const auto* content = m_view->property("contentItem").value<QQuickItem*>();
    const auto children = m_view->childItems();
    for (QQuickItem* child : children) {
        // Background and content item are no pages and keep their state. Without a current item,
        // every other child is disabled.
        if (child != background && child != content)
            child->setEnabled(child == current);
    }
}

} // namespace vantorel
