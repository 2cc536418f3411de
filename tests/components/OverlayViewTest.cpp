// Offscreen views of the overlays: each one opens on the overlay layer, shows
// what its model says and closes with its value, or with none by the barrier.
#include "ItemTree.h"
#include "MarkupTrap.h"
#include "PageHarness.h"
#include "components/BackBlockCounter.h"
#include "components/OverlayServices.h"
#include "components/ComponentsModule.h"
#include "components/Dialogs.h"
#include "components/InputDialogModel.h"
#include "components/MessageQueue.h"
#include "components/OptionsDialogModel.h"
#include "components/OverlayStack.h"
#include "components/PanelToasts.h"
#include "components/PopupBoxState.h"
#include "components/PopupMenuLevel.h"
#include "components/RouteHelpers.h"
#include "components/ScaffoldState.h"
#include "components/Sheets.h"
#include "components/Theme.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// QTest's QTRY macros do not report to GoogleTest.
#define WAIT_FOR(expr) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, 5000)) << #expr

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture that gives each test its own engine, window and scene, with the overlay stack taken from
// the scene's layer. A test opens an overlay with a coroutine, keeps the outcome through capture()
// or flagWhenDone(), drives the dialog through inTop() and click(), and waits for the outcome
// before it returns.
class OverlayView : public ::testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so the tests may use m_root and
    // m_stack without checking them. TearDown() still runs then, and deleting a null m_root does
    // nothing.
    void SetUp() override
    {
        // The types must be registered before the first create(), since the scene imports
        // Vantorel.Components.
        registerComponentsModule(m_engine);
        m_root = create(R"(
import QtQuick
import Vantorel.Components
Item {
    width: 720
    height: 720
    MessageManager {
        objectName: "host"
        anchors.fill: parent
        Item {
            id: page
            anchors.fill: parent
            TextInput { objectName: "pageField"; width: 200; height: 30; activeFocusOnTab: true }
            Rectangle { objectName: "pageButton"; y: 40; width: 40; height: 30; activeFocusOnTab: true }
        }
        OverlayLayer { objectName: "layer"; anchors.fill: parent; backdrop: page }
    }
})");
        ASSERT_TRUE(m_root);
        // This sets the visual parent, not the owner: the scene has no QObject parent, so
        // TearDown() has to delete it. The same holds for the items that tests put under m_root.
        m_root->setParentItem(m_window.contentItem());
        m_window.resize(720, 720);
        m_window.show();
        // The pointer is borrowed from the layer in the scene. The tests pass it to each show
        // function explicitly, so what they open lands in this window.
        m_stack = m_root->findChild<QQuickItem*>(u"layer"_s)->property("stack").value<OverlayStack*>();
        ASSERT_TRUE(m_stack);
    }
    // The scene goes with its engine: a toast still shown must not outlive the test.
    void TearDown() override
    {
        delete m_root;
        m_root = nullptr;
    }

    // Builds one item from inline QML and hands it to the caller, who must place and delete it;
    // the local component may go, as the item does not depend on it. If the QML has an error or
    // its root is not an item, the result is null and the failure is recorded without stopping the
    // test.
    QQuickItem* create(const char* qml)
    {
        QQmlComponent component(&m_engine);
        component.setData(qml, QUrl(u"qrc:/test/View.qml"_s));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item)
            ADD_FAILURE() << component.errorString().toStdString();
        return item;
    }

    QQmlComponent* component(const char* qml)
    {
        // Sheets and menus are instantiated from the component later, so it cannot be a local as
        // in create(). With m_root as its parent it lives until TearDown(). On a QML error the
        // failure is recorded but the component is still returned.
        auto* c = new QQmlComponent(&m_engine, m_root);
        c->setData(qml, QUrl(u"qrc:/test/Sheet.qml"_s));
        if (c->isError())
            ADD_FAILURE() << c->errorString().toStdString();
        return c;
    }

    // A sheet narrower than its maximum, with a title and a little content.
    QQmlComponent* optionsSheet()
    {
        return component(R"(
import QtQuick
import Vantorel.Components
SheetScaffold {
    title: "Options"
    implicitWidth: 280
    Rectangle { width: 100; height: 120 }
})");
    }

    // Looks in the topmost route only, so a name used by several open overlays finds the one in
    // front. The search covers descendants of the content and not the content itself. An empty
    // stack, a route with no content and an unknown name all give null.
    QObject* inTop(const QString& name) const
    {
        QQuickItem* content = m_stack->top() ? m_stack->top()->content() : nullptr;
        return content ? content->findChild<QObject*>(name) : nullptr;
    }

    // Emits the button's signal instead of sending a mouse event, so it works before the overlay
    // has finished entering and wherever the button stands. A null button records a fatal failure,
    // but the assertion leaves only this helper and the calling test goes on.
    static void click(QObject* button)
    {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
    }

    // The task's value once it has one; the awaiting coroutine owns the task.
    template <class T> static std::shared_ptr<std::optional<T>> capture(QCoro::Task<T>&& task)
    {
        // The test and the coroutine share the result, so it stays valid whichever of them ends
        // first. QCoro tasks start at once, and the task returned by store() can be dropped while
        // its coroutine goes on waiting.
        auto result = std::make_shared<std::optional<T>>();
        store(std::move(task), result);
        return result;
    }
    // Both parameters are taken by value because the coroutine outlives the call: its frame then
    // holds the task and a share of the result. References would dangle after the first
    // suspension.
    template <class T> static QCoro::Task<> store(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> result)
    {
        *result = co_await std::move(task);
    }
    // The flag is a plain pointer into the caller's frame, unlike the shared result of capture().
    // The caller must therefore wait for it to turn true before the variable goes out of scope.
    static QCoro::Task<> flagWhenDone(QCoro::Task<> task, bool* done)
    {
        co_await std::move(task);
        *done = true;
    }

    // Members are destroyed in reverse order, so the window goes before the engine. The scene is
    // already gone by then, deleted in TearDown().
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QQuickItem* m_root = nullptr;
    OverlayStack* m_stack = nullptr;
};

} // namespace

