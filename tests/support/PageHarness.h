#pragma once

// What page tests stand on: a controller over a container that saves to a real
// preferences file, and a QML scene shown in an offscreen window.

#include "AwaitTask.h"
#include "ItemTree.h"
#include "QmlWarnings.h"

#include "components/ComponentsModule.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"
#include "store/SecureStore.h"
#include "store/StoredConfigLoader.h"

#include <QDir>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace vantorel::test {

// The app controller attached to a container; the configuration is stored
// in "prefs.json" in the folder, with an in-memory key store.
class StoredPageState {
public:
    explicit StoredPageState(const QString& dir, const AppState& state = {}, const Config& config = {})
        : StoredPageState(dir, Clock::steady(), state, config)
    {
    }
    // The same, with the container's loading flags on the clock.
    StoredPageState(const QString& dir, Clock& clock, const AppState& state = {}, const Config& config = {})
        : prefsPath(QDir(dir).filePath(QStringLiteral("prefs.json")))
        , prefs(prefsPath)
        , loader(prefs, secure, dir)
        , container(state, config, std::nullopt, clock)
    {
        controller.attach(nullptr, container);
        controller.setStoredConfig(&loader);
    }

    // Saves the configuration and reads back what the file holds.
    Config savedConfig()
    {
        EXPECT_TRUE(waitForTask(controller.saveCurrentConfig()));
        Preferences reread(prefsPath);
        const auto text = reread.getString(QStringLiteral("config"));
        EXPECT_TRUE(text.has_value());
        return text ? Config::fromJson(json::parse(*text)) : Config {};
    }

    const QString prefsPath;
    MemorySecureStore secure;
    Preferences prefs;
    StoredConfigLoader loader;
    ProviderContainer container;
    AppController controller;
};

// A root item made from QML text, shown in an offscreen window with the
// components module; `overlays` is the stack of its "layer" item, if any.
// A QML warning while it lives fails the test.
class PageScene {
public:
    PageScene() { registerComponentsModule(engine); }
    PageScene(const PageScene&) = delete;
    PageScene& operator=(const PageScene&) = delete;

    // Makes the root, sizes it and the window and shows them; false, with the
    // error reported, when the QML does not build.
    bool load(const QByteArray& qml, const QString& url, QSizeF size)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(url));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root) {
            ADD_FAILURE() << component.errorString().toStdString();
            return false;
        }
        root->setParentItem(window.contentItem());
        root->setSize(size);
        window.resize(size.toSize());
        window.show();
        if (QQuickItem* layer = root->findChild<QQuickItem*>(QStringLiteral("layer")))
            overlays = layer->property("stack").value<OverlayStack*>();
        return QTest::qWaitForWindowExposed(&window);
    }

    QQuickItem* find(const QString& name) const { return findItem(root.get(), name); }

    // The centre of the item in window coordinates.
    static QPoint centreOf(QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // A real click in the middle of a shown item.
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString();
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(target));
    }

    // A real drag with the left button: a press, moves a frame apart, a release.
    void drag(QPoint from, QPoint to, int steps = 10)
    {
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(&window, from + (to - from) * i / steps, 16);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, to, 16);
    }

    // Real key presses, one per character, into the item with the focus.
    void typeText(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    }

    // First made, last gone: it sees the warnings of the scene's end too.
    QmlWarningGuard qmlWarnings;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    OverlayStack* overlays = nullptr;
};

// Scrolls the list that holds the item until the item shows, as a user would.
inline void scrollIntoView(QQuickItem* target)
{
    for (QQuickItem* up = target ? target->parentItem() : nullptr; up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        auto* content = up->property("contentItem").value<QQuickItem*>();
        const double y = target->mapToItem(content, QPointF(0, 0)).y();
        const double top = up->property("contentY").toDouble();
        if (y < top || y + target->height() > top + up->height()) {
            const double most = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
            up->setProperty("contentY", std::clamp(y - 40, 0.0, most));
        }
        return;
    }
}

namespace detail {
// Two looks at the item in a row see it in one place, with no polish to come
// and, where asked, nothing else in the window still going.
inline bool waitUntilStill(QQuickItem* item, int timeout, const std::function<bool(QQuickWindow*)>& windowStill)
{
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || !QQuickTest::qWaitForPolish(window, timeout))
        return false;
    std::optional<QRectF> last;
    return QTest::qWaitFor(
        [&] {
            const QRectF now = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            const bool still = last == now && !QQuickTest::qIsPolishScheduled(window) && (!windowStill || windowStill(window));
            last = now;
            return still;
        },
        timeout);
}
} // namespace detail

