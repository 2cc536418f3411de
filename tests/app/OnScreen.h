#pragma once

// What a user of the window can see: an item counts as shown only while it
// is visible, not faded out, and some of it lies inside the window and
// inside every item above it that clips (the page strip shows one page). A
// flickable's content counts where scrolling brings it into view.
#include "ItemTree.h"
#include "PageHarness.h"

#include <QTest>
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace vantorel::test {

// The part of the item a user sees, in scene coordinates; empty when none.
// With reachByScrolling, what a flickable holds out of its view counts as in it.
inline QRectF seenRect(QQuickItem* item, bool reachByScrolling = true)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || !item->isVisible() || item->opacity() <= 0)
        return {};
    // An item of no width (an empty text) still has a place to look at.
    QRectF seen = item->mapRectToScene(QRectF(0, 0, std::max(1.0, item->width()), std::max(1.0, item->height())));
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->opacity() <= 0)
            return {};
        if (reachByScrolling && up->inherits("QQuickFlickable")) {
            auto* content = up->property("contentItem").value<QQuickItem*>();
            const QRectF within = content ? content->mapRectToScene(content->boundingRect()) : QRectF();
            if (!seen.intersects(within.united(up->mapRectToScene(up->boundingRect()))))
                return {};
            // Scrolled to, it shows in the flickable's view.
            seen = up->mapRectToScene(up->boundingRect());
            continue;
        }
        if (up->clip())
            seen = seen.intersected(up->mapRectToScene(up->clipRect()));
        if (seen.isEmpty())
            return {};
    }
    return seen.intersected(QRectF(QPointF(0, 0), QSizeF(window->size())));
}

inline bool isOnScreen(QQuickItem* item, bool reachByScrolling = true)
{
    return !seenRect(item, reachByScrolling).isEmpty();
}

// The first item of that name at or below the root that is on screen.
inline QQuickItem* onScreenItem(QQuickItem* root, const QString& name)
{
    for (QQuickItem* item : itemsBelow(root))
        if (item->objectName() == name && isOnScreen(item))
            return item;
    return nullptr;
}

// A user's click in the middle of the item, once it is scrolled into view
// and nothing in the window moves; fails where a user could not see the
// middle, since the click would land on something else.
inline ::testing::AssertionResult clickAtRest(QQuickWindow* window, QQuickItem* item)
{
    if (!item)
        return ::testing::AssertionFailure() << "no item to click";
    const std::string name = item->objectName().toStdString();
    if (!waitUntilAtRest(item))
        return ::testing::AssertionFailure() << name << " never came to rest";
    scrollIntoView(item);
    if (!waitUntilAtRest(item))
        return ::testing::AssertionFailure() << name << " never came to rest after the scroll";
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!seenRect(item, false).contains(centre))
        return ::testing::AssertionFailure() << name << " is not to be seen where the click would land";
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    return ::testing::AssertionSuccess();
}

} // namespace vantorel::test