TEST_F(OverlayView, MessageDialogConfirmCancelAndBarrier)
{
    // The result has three layers: the shared pointer, an optional that is filled when the task
    // ends, and the dialog's own optional answer. So has_value() says the dialog is over, and the
    // double dereference gives true for Confirm, false for Cancel or nullopt for a dismissal.
    auto confirmed = capture(showMessageDialog(u"Sure?"_s, std::nullopt, true, m_stack));
    ASSERT_EQ(m_stack->count(), 1);
    EXPECT_EQ(m_stack->top()->barrierLabel(), u"Dismiss"_s);
    EXPECT_TRUE(m_stack->top()->blur());
    EXPECT_TRUE(inTop(u"cancel"_s)->property("visible").toBool());
    click(inTop(u"confirm"_s));
    WAIT_FOR(confirmed->has_value());
    EXPECT_EQ(**confirmed, std::optional<bool>(true));
    EXPECT_EQ(m_stack->count(), 0);

    auto cancelled = capture(showMessageDialog(u"Sure?"_s, u"Title"_s, true, m_stack));
    click(inTop(u"cancel"_s));
    WAIT_FOR(cancelled->has_value());
    EXPECT_EQ(**cancelled, std::optional<bool>(false));

    // Not cancelable: Confirm only; a tap on the barrier gives none.
    auto dismissed = capture(showMessageDialog(u"Info"_s, std::nullopt, false, m_stack));
    EXPECT_FALSE(inTop(u"cancel"_s)->property("visible").toBool());
    ASSERT_TRUE(test::waitUntilEntered(m_stack->top())); // the barrier fades in
    // A real mouse event is needed here, as the barrier is hit by position. The point lies in the
    // window's corner, clear of the dialog's box.
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(5, 5));
    WAIT_FOR(dismissed->has_value());
    EXPECT_EQ(**dismissed, std::nullopt);
    EXPECT_EQ(m_stack->count(), 0);
}

// What the dialogs and toasts are handed may come from a server: shown as typed.
TEST_F(OverlayView, DialogAndToastTextsShowAsTyped)
{
    test::MarkupTrap trap;
    auto answered = capture(showMessageDialog(trap.text(u"Message"_s), trap.text(u"Title"_s), true, m_stack));
    ASSERT_EQ(m_stack->count(), 1);
    // The number of texts found is checked too, so a dialog that shows nothing cannot pass. The
    // two are the message and the title.
    EXPECT_EQ(trap.expectShownAsTyped(m_window.contentItem()), 2);
    click(inTop(u"confirm"_s));
    WAIT_FOR(answered->has_value());
    // The dialog's texts go with its frame.
    ASSERT_TRUE(test::waitUntilExited(m_stack));

    bool closed = false;
    // With a lifetime of 60000 ms the toast cannot expire during the checks; the test closes it by
    // hand below.
    flagWhenDone(showPanelToast(trap.text(u"Panel"_s), PanelToastStyle::Type::Error, m_stack, 60000), &closed);
    auto* queue = m_root->findChild<QQuickItem*>(u"host"_s)->property("queue").value<MessageQueue*>();
    queue->enqueue(trap.text(u"Toast"_s));
    // The scan covers the whole window, so it finds one text in the panel toast and one in the
    // queue's toast. Had the dialog still been leaving, its two texts would have been counted as
    // well.
    EXPECT_EQ(trap.expectShownAsTyped(m_window.contentItem()), 2);
    m_stack->top()->close();
    WAIT_FOR(closed);
}

TEST_F(OverlayView, InputDialogShowsResetOnlyForAnotherValueAndKeepsInvalidInputOpen)
{
    auto* dialog = new InputDialogModel;
    dialog->setTitle(u"Keep-alive"_s);
    dialog->setValue(u"30"_s);
    dialog->setResetValue(u"30"_s);
    // The rule returns an error text to refuse an input and nullopt to accept it. Here only the
    // empty text is refused.
    dialog->setRule([](const QString& text) -> std::optional<QString> {
        return text.isEmpty() ? std::optional(u"empty"_s) : std::nullopt;
    });
    auto result = capture(showAppDialog(dialog, true, m_stack));
    // The value and the reset value are both 30, so a reset would change nothing and the button
    // stays hidden. The second dialog below has 60 against 30 and shows it.
    EXPECT_FALSE(inTop(u"reset"_s)->property("visible").toBool());
    dialog->edit(QString());
    click(inTop(u"submit"_s));
    // Events are processed once so that a close wrongly started by the submit has a chance to
    // arrive. Without this the check for no result could pass too early.
    QCoreApplication::processEvents();
    EXPECT_FALSE(result->has_value());
    EXPECT_TRUE(inTop(u"error"_s)->property("visible").toBool());
    dialog->edit(u"45"_s);
    click(inTop(u"submit"_s));
    WAIT_FOR(result->has_value());
    EXPECT_EQ(**result, QVariant(u"45"_s));

    auto* other = new InputDialogModel;
    other->setValue(u"60"_s);
    other->setResetValue(u"30"_s);
    auto reset = capture(showAppDialog(other, false, m_stack));
    EXPECT_TRUE(inTop(u"reset"_s)->property("visible").toBool());
    click(inTop(u"reset"_s));
    WAIT_FOR(reset->has_value());
    // Reset closes the dialog itself and answers with the reset value 30, not with the 60 it was
    // opened with.
    EXPECT_EQ(**reset, QVariant(u"30"_s));
}

