// The root view and the home shell offscreen: the first page follows the
// token, every navigation item is reachable, back goes to the nested
// navigator or closes the window, and a screenshot for review.
#include "ItemTree.h"
#include "PageHarness.h"
#include "../app/OnScreen.h"
#include "ShellTestSupport.h"

#include "shell/AppGradient.h"
#include "shell/HomeShellModel.h"
#include "shell/PageHelpers.h"
#include "shell/PageRoutes.h"
#include "shell/ShellContext.h"

#include "store/view/NavigationCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

using test::findItem;

// The object name identifies the page in front; with no navigator or no page the result is empty
// and matches no expected name.
QString topName(const test::ShellHarness& shell)
{
    QQuickItem* top = shell.navigatorTop();
    return top ? top->objectName() : QString();
}

// Null when the home shell is not built, so tests assert on the result before they use it.
HomeShellModel* shellModel(const test::ShellHarness& shell)
{
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    return home ? qvariant_cast<HomeShellModel*>(home->property("model")) : nullptr;
}

// Labels come in row order, so comparing this list checks the order as well as the content, and a
// label's place in it is its index on the bar.
QStringList visibleLabels(HomeShellModel* model)
{
    QStringList out;
    for (int i = 0; i < model->rowCount(); ++i)
        out << model->data(model->index(i), HomeShellModel::LabelRole).toString();
    return out;
}

TEST(RootView, FirstPageFollowsTheToken)
{
    // The sign-in flow is the panel pages'; here a view of its own stands for it.
    QTemporaryDir dir;
    QFile view(dir.filePath(u"SignIn.qml"_s));
    ASSERT_TRUE(view.open(QIODevice::WriteOnly));
    view.write("import QtQuick\nItem { objectName: \"AuthNavigator\" }\n");
    // Closing flushes the text to disk before the engine loads the file by its URL.
    view.close();
    // The route has to be set before the harness is built, because its constructor already creates
    // the first page. The setting is not tied to one shell, which is why the end of the test
    // resets it.
    setShellRouteSource(ShellRoute::authNavigator, QUrl::fromLocalFile(view.fileName()));
    test::ShellHarness shell;
    ASSERT_TRUE(shell.root);
    EXPECT_EQ(topName(shell), u"AuthNavigator"_s);

    // An empty token is no token.
    shell.container->authTokenProvider.set(QString());
    EXPECT_EQ(topName(shell), u"AuthNavigator"_s);

    shell.container->authTokenProvider.set(u"token"_s);
    // The navigator may need the event loop to swap pages, so the changes of page are waited for,
    // while the first page is checked right after construction.
    EXPECT_TRUE(QTest::qWaitFor([&] { return topName(shell) == u"HomeShell"_s; }));

    shell.container->authTokenProvider.set(std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return topName(shell) == u"AuthNavigator"_s; }));
    // The shell went with the sign-out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shell.find<QQuickItem>(u"HomeShell"_s); }));
    // Without this, later tests would be sent to a file in a folder that is deleted when this test
    // returns.
    setShellRouteSource(ShellRoute::authNavigator, QUrl());
}

TEST(RootView, StartsOnTheHomeShellWithAToken)
{
    test::ShellHarness shell(u"token"_s);
    EXPECT_EQ(topName(shell), u"HomeShell"_s);
}

TEST(HomeShell, DesktopBarReachesEveryVisibleItem)
{
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    EXPECT_EQ(visibleLabels(model), (QStringList { u"panel"_s, u"account"_s, u"more"_s }));
    // The start-up label is not on the bar: the first button is highlighted.
    EXPECT_EQ(shell.container->currentPageLabelProvider.value(), PageLabel::dashboard);
    EXPECT_EQ(model->currentIndex(), 0);
    // The two indices answer different questions: currentIndex falls back to 0 so that a button
    // can be lit, while currentPageIndex stays -1 because the dashboard has no page on the bar.
    EXPECT_EQ(model->currentPageIndex(), -1);

    // The setting is a value: take a copy, change one field and set the whole, so the other fields
    // keep what they had.
    AppSettingProps settings = shell.container->appSettingProvider.value();
    settings.isAnimateToPage = false;
    shell.container->appSettingProvider.set(settings);

    // Mouse events go through the window, which has to be exposed before the first click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window));
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    const QStringList labels = visibleLabels(model);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = findItem(shell.root, u"navButton:"_s + labels[i]);
        ASSERT_TRUE(button) << labels[i].toStdString();
        // The click lands at the button's centre in scene coordinates and goes through normal hit
        // testing, so a button covered by another item would not get it.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(&shell.window, Qt::LeftButton, {}, centre.toPoint());
        EXPECT_EQ(enumValueName(shell.container->currentPageLabelProvider.value()), labels[i]);
        EXPECT_EQ(model->currentIndex(), i);
        // The position is a fraction while the strip slides and equals the page's index at rest,
        // hence the comparison with a tolerance.
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(home->property("position").toDouble() - i) < 0.001; }))
            << labels[i].toStdString();
        auto* page = findItem(shell.root, u"page:"_s + labels[i]);
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->property("active").toBool());
    }
}

