/*
 * Paints a flat grey band that takes its width from its parent item, once at construction and
 * again whenever that width changes.
 */
#include "host/TitleStrip.h"

#include <QPainter>

namespace vantorel::host {

TitleStrip::TitleStrip(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setZ(-1);
    setHeight(kHeight);
    setY(0);
    setOpacity(0.6);
    if (parent) {
        connect(parent, &QQuickItem::widthChanged, this, &TitleStrip::followParentWidth);
        followParentWidth();
    }
}

void TitleStrip::followParentWidth()
{
    setWidth(parentItem() ? parentItem()->width() : 0);
}

void TitleStrip::paint(QPainter* painter)
{
    // The alpha multiplies with the item's opacity: 64/255 × 0.6 gives about 15 % grey.
    painter->fillRect(boundingRect(), QColor(128, 128, 128, 64));
}

} // namespace vantorel::host