TEST_F(OverlayView, SheetsTakeTheirFormAndCloseWithNoneByTheBarrier)
{
    QQmlComponent* sheet = optionsSheet();
    // The last argument decides the form: false gives a side sheet here, and true gives a bottom
    // sheet further down. One component serves all the sheets of this test, each opening making
    // its own content from it.
    auto side = capture(showSheet(sheet, {}, m_stack, false));
    ASSERT_EQ(m_stack->count(), 1);
    OverlayRoute* route = m_stack->top();
    EXPECT_EQ(route->kind(), OverlayRoute::Kind::SideSheet);
    EXPECT_EQ(route->maxWidth(), 360);
    EXPECT_TRUE(route->blur());
    // The content sits in a panel, and it is the panel that is placed and sized. The sheet asks
    // for 280 of at most 360, so it rests at x = 720 - 280 = 440; the position is waited for
    // because the panel slides in.
    QQuickItem* panel = route->content()->parentItem();
    // Narrower than the maximum: as wide as the content, touching the right edge.
    WAIT_FOR((panel->x()) == (720.0 - 280.0));
    EXPECT_EQ(panel->width(), 280);
    // The side sheet wears the page frame, whose back closes the sheet.
    QObject* frame = inTop(u"sheetPage"_s);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->property("visible").toBool());
    EXPECT_FALSE(inTop(u"dragHandle"_s)->property("visible").toBool());
    EXPECT_TRUE(inTop(u"backButton"_s)->property("visible").toBool());
    // A dismissal ends the task with an invalid QVariant, whereas close() with a value, used for
    // the bottom sheet below, passes that value on.
    route->dismiss();
    WAIT_FOR(side->has_value());
    EXPECT_FALSE((*side)->isValid());

    auto bottom = capture(showSheet(sheet, {}, m_stack, true));
    EXPECT_EQ(m_stack->top()->kind(), OverlayRoute::Kind::BottomSheet);
    EXPECT_TRUE(inTop(u"dragHandle"_s)->property("visible").toBool());
    EXPECT_FALSE(inTop(u"sheetPage"_s)->property("visible").toBool());
    m_stack->top()->close(u"picked"_s);
    WAIT_FOR(bottom->has_value());
    EXPECT_EQ(**bottom, QVariant(u"picked"_s));

    // With these options the same sheet opens as a page, which back() can close. The next call
    // sets a maximum of 300 in place of the default 360 and turns the blur off, and gets a side
    // sheet again.
    auto asPage = capture(openResponsiveSheet(sheet, { std::nullopt, false, true }, m_stack, false));
    EXPECT_EQ(m_stack->top()->kind(), OverlayRoute::Kind::Page);
    EXPECT_TRUE(inTop(u"sheetPage"_s)->property("visible").toBool());
    EXPECT_TRUE(m_stack->back());
    WAIT_FOR(asPage->has_value());

    auto unblurred = capture(openResponsiveSheet(sheet, { 300.0, false, false }, m_stack, false));
    EXPECT_EQ(m_stack->top()->kind(), OverlayRoute::Kind::SideSheet);
    EXPECT_FALSE(m_stack->top()->blur());
    EXPECT_EQ(m_stack->top()->maxWidth(), 300);
    m_stack->top()->dismiss();
    WAIT_FOR(unblurred->has_value());
}

// A dialog, a side sheet, a page sheet and a popup behave as desktop
// overlays: a click on their own surface keeps them, the keyboard focus goes
// in and stays inside, Escape dismisses them, the focus comes back, and the
// frame stays while the exit transition plays.
TEST_F(OverlayView, OverlaysKeepClicksTakeTheFocusAndCloseOnEscape)
{
    QQmlComponent* sheet = optionsSheet();
    QQmlComponent* popup = component("import QtQuick\nRectangle { implicitWidth: 200; implicitHeight: 120 }");
    QQuickItem* trigger = create("import QtQuick\nItem { x: 600; y: 300; width: 24; height: 24 }");
    trigger->setParentItem(m_root);
    PopupBoxState box;
    box.setStack(m_stack);
    // The results are declared outside the loop because the lambdas fill them and the dialog's
    // answer is read after the last case. The page sheet replaces the side sheet's result, which
    // does no harm since its coroutine keeps its own share.
    std::shared_ptr<std::optional<QVariant>> sheetResult;
    std::shared_ptr<std::optional<std::optional<bool>>> dialogResult;
    struct Case {
        const char* name;
        std::function<void()> open;
        // Where on the content a click lands: its title or a blank stretch.
        QPointF at;
    };
    // The points are in the content's own coordinates. The popup is 200 by 120, for example, so
    // (100, 60) is its centre, and 140 is half the width of the 280 wide side sheet.
    const Case cases[] = {
        { "message dialog", [&] { dialogResult = capture(showMessageDialog(u"Sure?"_s, u"Title"_s, true, m_stack)); },
            { 40, 34 } },
        { "side sheet", [&] { sheetResult = capture(showSheet(sheet, {}, m_stack, false)); }, { 140, 28 } },
        { "page sheet",
            [&] { sheetResult = capture(openResponsiveSheet(sheet, { std::nullopt, false, true }, m_stack, false)); },
            { 360, 400 } },
        { "popup", [&] { box.openPopup(trigger, popup); }, { 100, 60 } },
    };
    QQuickItem* pageField = m_root->findChild<QQuickItem*>(u"pageField"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with the focus on a known page item, so that its return can be told
        // from a focus that merely went somewhere on the page.
        pageField->forceActiveFocus();
        ASSERT_EQ(m_window.activeFocusItem(), pageField);
        c.open();
        ASSERT_EQ(m_stack->count(), 1);
        OverlayRoute* route = m_stack->top();
        QQuickItem* content = route->content();
        // The frame is two levels above the content: content, then panel, then frame. The focus
        // may rest on the frame itself or on something inside it, so the checks below accept both.
        QQuickItem* frame = content->parentItem()->parentItem();
        ASSERT_TRUE(test::waitUntilEntered(route));
        QQuickItem* focused = m_window.activeFocusItem();
        ASSERT_TRUE(focused);
        EXPECT_TRUE(focused == frame || frame->isAncestorOf(focused)) << "the focus goes in";
        // The page behind has two items in the tab order, pageField and pageButton. If the overlay
        // let the focus out, repeated Tabs could reach them.
        for (int tab = 0; tab < 4; ++tab) {
            QTest::keyClick(&m_window, Qt::Key_Tab);
            focused = m_window.activeFocusItem();
            EXPECT_TRUE(focused == frame || frame->isAncestorOf(focused)) << "Tab " << tab << " stays inside";
        }

        QTest::mouseClick(&m_window, Qt::LeftButton, {}, content->mapToScene(c.at).toPoint());
        // Runs calls that the click may have queued, so that a delayed close would show up before
        // the route is checked.
        ASSERT_TRUE(test::runQueuedCalls());
        EXPECT_FALSE(route->isFinished()) << "a click on the content keeps it";

        QTest::keyClick(&m_window, Qt::Key_Escape);
        WAIT_FOR(route->isFinished());
        // count() drops as soon as the route is finished, while rowCount() still includes the
        // route that is leaving. The loop then waits for the row to go, so the next case starts
        // with an empty layer.
        EXPECT_EQ(m_stack->count(), 0);
        EXPECT_EQ(m_window.activeFocusItem(), pageField) << "the focus comes back";
        // Still drawn while it leaves, then gone.
        EXPECT_EQ(m_stack->rowCount(), 1);
        // The exit may not have moved yet at this point, so a progress of exactly 1.0 is accepted
        // as well.
        EXPECT_LT(frame->property("progress").toDouble(), 1.0 + 1e-9);
        WAIT_FOR(m_stack->rowCount() == 0);
    }
    ASSERT_TRUE(dialogResult && dialogResult->has_value());
    EXPECT_EQ(**dialogResult, std::nullopt) << "Escape dismisses, it does not answer";
}