TEST(HomeShell, OpenLogsAddsAndRemovesTheLogsButton)
{
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    AppSettingProps settings = shell.container->appSettingProvider.value();
    settings.openLogs = true;
    settings.isAnimateToPage = false;
    shell.container->appSettingProvider.set(settings);
    EXPECT_EQ(visibleLabels(model), (QStringList { u"panel"_s, u"account"_s, u"more"_s, u"logs"_s }));

    // With the setting on, logs is the fourth button, so its page rests at position 3.
    model->switchToLabel(u"logs"_s);
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(home->property("position").toDouble() - 3) < 0.001; }));

    settings.openLogs = false;
    shell.container->appSettingProvider.set(settings);
    EXPECT_EQ(visibleLabels(model), (QStringList { u"panel"_s, u"account"_s, u"more"_s }));
    // The label's button has gone, so the model answers as it does for the start-up label: the
    // first button, and no page.
    EXPECT_EQ(model->currentIndex(), 0);
    EXPECT_EQ(model->currentPageIndex(), -1);
}

TEST(HomeShell, AnimatedSwitchesEndOnTheLastLabel)
{
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    // Both calls run before the event loop turns, so the second switch starts while the first is
    // still pending.
    model->switchToPage(2);
    model->switchToPage(1);
    // A slide from 0 to 2 also passes 1, so reaching 1 is not enough; the check after everything
    // has come to rest tells the two apart.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(home->property("position").toDouble() - 1) < 0.001; }));
    // Once nothing in the window moves any more, the first switch has not moved it back.
    ASSERT_TRUE(test::waitUntilAtRest(home));
    EXPECT_NEAR(home->property("position").toDouble(), 1.0, 0.001);
}

TEST(HomeShell, MobileWidthShowsTheThreePanelItems)
{
    // At a width of 500 the model reports mobile, where the default 720 gives the desktop bar. The
    // logs setting is on and still adds nothing: the mobile list leaves it out.
    test::ShellHarness shell(u"token"_s, 500, 700);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    AppSettingProps settings = shell.container->appSettingProvider.value();
    settings.openLogs = true;
    shell.container->appSettingProvider.set(settings);
    EXPECT_TRUE(model->mobile());
    EXPECT_EQ(visibleLabels(model), (QStringList { u"panel"_s, u"account"_s, u"more"_s }));
}

TEST(HomeShell, BackGoesBackInThePageOrClosesTheWindow)
{
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    // The start-up label has no page on the bar, so one is chosen before the current page is read.
    model->switchToPage(0);
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    auto* page = qvariant_cast<QQuickItem*>(home->property("currentPage"));
    ASSERT_TRUE(page);

    // The call runs directly on this thread, so its effect can be checked on the next line without
    // a wait.
    QMetaObject::invokeMethod(home, "back");
    EXPECT_EQ(shell.windowCloses, 1);

    // A page with its own navigator two deep goes back one step instead.
    QQmlComponent nested(&shell.engine);
    nested.setData("import QtQuick\nimport QtQuick.Controls\n"
                   "StackView { id: s\ninitialItem: Item {}\nfunction pushOne() { s.push(extra) }\n"
                   "Component { id: extra; Item {} } }",
        QUrl(u"qrc:/t.qml"_s));
    auto* stack = qobject_cast<QQuickItem*>(nested.create());
    ASSERT_TRUE(stack) << nested.errorString().toStdString();
    // This visual parent is the only link between the shell and the stack: back finds the
    // navigator by way of the current page's items.
    stack->setParentItem(page);
    QMetaObject::invokeMethod(stack, "pushOne");
    // The initial item and the pushed one make two; back needs something to pop, or it closes the
    // window as above.
    ASSERT_EQ(stack->property("depth").toInt(), 2);
    QMetaObject::invokeMethod(home, "back");
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    // Still the one close from the first back: the step inside the page used up the second.
    EXPECT_EQ(shell.windowCloses, 1);
    // A visual parent does not own its children, and an object made by create() belongs to the
    // caller, so it is deleted here while the engine still lives.
    delete stack;
}