// Waits until the window's layouts have placed their items and the item
// stands still (no transition moves it), so that a click lands where a user
// would click it; false when that does not happen within the time.
inline bool waitUntilSettled(QQuickItem* item, int timeout = 5000)
{
    return detail::waitUntilStill(item, timeout, {});
}

// Waits until what was queued on the event loop before the call (queued
// calls, zero-time single shots) has run: a call queued now comes after them.
inline bool runQueuedCalls(int timeout = 5000)
{
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([ran] { return *ran; }, timeout);
}

// Waits until the item shows in full, no fade still playing on it or on any
// item above it (each at its end value, full opacity), and stands still.
inline bool waitUntilShown(QQuickItem* item, int timeout = 5000)
{
    const QPointer<QQuickItem> watched(item);
    const bool opaque = QTest::qWaitFor(
        [&] {
            for (QQuickItem* up = watched; up; up = up->parentItem()) {
                if (!up->isVisible() || up->opacity() != 1.0)
                    return false;
            }
            return !watched.isNull();
        },
        timeout);
    return opaque && watched && waitUntilSettled(watched, timeout);
}

// The frame that shows the route (its OverlayFrame), once the layer has made it.
inline QQuickItem* overlayFrameOf(const OverlayRoute* route)
{
    QQuickItem* content = route ? route->content() : nullptr;
    for (QQuickItem* up = content ? content->parentItem() : nullptr; up; up = up->parentItem()) {
        if (up->property("route").value<QObject*>() == route)
            return up;
    }
    return nullptr;
}

// Waits until the route's entrance has played to its end (its frame's
// progress at 1, where the animation stops) and its content stands still.
inline bool waitUntilEntered(OverlayRoute* route, int timeout = 5000)
{
    const QPointer<OverlayRoute> watched(route);
    const bool entered = QTest::qWaitFor(
        [&] {
            QQuickItem* frame = overlayFrameOf(watched);
            return frame && frame->property("progress").toDouble() == 1.0;
        },
        timeout);
    return entered && watched && waitUntilSettled(watched->content(), timeout);
}

// Waits until no closed route of the stack still plays its exit: every frame
// left belongs to an open route.
inline bool waitUntilExited(OverlayStack* stack, int timeout = 5000)
{
    return QTest::qWaitFor([stack] { return stack->rowCount() == stack->count(); }, timeout);
}

// Whether something in the window still moves by itself: a page or overlay
// transition, an animation that ends, a flick. Endless ones (a breathing
// ring, a spinner) do not count.
inline bool windowIsMoving(QQuickWindow* window)
{
    const auto runs = [](QObject* object) {
        // A StackView's busy speaks for its transitions, which can stay marked running after a swap.
        if (object->inherits("QQuickTransition"))
            return object->property("running").toBool() && !object->parent()->inherits("QQuickStackView");
        if (object->inherits("QQuickAbstractAnimation"))
            return object->property("running").toBool() && !object->property("paused").toBool()
                && object->property("loops").toInt() >= 0; // Animation.Infinite is below
        return false;
    };
    // What an item declares that is not an item itself: animations, transitions, popups and theirs.
    std::function<bool(QObject*)> declaresRunning = [&](QObject* owner) {
        const auto children = owner->children();
        for (QObject* child : children) {
            if (qobject_cast<QQuickItem*>(child))
                continue;
            if (runs(child) || declaresRunning(child))
                return true;
        }
        return false;
    };
    for (QQuickItem* item : itemsBelow(window ? window->contentItem() : nullptr)) {
        if (item->inherits("QQuickStackView") && item->property("busy").toBool())
            return true;
        if (item->inherits("QQuickFlickable") && item->property("moving").toBool())
            return true;
        if (declaresRunning(item))
            return true;
    }
    return false;
}

// As waitUntilSettled, and nothing in the window moves by itself any more:
// two looks at the item between two frames of a running slide see it still.
inline bool waitUntilAtRest(QQuickItem* item, int timeout = 5000)
{
    return detail::waitUntilStill(item, timeout, [](QQuickWindow* window) { return !windowIsMoving(window); });
}

// The page's QML under an app-wide overlay layer (named "layer") with the page as its backdrop.
inline QByteArray pageUnderLayer(const QByteArray& imports, const QByteArray& page)
{
    return imports + "\nimport Vantorel.Components\n"
                     "Item {\n"
                     "    Item {\n"
                     "        id: page\n"
                     "        anchors.fill: parent\n"
        + page
        + "\n    }\n"
          "    OverlayLayer { objectName: \"layer\"; anchors.fill: parent; appWide: true; backdrop: page }\n"
          "}\n";
}

} // namespace vantorel::test