TEST_F(OverlayView, InputDialogTakesTypingAndKeepsItThroughABlankClick)
{
    auto* dialog = new InputDialogModel;
    dialog->setTitle(u"Name"_s);
    dialog->setLabelText(u"Name"_s);
    dialog->setValue(QString());
    auto result = capture(showAppDialog(dialog, true, m_stack));
    ASSERT_TRUE(test::waitUntilEntered(m_stack->top()));
    // Nothing clicks the field first: the keys go to the window, so this also shows that the
    // dialog gives its field the focus on opening.
    for (const char key : { 'h', 'o', 'm', 'e' })
        QTest::keyClick(&m_window, key);
    EXPECT_EQ(dialog->text(), u"home"_s);
    QQuickItem* content = m_stack->top()->content();
    // The point is 12 in from the right edge and 12 down from the top of the content, a stretch
    // with no control on it. Such a click must neither close the dialog nor discard what was
    // typed.
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, content->mapToScene(QPointF(content->width() - 12, 12)).toPoint());
    ASSERT_TRUE(test::runQueuedCalls());
    ASSERT_FALSE(result->has_value()) << "a blank click loses nothing";
    EXPECT_EQ(dialog->text(), u"home"_s);
    QTest::keyClick(&m_window, Qt::Key_Return);
    WAIT_FOR(result->has_value());
    EXPECT_EQ(**result, QVariant(u"home"_s));
}

TEST_F(OverlayView, DialogControlsTakeTheDarkThemeColours)
{
    // This is the instance that the QML of this engine reads, so a change made here reaches the
    // dialog.
    Theme* theme = m_engine.singletonInstance<Theme*>(qmlTypeId("Vantorel.Components", 1, 0, "Theme"));
    ASSERT_TRUE(theme);
    ThemeProps props = theme->themeProps();
    props.themeMode = ThemeMode::dark;
    theme->setThemeProps(props);
    auto* dialog = new InputDialogModel;
    dialog->setTitle(u"Keep-alive"_s);
    dialog->setLabelText(u"Interval"_s);
    dialog->setValue(u"30"_s);
    // The reset value differs from the value, so the Reset button is visible and appears in the
    // picture too.
    dialog->setResetValue(u"60"_s);
    auto result = capture(showAppDialog(dialog, true, m_stack));
    ASSERT_TRUE(test::waitUntilEntered(m_stack->top()));
    QQuickItem* field = qobject_cast<QQuickItem*>(inTop(u"field"_s));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("color").value<QColor>(), theme->onSurface());
    // The style's buttons read the palette the overlays hand down.
    QObject* submit = inTop(u"submit"_s);
    ASSERT_TRUE(submit);
    // The palette's class is private to Qt Quick, so its colours are read by name through a plain
    // QObject.
    QObject* palette = submit->property("palette").value<QObject*>();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->property("buttonText").value<QColor>(), theme->primary());
    EXPECT_EQ(palette->property("windowText").value<QColor>(), theme->onSurface());
    const QString dir = QStringLiteral(VANTOREL_BINARY_DIR) + u"/screenshots"_s;
    // Saving an image does not create folders, so the path must exist first. mkpath() also
    // succeeds when it is already there, and a picture from an earlier run is overwritten.
    QDir().mkpath(dir);
    EXPECT_TRUE(m_window.grabWindow().save(dir + u"/input-dialog-dark.png"_s));
    m_stack->top()->dismiss();
    WAIT_FOR(result->has_value());
}