// A page view standing in for a page of another folder.
constexpr PageLabel kFakeLabels[] = { PageLabel::panel, PageLabel::account, PageLabel::more, PageLabel::dashboard,
    PageLabel::profiles, PageLabel::logs };

// Replaces the page of each label in kFakeLabels with a one-item QML file whose object name is
// "fake:" and the label, so a test can tell which page was loaded. Declare it before the harness:
// the sources must be set before the shell loads a page, and the shell must be gone before the
// files are.
class FakePages {
public:
    FakePages()
    {
        for (const PageLabel label : kFakeLabels) {
            const QString name = enumValueName(label);
            const QString file = m_dir.filePath(name + u".qml"_s);
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write("import QtQuick\nItem { objectName: \"fake:" + name.toUtf8() + "\" }\n");
            out.close();
            // The sources are static and hold for every model in the process, not just for the
            // next shell.
            HomeShellModel::setPageSource(label, QUrl::fromLocalFile(file));
        }
    }
    ~FakePages()
    {
        // Runs before m_dir is destroyed, so no source is left naming a file in the deleted
        // folder.
        for (const PageLabel label : kFakeLabels)
            HomeShellModel::setPageSource(label, {});
    }

private:
    QTemporaryDir m_dir;
};

// Follows the shell's current page to the item loaded in it. The name comes back only if both are
// visible, and is empty in the other cases, so waiting for a name also waits for the page to be
// loaded and shown.
QString shownPageName(const test::ShellHarness& shell)
{
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    auto* page = home ? qvariant_cast<QQuickItem*>(home->property("currentPage")) : nullptr;
    auto* item = page ? qvariant_cast<QQuickItem*>(page->property("item")) : nullptr;
    return item && item->isVisible() && page->isVisible() ? item->objectName() : QString();
}

// Null when the bar has no button for the label; callers that dereference the result rely on the
// label being on the bar.
QQuickItem* buttonOf(const test::ShellHarness& shell, const QString& label)
{
    return findItem(shell.root, u"navButton:"_s + label);
}

// The start-up label (the dashboard) and an app link's (the profiles page)
// have no button on the desktop bar: the page view stays where it is and the
// bar lights the page it shows.
TEST(HomeShell, ALabelWithoutABarButtonLeavesThePageWhereItIs)
{
    FakePages pages;
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    ASSERT_EQ(shell.container->currentPageLabelProvider.value(), PageLabel::dashboard);
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPageName(shell) == u"fake:panel"_s; }))
        << shownPageName(shell).toStdString();
    EXPECT_NEAR(home->property("position").toDouble(), 0.0, 0.001);
    // FakePages gave the dashboard a source too, so its absence means the shell did not load it,
    // not that there was nothing to load.
    EXPECT_FALSE(findItem(shell.root, u"fake:dashboard"_s));
    EXPECT_TRUE(buttonOf(shell, u"panel"_s)->property("selected").toBool());

    AppSettingProps settings = shell.container->appSettingProvider.value();
    settings.isAnimateToPage = false;
    shell.container->appSettingProvider.set(settings);
    // Moves off page 0 first, so that staying on the page can be told from falling back to the
    // first one.
    model->switchToLabel(u"account"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(home->property("position").toDouble() - 1) < 0.001; }));
    shell.container->currentPageLabelProvider.set(PageLabel::profiles);
    // Nothing is expected to happen, so the queued work and any movement must finish first;
    // checked earlier, the test would pass before the shell had reacted.
    ASSERT_TRUE(test::runQueuedCalls());
    ASSERT_TRUE(test::waitUntilAtRest(home));
    EXPECT_EQ(shownPageName(shell), u"fake:account"_s);
    EXPECT_NEAR(home->property("position").toDouble(), 1.0, 0.001);
    EXPECT_FALSE(findItem(shell.root, u"fake:profiles"_s));
    EXPECT_TRUE(buttonOf(shell, u"account"_s)->property("selected").toBool());
    EXPECT_FALSE(buttonOf(shell, u"panel"_s)->property("selected").toBool());
}

