/*
 * Checks that popIfCurrent() takes a page off a StackView only when the item passed to it belongs
 * to the page on top, and that the last page is never popped. A small window with two identical
 * pages is built from inline QML, and the tests read the view's depth after each call to see
 * whether a page went.
 */
#include "components/RouteHelpers.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vantorel;

// A window with a StackView of two pages, the second holding a button.
struct TwoPages {
    // Declared before root so that it is destroyed last; the QML objects must not outlive their
    // engine.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickItem* stack = nullptr;

    TwoPages()
    {
        QQmlComponent component(&engine);
        // The pushes are immediate, so there is no transition to wait for: the depth is 2 and the
        // top page is current as soon as create() returns.
        component.setData(R"(
            import QtQuick
            import QtQuick.Controls
            Window {
                width: 200; height: 200
                property alias stack: stack
                StackView { id: stack; objectName: "stack"; anchors.fill: parent }
                Component { id: page; Item { objectName: "page"; Item { objectName: "inner" } } }
                Component.onCompleted: { stack.push(page, {}, StackView.Immediate); stack.push(page, {}, StackView.Immediate) }
            })", QUrl());
        root.reset(component.create());
        // A constructor cannot use ASSERT macros. The failure is recorded, stack stays null, and
        // the test stops at its own null check.
        if (!root)
            ADD_FAILURE() << component.errorString().toStdString();
        else
            stack = root->findChild<QQuickItem*>(QStringLiteral("stack"));
    }
    int depth() const { return stack->property("depth").toInt(); }
    QQuickItem* current() const { return stack->property("currentItem").value<QQuickItem*>(); }
};

TEST(RouteHelpers, PopsTheStackViewOnlyFromItsCurrentPage)
{
    TwoPages pages;
    ASSERT_NE(pages.stack, nullptr);
    ASSERT_EQ(pages.depth(), 2);
    QQuickItem* top = pages.current();
    ASSERT_NE(top, nullptr);

    // The page below is still a child of the view; it pops nothing.
    QQuickItem* below = nullptr;
    // Both pages have the same objectName, so the covered one is found by leaving out the current
    // page.
    for (QQuickItem* child : pages.stack->childItems()) {
        if (child != top && child->objectName() == u"page")
            below = child;
    }
    ASSERT_NE(below, nullptr);
    // Passes the inner item of the covered page: being somewhere inside the view is not enough.
    EXPECT_FALSE(popIfCurrent(below->childItems().value(0)));
    EXPECT_EQ(pages.depth(), 2);

    QQuickItem* inner = top->findChild<QQuickItem*>(QStringLiteral("inner"));
    ASSERT_NE(inner, nullptr);
    // An item nested in the top page pops that whole page, so callers need not pass the page
    // itself.
    EXPECT_TRUE(popIfCurrent(inner));
    EXPECT_EQ(pages.depth(), 1);
    // The last page stays.
    EXPECT_FALSE(popIfCurrent(pages.current()));
    EXPECT_EQ(pages.depth(), 1);
}

} // namespace