// Open dialogs, menus and toasts follow a change of the text-scale setting:
// texts by the type scale, icons at half strength.
TEST_F(OverlayView, OpenOverlaysFollowTheTextScaleSetting)
{
    Theme* theme = m_engine.singletonInstance<Theme*>(qmlTypeId("Vantorel.Components", 1, 0, "Theme"));
    ASSERT_TRUE(theme);
    ThemeProps props = theme->themeProps();
    // The scale starts at 1.0 so that the first round of checks measures the base sizes listed
    // below.
    props.textScale = TextScale { true, 1.0 };
    StateProvider<ThemeProps> settings(u"themeSettingProvider"_s, props);
    // From here on the theme takes its properties from the provider. The later update() is then
    // enough to rescale what is already open, without a call to setThemeProps().
    theme->follow(settings);

    auto* options = new OptionsDialogModel;
    options->setTitle(u"Mode"_s);
    options->setOptions({ u"rule"_s, u"global"_s });
    options->setValue(u"rule"_s);
    // Four overlays are stacked in this order: options dialog, message dialog, popup menu, panel
    // toast. They all stay open while the scale changes, and the end of the test closes them in
    // reverse because it reaches each one through top().
    auto chosen = capture(showAppDialog(options, true, m_stack));
    auto confirmed = capture(showMessageDialog(u"Sure?"_s, std::nullopt, true, m_stack));
    QQuickItem* trigger = create("import QtQuick\nItem { x: 300; y: 40; width: 24; height: 24 }");
    trigger->setParentItem(m_root);
    QQmlComponent* menu = component(R"(
import QtQuick
import Vantorel.Components
PopupMenuItems {
    items: [ PopupMenuItem { label: "Delete"; icon: "\ue872"; onPressed: {} } ]
})");
    PopupBoxState box;
    box.setStack(m_stack);
    box.openPopup(trigger, menu);
    bool toastClosed = false;
    flagWhenDone(showPanelToast(u"Saved"_s, PanelToastStyle::Type::Success, m_stack, 60000), &toastClosed);
    QQuickItem* account = create("import QtQuick\nimport Vantorel.Components\nAuthTextField { hintText: \"Email\" }");
    account->setParentItem(m_root);

    struct Shown {
        const char* name;
        double size; // at text scale 1
        bool icon;
    };
    const Shown shown[] = {
        { "confirm", 14, false }, // a dialog's button
        { "option0", 16, false }, // an option row
        { "menuLabel", 15, false },
        { "menuIcon", 19, true },
        { "toastMessage", 14, false },
        { "toastIcon", 22, true },
        { "authField", 16, false },
    };
    // Searches the whole window, since the named items are spread over several overlays and the
    // page. A missing item gives -1, so the size check fails instead of reading a null pointer.
    auto pixelSizeOf = [&](const char* name) {
        QQuickItem* item = test::findItem(m_window.contentItem(), QString::fromLatin1(name));
        EXPECT_TRUE(item) << name;
        return item ? item->property("font").value<QFont>().pixelSize() : -1;
    };
    for (const Shown& s : shown)
        EXPECT_NEAR(pixelSizeOf(s.name), s.size, 0.5) << s.name;

    // Texts take the full factor and icons half of the increase: 1 + 0.4 / 2 = 1.2. So the confirm
    // button's text goes from 14 to 19.6 and the menu icon from 19 to 22.8. Pixel sizes are whole
    // numbers, hence the tolerance of 1.0 in the second round.
    settings.update([](ThemeProps p) {
        p.textScale.scale = 1.4;
        return p;
    });
    for (const Shown& s : shown)
        EXPECT_NEAR(pixelSizeOf(s.name), s.size * (s.icon ? 1.2 : 1.4), 1.0) << s.name;

    m_stack->top()->close();
    WAIT_FOR(toastClosed);
    m_stack->top()->dismiss();
    WAIT_FOR(!box.isOpen());
    m_stack->top()->dismiss();
    WAIT_FOR(confirmed->has_value());
    m_stack->top()->dismiss();
    WAIT_FOR(chosen->has_value());
    // These two were given only a visual parent, which does not own them, so the test deletes
    // them.
    delete account;
    delete trigger;
}

TEST_F(OverlayView, PopupMenuOpensAtItsTriggerAndClosesBeforeTheAction)
{
    QQuickItem* trigger = create("import QtQuick\nItem { x: 690; y: 40; width: 24; height: 24 }");
    trigger->setParentItem(m_root);
    // An item counts as enabled when it has a handler for pressed, which is why the first one
    // carries an empty onPressed. The second has none and stands for a disabled entry.
    QQmlComponent* menu = component(R"(
import QtQuick
import Vantorel.Components
PopupMenuItems {
    items: [
        PopupMenuItem { objectName: "delete"; label: "Delete"; isDanger: true; onPressed: {} },
        PopupMenuItem { label: "Disabled" }
    ]
})");
    PopupBoxState box;
    box.setStack(m_stack);
    box.openPopup(trigger, menu);
    ASSERT_TRUE(box.isOpen());
    const QString firstId = box.routeId();
    OverlayRoute* route = m_stack->top();
    EXPECT_EQ(route->kind(), OverlayRoute::Kind::Popup);
    EXPECT_EQ(route->anchor(), QPointF(690, 40));
    // The final width is needed before the position means anything. From x = 690 a menu of 200
    // would end at 890, outside the 720 wide window, so it is moved left until it ends at 704; at
    // a width of 200 that puts it at x = 504.
    WAIT_FOR(route->content()->width() >= 200);
    // Near the right edge the popup still ends 16 points inside it.
    WAIT_FOR((route->content()->parentItem()->x() + route->content()->width()) == (720.0 - 16.0));
    auto* level = route->content()->findChild<PopupMenuLevel*>();
    ASSERT_TRUE(level);
    level->tap(1); // disabled
    EXPECT_TRUE(box.isOpen());
    auto* item = route->content()->findChild<PopupMenuItem*>(u"delete"_s);
    ASSERT_TRUE(item);
    bool routeClosedWhenPressed = false;
    // The handler notes the route's state at the moment of the signal. Checking after the wait
    // would not show the order, because the route is finished by then either way.
    QObject::connect(item, &PopupMenuItem::pressed, [&] { routeClosedWhenPressed = route->isFinished(); });
    level->tap(0);
    WAIT_FOR(!box.isOpen());
    EXPECT_TRUE(routeClosedWhenPressed);

    box.openPopup(trigger, menu);
    // The id belongs to one opening and not to the box, so reopening the same menu must give a new
    // one.
    EXPECT_NE(box.routeId(), firstId);
    m_stack->top()->dismiss();
    WAIT_FOR(!box.isOpen());
}