// Whole-app tests reach the pages the desktop bar cannot by the shell's own
// switch; a tap on the bar goes back to the bar's pages.
TEST(HomeShell, TheShellsOwnSwitchShowsAPageWithoutABarButton)
{
    FakePages pages;
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    // Unlike setting the label in the provider, which leaves the page alone in the test above,
    // this call changes both the label and the page shown.
    model->showPageWithoutButton(u"profiles"_s);
    EXPECT_EQ(shell.container->currentPageLabelProvider.value(), PageLabel::profiles);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPageName(shell) == u"fake:profiles"_s; }));

    // An ordinary switch leaves the page without a button and brings the strip back to position 0.
    model->switchToPage(0);
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPageName(shell) == u"fake:panel"_s; }));
    EXPECT_NEAR(home->property("position").toDouble(), 0.0, 0.001);
}

// A page pushed on the root navigator: only the page in front takes taps,
// also while its push or its Back plays; none is dropped for the transition.
TEST(HomeShell, TapsDuringAPushOrItsBackReachThePageInFront)
{
    test::ShellHarness shell(u"token"_s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window));
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Pushed.qml"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("import QtQuick\n"
              "Rectangle {\n"
              "    objectName: \"pushed\"; color: \"white\"\n"
              "    property var closeRoute\n"
              "    property int taps: 0\n"
              "    MouseArea { objectName: \"pushedButton\"; width: 100; height: 60; onClicked: parent.taps++ }\n"
              "}\n");
    out.close();
    auto* navigator = shell.find<QQuickItem>(u"rootNavigator"_s);
    auto* home = shell.find<QQuickItem>(u"HomeShell"_s);
    ASSERT_TRUE(navigator && home);
    // Clicks the place and not the item: whatever lies on top at that point gets the event, which
    // is what this test is about.
    const auto tap = [&](QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&shell.window, Qt::LeftButton, {}, centre.toPoint());
    };
    // Looked up at each use, because every push builds a new page.
    const auto pushed = [&] { return qvariant_cast<QQuickItem*>(navigator->property("currentItem")); };

    // The second round starts from what the first one left: round 0 goes from dashboard to
    // account, round 1 from account to panel.
    for (int round = 0; round < 2; ++round) {
        RouteHandle* route = ShellContext::of(&shell.engine)->pushRoute(QUrl::fromLocalFile(file));
        ASSERT_TRUE(route);
        // Busy proves that the taps below fall inside the transition; without it they could hit a
        // page already at rest.
        ASSERT_TRUE(navigator->property("busy").toBool());
        // While the page comes in: its own button takes the tap, the bar it covers none.
        tap(findItem(pushed(), u"pushedButton"_s));
        // The count is 1 in both rounds since each push makes a page with its own counter.
        EXPECT_EQ(pushed()->property("taps").toInt(), 1);
        tap(buttonOf(shell, u"more"_s));
        // The tap on the covered bar must not change the label, so it is still the one the round
        // began with.
        EXPECT_EQ(model->currentLabel().toStdString(), round == 0 ? "dashboard" : "account");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !navigator->property("busy").toBool(); }));

        // Back, then at once a bar button: the page it shows is the one tapped.
        ASSERT_TRUE(route->close());
        ASSERT_TRUE(navigator->property("busy").toBool()) << "the page fades out";
        const QString label = round == 0 ? u"account"_s : u"panel"_s;
        tap(buttonOf(shell, label));
        EXPECT_EQ(model->currentLabel().toStdString(), label.toStdString());
        EXPECT_TRUE(buttonOf(shell, label)->property("selected").toBool());
        // The page's fade and the strip's slide run side by side, so both have to be over before
        // the resting index is read.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !navigator->property("busy").toBool()
                && std::abs(home->property("position").toDouble() - model->shownIndex()) < 0.001;
        }));
        EXPECT_EQ(model->shownIndex(), round == 0 ? 1 : 0);
        EXPECT_TRUE(home->hasActiveFocus()) << "the keys go to the shell again";
    }
}

