/*
 * Paints a full-width rounded track and a fill over it whose width follows the value, and
 * schedules a repaint when a property changes.
 */
#include "components/UsageBar.h"

#include <QPainter>

#include <algorithm>

namespace vantorel {

UsageBar::UsageBar(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &UsageBar::changed, this, [this] { update(); });
}

void UsageBar::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const double r = height() / 2;
    painter->setBrush(m_track);
    painter->drawRoundedRect(QRectF(0, 0, width(), height()), r, r);
    // Values outside 0 to 1 are held at the ends: 1.3 fills the track, -0.2 gives no width and no
    // fill is drawn.
    const double w = width() * std::clamp(m_value, 0.0, 1.0);
    if (w > 0) {
        painter->setBrush(m_bar);
        painter->drawRoundedRect(QRectF(0, 0, w, height()), r, r);
    }
}

} // namespace vantorel