TEST_F(OverlayView, PanelToastsCloseOnlyThemselves)
{
    bool firstClosed = false, secondClosed = false;
    // The first toast expires after 50 ms while the second lies above it. It must therefore close
    // its own route; closing whatever is on top would take the second toast away.
    flagWhenDone(showPanelToast(u"saved"_s, PanelToastStyle::Type::Success, m_stack, 50), &firstClosed);
    flagWhenDone(showPanelToast(u"failed"_s, PanelToastStyle::Type::Error, m_stack, 60000), &secondClosed);
    ASSERT_EQ(m_stack->count(), 2);
    EXPECT_EQ(m_stack->top()->barrierLabel(), u"PanelToast"_s);
    EXPECT_EQ(m_stack->top()->enterDuration(), 320);
    WAIT_FOR(firstClosed);
    EXPECT_FALSE(secondClosed);
    ASSERT_EQ(m_stack->count(), 1);
    EXPECT_EQ(inTop(u"toastMessage"_s)->property("text").toString(), u"failed"_s);
    m_stack->top()->close();
    WAIT_FOR(secondClosed);

    // A page that is gone gets no toast.
    auto* page = new QQuickItem;
    // The QPointer turns null when the page is deleted, so the call below receives null, as it
    // would from a caller whose page went away while it was waiting. Nothing may be pushed then.
    QPointer<QQuickItem> guard(page);
    delete page;
    showPageToast(guard.data(), u"late"_s, true, m_stack);
    EXPECT_EQ(m_stack->count(), 0);
}

TEST_F(OverlayView, ToastHostShowsTheQueueAboveThePage)
{
    auto* host = m_root->findChild<QQuickItem*>(u"host"_s);
    auto* queue = host->property("queue").value<MessageQueue*>();
    ASSERT_TRUE(queue);
    // The layer lies inside the MessageManager, and the lookup from it must end at that manager's
    // queue.
    EXPECT_EQ(MessageQueue::nearest(m_root->findChild<QQuickItem*>(u"layer"_s)), queue);
    // The toast is made while there is a message.
    EXPECT_EQ(test::findItem(host, u"toastText"_s), nullptr);
    auto* area = host->findChild<QQuickItem*>(u"toastArea"_s);
    // The second round shows that the toast can be made again after it was removed. Each round
    // waits for the area to grow, dismisses the message by its id and waits for the height to
    // return to 0 before checking that the text item is gone.
    for (const QString& message : { u"Copied"_s, u"Saved"_s }) {
        queue->enqueue(message);
        QQuickItem* text = test::findItem(host, u"toastText"_s);
        ASSERT_TRUE(text);
        EXPECT_TRUE(text->isVisible());
        EXPECT_EQ(text->property("text").toString(), message);
        EXPECT_EQ(area->y(), 84 + 8);
        WAIT_FOR(area->height() >= 54);
        queue->dismissMessage(queue->currentId());
        WAIT_FOR((area->height()) == (0.0));
        EXPECT_EQ(test::findItem(host, u"toastText"_s), nullptr);
    }
}

TEST_F(OverlayView, ScaffoldSearchBlocksTheWindowCloseUntilItCloses)
{
    StateProvider<bool> flag(u"backBlockProvider"_s, false);
    BackBlockCounter counter(flag);
    // The services go in before the scaffold is made, so that its search can reach the counter.
    // The counter and its flag are locals of this test while the engine outlives them, so the last
    // line of the test puts empty services back.
    installOverlayServices(m_engine, OverlayServices { nullptr, &counter });
    QQuickItem* scaffold = create(R"(
import QtQuick
import Vantorel.Components
CommonScaffold {
    width: 720; height: 600
    title: "Proxies"
    searchable: true
    property string lastQuery: "none"
    onSearch: query => lastQuery = query
    Item { objectName: "body" }
})");
    scaffold->setParentItem(m_root);
    auto* state = scaffold->property("state").value<ScaffoldState*>();
    ASSERT_TRUE(state);
    auto* button = scaffold->findChild<QQuickItem*>(u"searchButton"_s);
    EXPECT_TRUE(button->isVisible());
    // The search bar and the loading bar are made when first needed.
    EXPECT_EQ(scaffold->findChild<QQuickItem*>(u"searchField"_s), nullptr);
    EXPECT_EQ(scaffold->findChild<QQuickItem*>(u"loadingBar"_s), nullptr);
    click(button);
    EXPECT_TRUE(state->isAppBarSearchActive());
    auto* field = scaffold->findChild<QQuickItem*>(u"searchField"_s);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    EXPECT_FALSE(button->isVisible());
    // The open search is counted as a block, and the counter turns that into the flag. Closing the
    // search must lower it again, which is checked at the end.
    WAIT_FOR(flag.value());
    // The new field has the keyboard.
    QTest::keyClick(&m_window, Qt::Key_H);
    QTest::keyClick(&m_window, Qt::Key_K);
    WAIT_FOR(scaffold->property("lastQuery").toString() == u"hk"_s);
    scaffold->setProperty("isLoading", true);
    auto* loadingBar = scaffold->findChild<QQuickItem*>(u"loadingBar"_s);
    ASSERT_TRUE(loadingBar);
    EXPECT_TRUE(loadingBar->isVisible());
    scaffold->setProperty("isLoading", false);
    // The body's views reach the scaffold.
    EXPECT_EQ(ScaffoldState::nearest(scaffold->findChild<QQuickItem*>(u"body"_s)), state);
    click(scaffold->findChild<QQuickItem*>(u"searchBack"_s));
    EXPECT_FALSE(state->isAppBarSearchActive());
    // The query started as "none", then became "hk". An empty string here shows that closing the
    // search reported a cleared query to the scaffold's user.
    EXPECT_EQ(scaffold->property("lastQuery").toString(), QString());
    EXPECT_TRUE(button->isVisible());
    WAIT_FOR(!flag.value());
    delete scaffold;
    installOverlayServices(m_engine, {});
}