// The page strip shows one page: a page the slide has not brought in yet
// is visible to Qt but not to the user, and a whole-app test must not find
// (or click) its items there.
TEST(HomeShell, APageBesideTheStripIsNotOnScreen)
{
    FakePages pages;
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window));
    // The page comes from a file and may not be there yet right after construction.
    ASSERT_TRUE(QTest::qWaitFor([&] { return findItem(shell.root, u"fake:panel"_s) != nullptr; }));
    EXPECT_TRUE(test::isOnScreen(findItem(shell.root, u"fake:panel"_s)));

    // Animation is left on here. No event is handled between this call and the next checks, so the
    // slide has not moved and the new page still lies outside the visible strip.
    model->switchToLabel(u"account"_s);
    QQuickItem* account = findItem(shell.root, u"fake:account"_s);
    ASSERT_TRUE(account && account->isVisible()) << "built at once, beside Home until the slide moves";
    // isVisible() is already true, so the on-screen test has to go by where the item lies and not
    // by its visible flag alone.
    EXPECT_FALSE(test::isOnScreen(account));
    EXPECT_EQ(test::onScreenItem(shell.root, u"fake:account"_s), nullptr);

    ASSERT_TRUE(test::waitUntilAtRest(account));
    EXPECT_NEAR(shell.find<QQuickItem>(u"HomeShell"_s)->property("position").toDouble(), 1.0, 0.001);
    EXPECT_EQ(test::onScreenItem(shell.root, u"fake:account"_s), account);
    // The bar is not part of the strip, so its buttons stay on screen whatever page is shown.
    EXPECT_TRUE(test::isOnScreen(buttonOf(shell, u"panel"_s)));
}

// The setting that hides the logs button hides the page with it.
TEST(HomeShell, LogsWithTheSettingOffStaysOutOfTheShell)
{
    FakePages pages;
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    AppSettingProps settings = shell.container->appSettingProvider.value();
    settings.isAnimateToPage = false;
    shell.container->appSettingProvider.set(settings);
    // Sets the label straight in the state, past the model, while the setting hides the page.
    shell.container->currentPageLabelProvider.set(PageLabel::logs);
    ASSERT_TRUE(test::runQueuedCalls());
    ASSERT_TRUE(test::waitUntilAtRest(shell.root));
    // As above, the fake page has a source, so not finding it means it was not loaded.
    EXPECT_FALSE(findItem(shell.root, u"fake:logs"_s));

    settings.openLogs = true;
    shell.container->appSettingProvider.set(settings);
    // The label was still logs, so turning the setting on is enough: its page becomes the current
    // one at index 3 with no further switch.
    EXPECT_EQ(model->currentPageIndex(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPageName(shell) == u"fake:logs"_s; }));
    EXPECT_TRUE(buttonOf(shell, u"logs"_s)->property("selected").toBool());

    // The button goes while its page shows: the view rests on the last page left.
    settings.openLogs = false;
    shell.container->appSettingProvider.set(settings);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownPageName(shell) == u"fake:more"_s; }))
        << shownPageName(shell).toStdString();
    // The highlight follows the page in view. In the same case currentIndex goes by the label and
    // falls back to 0, as OpenLogsAddsAndRemovesTheLogsButton checks.
    EXPECT_TRUE(buttonOf(shell, u"more"_s)->property("selected").toBool());
}

// Every icon of the table is one glyph that the icon font has; the captions
// are the page names' messages in the current language.
TEST(HomeShell, IconsAreGlyphsOfTheIconFontAndCaptionsAreMessages)
{
    test::ShellHarness shell(u"token"_s);
    HomeShellModel* model = shellModel(shell);
    ASSERT_TRUE(model);
    // Uses the theme's own icon font, so a glyph missing there fails the test even if another
    // installed font has it.
    const QFontMetrics metrics(QFont(shell.theme->iconFont()));
    AppSettingProps settings = shell.container->appSettingProvider.value();
    settings.openLogs = true;
    shell.container->appSettingProvider.set(settings);
    for (int i = 0; i < model->rowCount(); ++i) {
        const QString glyph = model->data(model->index(i), HomeShellModel::IconRole).toString();
        // One UTF-16 unit, so the character taken in the next check is the whole glyph; an empty
        // string stops the test before at(0) is reached.
        ASSERT_EQ(glyph.size(), 1) << i;
        EXPECT_TRUE(metrics.inFont(glyph.at(0))) << i;
    }
    // keyboard_control is drawn with the more-horizontal glyph.
    EXPECT_EQ(model->data(model->index(2), HomeShellModel::IconRole).toString(), QString(QChar(0xe5d3)));

    // Reads the captions from the live buttons at each call. A missing button or caption gives an
    // empty entry, so the others keep their places and the comparison fails instead of crashing.
    const auto captions = [&] {
        QStringList out;
        for (const QString& label : visibleLabels(model)) {
            auto* button = findItem(shell.root, u"navButton:"_s + label);
            auto* caption = button ? findItem(button, u"caption"_s) : nullptr;
            out << (caption ? caption->property("text").toString() : QString());
        }
        return out;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return captions() == QStringList({ u"Home"_s, u"Account"_s, u"More"_s, u"Logs"_s }); }))
        << captions().join(u',').toStdString();

    settings.locale = u"ja"_s;
    shell.container->appSettingProvider.set(settings);
    // value(0) gives an empty string for an empty list, so this can be polled while the buttons
    // change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return captions().value(0) == u"ホーム"_s; })) << captions().join(u',').toStdString();
    // The loaded language is not tied to this shell, so English is put back for what runs next.
    loadRootViewLanguage(u"en"_s);
}

