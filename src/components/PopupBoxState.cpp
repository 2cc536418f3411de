/*
 * Opens one popup route at a time and follows it until it closes. The anchor is the trigger's
 * scene position plus the stored offset, passed on to the live route at each update. close() only
 * closes the route; m_open is cleared when open() resumes.
 */
#include "components/PopupBoxState.h"

#include "components/OverlayStack.h"

namespace vantorel {

PopupBoxState::PopupBoxState(QObject* parent)
    : QObject(parent)
{
}

OverlayStack* PopupBoxState::stack() const
{
    return m_stack ? m_stack.data() : OverlayStack::app();
}

void PopupBoxState::setStack(OverlayStack* stack)
{
    m_stack = stack;
    Q_EMIT stackChanged();
}

void PopupBoxState::updateAnchor(QQuickItem* trigger)
{
    if (!trigger)
        return;
    // An unscaled trigger at scene (40, 100) with offset (0, 8) gives (40, 108).
    const QPointF anchor = trigger->mapToScene(QPointF(0, 0)) + m_offset;
    if (anchor != m_anchor) {
        m_anchor = anchor;
        Q_EMIT anchorChanged();
    }
    if (m_route)
        m_route->setAnchor(m_anchor);
}

void PopupBoxState::openPopup(QQuickItem* trigger, QQmlComponent* popup, QPointF offset, const QVariantMap& properties)
{
    open(trigger, popup, offset, properties);
}

QCoro::Task<> PopupBoxState::open(QQuickItem* trigger, QQmlComponent* popup, QPointF offset, QVariantMap properties)
{
    OverlayStack* target = stack();
    if (!target || !popup || m_open)
        co_return;
    m_offset = offset;
    updateAnchor(trigger);
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::Popup;
    options.barrierDismissible = true;
    options.enterDuration = 300;
    options.exitDuration = 150;
    auto* route = new OverlayRoute(options, nullptr);
    // updateAnchor() ran before this route existed, so it gets the anchor here.
    route->setAnchor(m_anchor);
    m_route = route;
    // Set before isOpenChanged(), which also notifies routeId.
    m_routeId = route->routeId();
    m_open = true;
    Q_EMIT isOpenChanged();
    // This object may be destroyed while the popup is open, so members are touched after the wait
    // only if it still exists.
    QPointer<PopupBoxState> self(this);
    co_await target->openComponent(route, popup, std::move(properties));
    if (!self)
        co_return;
    m_open = false;
    Q_EMIT isOpenChanged();
}

void PopupBoxState::close()
{
    if (m_route)
        m_route->close();
}

} // namespace vantorel