TEST_F(OverlayView, AuthTextFieldRevealsOnlyPasswords)
{
    QQuickItem* password = create(
        "import QtQuick\nimport Vantorel.Components\nAuthTextField { isPassword: true; hintText: \"Password\" }");
    QQuickItem* email = create("import QtQuick\nimport Vantorel.Components\nAuthTextField { hintText: \"Email\" }");
    EXPECT_TRUE(password->property("obscured").toBool());
    // Both fields contain the eye button, but it is visible only for a password. Each click on it
    // switches the text between hidden and shown.
    auto* eye = password->findChild<QQuickItem*>(u"eyeButton"_s);
    EXPECT_TRUE(eye->property("visible").toBool());
    click(eye);
    EXPECT_FALSE(password->property("obscured").toBool());
    click(eye);
    EXPECT_TRUE(password->property("obscured").toBool());
    EXPECT_FALSE(email->property("obscured").toBool());
    EXPECT_FALSE(email->findChild<QQuickItem*>(u"eyeButton"_s)->property("visible").toBool());
    delete password;
    delete email;
}

TEST_F(OverlayView, ListItemDelegatesOpenTheirDialogOrPageAndPassOnTheAnswer)
{
    // The handlers write the answers back into properties of the column, which the delegates read
    // as their values on the next opening. An undefined answer becomes "none", so a dismissal that
    // was reported can be told from one that was not.
    QQuickItem* rows = create(R"(
import QtQuick
import Vantorel.Components
Column {
    id: rows
    width: 300
    property string interval: "30"
    property string mode: "rule"
    property string pageResult: ""
    ListItem {
        objectName: "inputRow"
        width: 300
        title: "Keep-alive"
        delegate: ListItemInputDelegate {
            title: "Interval"
            value: rows.interval
            resetValue: "30"
            suffixText: "Seconds"
            onChanged: result => rows.interval = result === undefined ? "none" : result
        }
    }
    ListItem {
        objectName: "optionsRow"
        width: 300
        title: "Mode"
        delegate: ListItemOptionsDelegate {
            title: "Mode"
            options: ["rule", "global", "direct"]
            value: rows.mode
            textBuilder: option => option.toUpperCase()
            onChanged: result => rows.mode = result === undefined ? "none" : result
        }
    }
    ListItem {
        objectName: "openRow"
        width: 300
        title: "Details"
        delegate: ListItemOpenDelegate {
            page: Component {
                PageScaffold {
                    objectName: "openedPage"
                    property OverlayRoute route
                    title: "Details"
                }
            }
            onResult: value => rows.pageResult = value === undefined ? "none" : value
        }
    }
})");
    ASSERT_TRUE(rows);
    rows->setParentItem(m_root);
    // Each delegate is handed the fixture's stack, so its dialog or page opens where the test
    // looks for it.
    for (QQuickItem* row : rows->childItems())
        if (auto* delegate = row->property("delegate").value<QObject*>())
            delegate->setProperty("stack", QVariant::fromValue(m_stack));
    // Sends a real click to the middle of the row, so the row's own mouse handling is covered. As
    // in click(), a failed assertion leaves only the lambda.
    const auto tap = [&](const char* name) {
        auto* row = rows->findChild<QQuickItem*>(QString::fromUtf8(name));
        ASSERT_TRUE(row);
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    };

    // Input: the dialog opens with the row's value and no Reset (it is the
    // reset value); the submitted text is written back.
    tap("inputRow");
    WAIT_FOR(m_stack->count() == 1);
    auto* field = inTop(u"field"_s);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("text").toString(), u"30"_s);
    EXPECT_FALSE(inTop(u"reset"_s)->property("visible").toBool());
    EXPECT_EQ(m_stack->top()->kind(), OverlayRoute::Kind::Dialog);
    WAIT_FOR(field->property("activeFocus").toBool());
    // Selects the present text first, so that typing replaces the 30 and does not add to it.
    QTest::keyClick(&m_window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m_window, '4');
    QTest::keyClick(&m_window, '5');
    click(inTop(u"submit"_s));
    WAIT_FOR(rows->property("interval").toString() == u"45"_s);
    WAIT_FOR(m_stack->count() == 0);
    // Dismissed by the barrier: the delegate hears none.
    tap("inputRow");
    WAIT_FOR(m_stack->count() == 1);
    // The row now holds 45 from the first round, which differs from the reset value 30, so Reset
    // is offered this time.
    EXPECT_TRUE(inTop(u"reset"_s)->property("visible").toBool());
    m_stack->top()->dismiss();
    WAIT_FOR(rows->property("interval").toString() == u"none"_s);
    WAIT_FOR(m_stack->count() == 0);

    // Options: one row per option with the builder's label, the current one
    // marked; the chosen option is written back.
    tap("optionsRow");
    WAIT_FOR(m_stack->count() == 1);
    QQuickItem* list = qobject_cast<QQuickItem*>(inTop(u"options"_s));
    ASSERT_TRUE(list);
    QQuickItem* global = nullptr;
    QStringList labels;
    WAIT_FOR(list->property("count").toInt() == 3);
    QCoreApplication::processEvents();
    // The rows are looked up through the item tree and recognised by class name, because the radio
    // delegate's class is private to Qt. Their order in the tree need not be that of the options,
    // so the labels are sorted before they are compared.
    for (QQuickItem* item : test::itemsBelow(list)) {
        if (!item->inherits("QQuickRadioDelegate"))
            continue;
        labels << item->property("text").toString();
        if (item->property("text").toString() == u"RULE"_s) {
            EXPECT_TRUE(item->property("checked").toBool());
        }
        if (item->property("text").toString() == u"GLOBAL"_s)
            global = item;
    }
    labels.sort();
    EXPECT_EQ(labels, (QStringList { u"DIRECT"_s, u"GLOBAL"_s, u"RULE"_s }));
    ASSERT_TRUE(global);
    // Tapped where it stands once the dialog has finished coming in.
    ASSERT_TRUE(test::waitUntilEntered(m_stack->top()));
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, global->mapToScene(QPointF(global->width() / 2, global->height() / 2)).toPoint());
    // The builder changes only the label: the row tapped reads GLOBAL, but the value written back
    // is the option itself, "global".
    WAIT_FOR(rows->property("mode").toString() == u"global"_s);
    WAIT_FOR(m_stack->count() == 0);

    // Open: the page is pushed as a page, also on the wide layout; what it
    // closes with reaches the delegate.
    tap("openRow");
    WAIT_FOR(m_stack->count() == 1);
    EXPECT_EQ(m_stack->top()->kind(), OverlayRoute::Kind::Page);
    // inTop() does not look at the content itself, so the name is checked there as well.
    EXPECT_TRUE(m_stack->top()->content()->objectName() == u"openedPage"_s || inTop(u"openedPage"_s));
    m_stack->top()->close(u"saved"_s);
    WAIT_FOR(rows->property("pageResult").toString() == u"saved"_s);
}