TEST(RootView, LanguageIsASupportedOne)
{
    using l10n::Locale;
    // A supported setting wins over the system's list: ja with ru preferred gives ja. Without a
    // setting the list is tried in order: German is not supported and is passed over, then Chinese
    // in Hans script for CN gives zh_CN. When nothing matches, the result is en.
    struct Case {
        std::optional<QString> setting;
        QList<Locale> preferred;
        QString expected;
    } cases[] = {
        { u"ja"_s, { Locale { u"ru"_s, {}, {} } }, u"ja"_s },
        { std::nullopt, { Locale { u"ru"_s, {}, u"RU"_s } }, u"ru"_s },
        { std::nullopt, { Locale { u"de"_s, {}, u"DE"_s }, Locale { u"zh"_s, u"Hans"_s, u"CN"_s } }, u"zh_CN"_s },
        // An unsupported language reads English, never raw message keys.
        { u"de_DE"_s, {}, u"en"_s },
        { std::nullopt, { Locale { u"und"_s, {}, {} } }, u"en"_s },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rootViewLocale(c.setting, c.preferred).localeName(), c.expected) << c.expected.toStdString();
}

// Checks only that an image was taken and saved; its content is for a person to look at and is
// compared with nothing.
TEST(HomeShell, ScreenshotForReview)
{
    test::ShellHarness shell(u"token"_s);
    ASSERT_TRUE(shell.root);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window));
    // Without this the picture could catch an animation halfway.
    ASSERT_TRUE(test::waitUntilAtRest(shell.root));
    const QImage image = shell.window.grabWindow();
    ASSERT_FALSE(image.isNull());
    // The file goes one folder above the binaries, and each run overwrites the last picture.
    const QString path = QDir(QStringLiteral(VANTOREL_BIN_DIR)).filePath(u"../home-shell.png"_s);
    EXPECT_TRUE(image.save(path));
}

TEST(RootView, GradientAndTextScale)
{
    const QColor seed(0xFF2979FF);
    const auto light = appGradientColors(seed, false);
    ASSERT_EQ(light.size(), 3);
    // 45 % of the seed over white.
    EXPECT_NEAR(light[0].redF(), 0x29 / 255.0 * 0.45 + 0.55, 0.01);
    const auto dark = appGradientColors(seed, true);
    // In the dark, 12 % of the seed lies over a base whose blue is 0x1D: 0.12 + 0.114 * 0.88 gives
    // about 0.220.
    EXPECT_NEAR(dark[1].blueF(), 0xFF / 255.0 * 0.12 + 0x1D / 255.0 * 0.88, 0.01);
    // The scale is kept between 1.0 and 1.1: 1.3 comes down to 1.1, while 0.8 and even 0 go up to
    // 1.0.
    EXPECT_DOUBLE_EQ(clampedTextScale(1.3), 1.1);
    EXPECT_DOUBLE_EQ(clampedTextScale(0.8), 1.0);
    EXPECT_DOUBLE_EQ(clampedTextScale(0), 1.0);
}

TEST(PageHelpers, TextOrEmptyAndToday)
{
    // The texts null, {} and [] stand for no value and give an empty string. A single space is
    // kept, since nothing is trimmed, and the number 5 gives an empty string because it is not
    // converted to text.
    EXPECT_EQ(textOrEmpty(u"null"_s), QString());
    EXPECT_EQ(textOrEmpty(u" "_s), u" "_s);
    EXPECT_EQ(textOrEmpty(u"{}"_s), QString());
    EXPECT_EQ(textOrEmpty(u"[]"_s), QString());
    EXPECT_EQ(textOrEmpty(5), QString());
    EXPECT_EQ(textOrEmpty(QVariant()), QString());
    EXPECT_EQ(textOrEmpty(u"x"_s), u"x"_s);
    // Month and day are padded to two digits, so 5 March reads 03-05.
    EXPECT_EQ(todayDateText(QDate(2025, 3, 5)), u"2025-03-05"_s);
}

} // namespace
