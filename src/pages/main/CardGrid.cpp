/*
 * Lays out the visible child items as a grid of cards. Changed settings, child changes and a new
 * width request a polish, and Qt Quick later calls updatePolish, so several changes can share one
 * pass. There relayout gathers the children with their spans, lets layoutCardGrid measure them
 * through a callback, then applies the positions and the total height.
 */
#include "pages/main/CardGrid.h"

#include "pages/main/CardGridLayout.h"

namespace vantorel {

CardGrid::CardGrid(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

void CardGrid::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    polish();
    Q_EMIT layoutChanged();
}

void CardGrid::setMainAxisSpacing(double spacing)
{
    if (spacing == m_mainSpacing)
        return;
    m_mainSpacing = spacing;
    polish();
    Q_EMIT layoutChanged();
}

void CardGrid::setCrossAxisSpacing(double spacing)
{
    if (spacing == m_crossSpacing)
        return;
    m_crossSpacing = spacing;
    polish();
    Q_EMIT layoutChanged();
}

void CardGrid::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemChildAddedChange && data.item) {
        // A card's height follows its implicit height, and hidden cards are left out, so either
        // change needs a new layout.
        connect(data.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(data.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        if (data.item)
            disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void CardGrid::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width feeds the layout, so a change of height alone starts no pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void CardGrid::updatePolish()
{
    relayout();
}

void CardGrid::relayout()
{
    // Setting sizes below can emit signals that lead back here; the flag drops such nested calls.
    if (m_laying)
        return;
    m_laying = true;
    QList<QQuickItem*> children;
    QList<int> spans;
    for (QQuickItem* child : childItems()) {
        if (!child->isVisible())
            continue;
        children.append(child);
        const QVariant span = child->property("span");
        // A card without a span property counts as span 1.
        spans.append(span.isValid() ? span.toInt() : 1);
    }
    const CardGridPlacement placement
        = layoutCardGrid(spans, width(), m_columns, m_mainSpacing, m_crossSpacing, [&children](qsizetype i, double w) {
              // The width must be set before the height is read, since wrapping text changes a
              // card's implicit height with its width.
              children[i]->setWidth(w);
              const double h = children[i]->implicitHeight();
              children[i]->setHeight(h);
              return h;
          });
    for (qsizetype i = 0; i < children.size(); ++i)
        children[i]->setPosition(placement.positions[i]);
    setImplicitHeight(placement.height);
    m_laying = false;
}

} // namespace vantorel