TEST_F(OverlayView, ARowGoneWhileItsDialogIsOpenIsNotCalled)
{
    QQuickItem* row = create(R"(
import QtQuick
import Vantorel.Components
ListItem {
    title: "Gone"
    delegate: ListItemInputDelegate { title: "Gone" }
})");
    ASSERT_TRUE(row);
    auto* delegate = row->property("delegate").value<QObject*>();
    delegate->setProperty("stack", QVariant::fromValue(m_stack));
    QMetaObject::invokeMethod(row, "clicked");
    WAIT_FOR(m_stack->count() == 1);
    // The delegate goes with its row while its dialog still waits for an answer. There is no value
    // to compare afterwards: the test passes if closing the dialog with an answer gets by without
    // touching the deleted delegate.
    delete row;
    m_stack->top()->close(u"late"_s);
    WAIT_FOR(m_stack->count() == 0);
}

TEST_F(OverlayView, FloatingButtonFoldsItsLabelWhileTheScaffoldBodyScrollsDown)
{
    QQuickItem* scaffold = create(R"(
import QtQuick
import Vantorel.Components
CommonScaffold {
    id: page
    width: 400; height: 400
    title: "Logs"
    scrollTarget: list
    floatingActionButton: Component { CommonFloatingActionButton { objectName: "fab"; iconText: "\ue145"; label: "Add" } }
    Flickable { id: list; objectName: "list"; width: 400; height: 300; contentHeight: 2000 }
})");
    ASSERT_TRUE(scaffold);
    scaffold->setParentItem(m_root);
    auto* list = scaffold->findChild<QQuickItem*>(u"list"_s);
    QQuickItem* fab = nullptr;
    // The expression assigns the pointer on each poll, so fab is set once the wait succeeds.
    WAIT_FOR((fab = scaffold->findChild<QQuickItem*>(u"fab"_s)) != nullptr);
    auto* labelBox = fab->findChild<QQuickItem*>(u"fabLabelBox"_s);
    ASSERT_TRUE(labelBox);
    EXPECT_TRUE(fab->property("labelVisible").toBool());
    // The full width is kept so that the label can be checked to unfold to the same size after the
    // scroll turns back.
    const double shown = labelBox->width();
    EXPECT_GT(shown, 8);

    // A scroll gesture moves the list in steps; the first one sets out from
    // where the list stands.
    list->setProperty("contentY", 50);
    list->setProperty("contentY", 200);
    // The property changes at once with the direction, while the width and opacity are animated
    // and have to be waited for. The opacity settles at 0.4 and not at 0; it is the width of 0
    // that takes the label away.
    EXPECT_FALSE(fab->property("labelVisible").toBool());
    WAIT_FOR(labelBox->width() == 0.0);
    WAIT_FOR(labelBox->opacity() == 0.4);
    // The button stays: only its label folds away.
    EXPECT_TRUE(fab->isVisible());
    EXPECT_DOUBLE_EQ(fab->opacity(), 1.0);
    // Going from 200 back to 100 is a scroll up, which unfolds the label although the list is
    // still far from its start.
    list->setProperty("contentY", 100);
    EXPECT_TRUE(fab->property("labelVisible").toBool());
    WAIT_FOR(labelBox->width() == shown);
    delete scaffold;

    // Without a scaffold the label always shows.
    QQuickItem* alone = create("import QtQuick\nimport Vantorel.Components\nCommonFloatingActionButton { label: \"Add\" }");
    ASSERT_TRUE(alone);
    EXPECT_TRUE(alone->property("labelVisible").toBool());
    delete alone;
}

TEST_F(OverlayView, CanPopAsksTheNearestNavigator)
{
    QQuickItem* alone = create("import QtQuick\nItem {}");
    EXPECT_FALSE(canPop(alone));
    EXPECT_FALSE(canPop(nullptr));

    QQuickItem* stack = create(R"(
import QtQuick
import QtQuick.Controls
StackView {
    id: view
    width: 200; height: 200
    initialItem: Item { objectName: "first" }
    Component { id: second; Item {} }
    function pushSecond() { view.push(second) }
})");
    ASSERT_TRUE(stack);
    auto* first = stack->findChild<QQuickItem*>(u"first"_s);
    ASSERT_TRUE(first);
    // A StackView that holds only its first page has nothing to go back to. After the push its
    // depth is 2 and the current item can pop.
    EXPECT_FALSE(canPop(first));
    QMetaObject::invokeMethod(stack, "pushSecond");
    WAIT_FOR(stack->property("depth").toInt() == 2);
    EXPECT_TRUE(canPop(stack->property("currentItem").value<QQuickItem*>()));
    delete stack;
    delete alone;

    QQmlComponent* sheet = component("import QtQuick\nItem { objectName: \"sheetContent\"; property var route }");
    auto shown = capture(openResponsiveSheet(sheet, { std::nullopt, false, true }, m_stack, false));
    WAIT_FOR(m_stack->count() == 1);
    // For an overlay a single open route is enough, unlike the first page of a StackView, because
    // closing it uncovers the page behind.
    EXPECT_TRUE(canPop(m_stack->top()->content()));
    m_stack->top()->dismiss();
    WAIT_FOR(shown->has_value());
}
