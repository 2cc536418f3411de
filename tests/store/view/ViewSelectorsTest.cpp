/*
 * Exercises the derived view state purely through the container: a test writes inputs with set()
 * or update(), then reads value() on a ViewSelectors member and compares it with the expected
 * result. googletest builds a new fixture, and so a new container and selectors, for each test,
 * but inside one test the writes add up, so the order of steps matters. The catalogue test stands
 * apart and reads NavigationCatalogue directly. Two tests also count listener calls, to show that
 * a write to an unrelated setting leaves the derived state unannounced.
 */
#include "store/ProviderContainer.h"
#include "store/view/NavigationCatalogue.h"
#include "store/view/ViewSelectors.h"

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

using L = PageLabel;

// Keeps the order of the items, so comparing two results checks both membership and position; the
// other item fields are not looked at.
QList<PageLabel> labels(const QList<NavigationItem>& items)
{
    QList<PageLabel> out;
    for (const NavigationItem& item : items)
        out.append(item.label);
    return out;
}

class ViewSelectorsTest : public ::testing::Test {
protected:
    ViewSelectorsTest()
        : container(makeStartupAppState(14, Brightness::light), Config {}, std::nullopt)
        , views(container)
    {
    }
    // The height is the same throughout; only the width varies between cases.
    void setWidth(double width) { container.viewSizeProvider.set(ViewSize { width, 700 }); }
    // Edits a copy of the current settings, so whatever a test changed earlier is kept.
    void setOpenLogs(bool on)
    {
        container.appSettingProvider.update([on](const AppSettingProps& s) {
            AppSettingProps next = s;
            next.openLogs = on;
            return next;
        });
    }
    // Counts the notifications that arrive before change() returns; one delivered later from the
    // event loop would not be seen.
    template <class P> int countChanges(P& provider, const std::function<void()>& change)
    {
        int n = 0;
        using T = std::decay_t<decltype(provider.value())>;
        // The listener holds n by reference, so its handle is kept local to this call.
        auto sub = provider.listen([&](const T&, const T&) { ++n; });
        change();
        return n;
    }

    // Must stay declared before views: members are built in declaration order and views is
    // constructed from the container. Destruction runs in reverse, so the selectors go first.
    ProviderContainer container;
    ViewSelectors views;
};

// One pair of inputs with the labels expected in the navigation bar and on the tools page, both in
// order.
struct NavigationCase {
    bool openLogs;
    double width;
    QList<PageLabel> bar;
    QList<PageLabel> tools;
};

} // namespace

TEST_F(ViewSelectorsTest, NavigationAndToolsPageForWidthAndOpenLogs)
{
    // Widths 600 and 601 lie on either side of the layout switch. With openLogs on, logs is listed
    // under the tools at 600 and moves to the bar at 601; with it off, logs is in neither list at
    // both widths.
    const QList<NavigationCase> cases = {
        { false, 600, { L::panel, L::account, L::more }, { L::requests, L::connections, L::resources } },
        { false, 601, { L::panel, L::account, L::more }, { L::requests, L::connections, L::resources } },
        { true, 600, { L::panel, L::account, L::more }, { L::requests, L::connections, L::resources, L::logs } },
        { true, 601, { L::panel, L::account, L::more, L::logs }, { L::requests, L::connections, L::resources } },
        { true, 1200, { L::panel, L::account, L::more, L::logs }, { L::requests, L::connections, L::resources } },
    };
    for (const NavigationCase& c : cases) {
        // The rows share the same expectations, so the trace tells which row failed.
        SCOPED_TRACE(testing::Message() << "openLogs " << c.openLogs << " width " << c.width);
        setOpenLogs(c.openLogs);
        setWidth(c.width);
        // The full list keeps its 11 entries in each row: a hidden logs page stays in it and is
        // only left out of the derived lists.
        EXPECT_EQ(views.navigationItemsStateProvider.value().value.size(), 11);
        EXPECT_EQ(labels(views.currentNavigationItemsStateProvider.value().value), c.bar);
        EXPECT_EQ(labels(views.navigationStateProvider.value().navigationItems), c.bar);
        EXPECT_EQ(labels(views.moreToolsSelectorStateProvider.value().navigationItems), c.tools);
    }
}

TEST_F(ViewSelectorsTest, CatalogueOrderAndItsFixedFields)
{
    // The indexes used below are positions in this list: 0 is panel, 4 proxies, 6 requests and 9
    // logs.
    const QList<NavigationItem> items = NavigationCatalogue::instance().items(false);
    EXPECT_EQ(labels(items),
        QList<PageLabel>({ L::panel, L::account, L::more, L::dashboard, L::proxies, L::profiles, L::requests,
            L::connections, L::resources, L::logs, L::tools }));
    EXPECT_TRUE(items[9].modes.isEmpty()) << "logs in no mode with openLogs off";
    EXPECT_EQ(items[9].description, QStringLiteral("logsDesc"));
    EXPECT_EQ(items[6].description, QStringLiteral("requestsDesc"));
    EXPECT_FALSE(items[0].keep);
    EXPECT_TRUE(items[4].keep);
    // Item equality takes the builder into account, so a catalogue that made new builders on each
    // call would fail here.
    EXPECT_EQ(items, NavigationCatalogue::instance().items(false)) << "the same builders every time";

    NavigationCatalogue other;
    EXPECT_NE(items[0], other.items(false)[0]) << "another catalogue's builder is another function";
}

TEST_F(ViewSelectorsTest, NavigationStateIndexOfThePageLabel)
{
    // These two inputs give the four-item bar panel, account, more, logs, which puts logs at index
    // 3.
    setOpenLogs(true);
    setWidth(900);
    container.currentPageLabelProvider.set(L::logs);
    EXPECT_EQ(views.navigationStateProvider.value().currentIndex, 3);
    EXPECT_EQ(views.navigationStateProvider.value().viewMode, ViewMode::desktop);
    // The catalogue has proxies, but this bar does not. The index falls back to 0, the same as for
    // panel, so the index alone does not tell which page is current; pageLabel does.
    container.currentPageLabelProvider.set(L::proxies);
    EXPECT_EQ(views.navigationStateProvider.value().currentIndex, 0) << "a label no current item has";
    container.currentPageLabelProvider.set(L::account);
    EXPECT_EQ(views.navigationStateProvider.value().currentIndex, 1);
    container.appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.locale = QStringLiteral("ja");
        return next;
    });
    EXPECT_EQ(views.navigationStateProvider.value().locale, QStringLiteral("ja"));
    EXPECT_EQ(views.navigationStateProvider.value().pageLabel, L::account);
}

TEST_F(ViewSelectorsTest, DashboardStateFromTheCardsAndTheContentWidth)
{
    container.appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        // The order is part of the expectation: the state must list the cards as the settings do.
        next.dashboardWidgets = { DashboardWidget::networkSpeed, DashboardWidget::memoryInfo };
        return next;
    });
    setWidth(900);
    // The side width is taken off the view width: 900 - 100 = 800.
    container.sideWidthProvider.set(100);
    const DashboardState state = views.dashboardStateProvider.value();
    EXPECT_EQ(state.dashboardWidgets, QList<DashboardWidget>({ DashboardWidget::networkSpeed, DashboardWidget::memoryInfo }));
    EXPECT_EQ(double(state.contentWidth), 800.0);
    EXPECT_EQ(countChanges(views.dashboardStateProvider,
                  [this] {
                      container.appSettingProvider.update([](const AppSettingProps& s) {
                          AppSettingProps next = s;
                          // Flipping the flag makes the settings differ whatever the default is,
                          // so a count of zero means that the dashboard state ignored a real
                          // change.
                          next.autoRun = !s.autoRun;
                          return next;
                      });
                  }),
        0);
}

TEST_F(ViewSelectorsTest, TrayStateFromTheSettingsAndTheSession)
{
    Group shown;
    shown.name = QStringLiteral("Proxy");
    shown.hidden = false;
    // A current choice is set here so that the check for blanked choices has something to blank.
    shown.now = QStringLiteral("a");
    Group global;
    global.name = QStringLiteral("GLOBAL");
    global.hidden = false;
    container.groupsProvider.set({ shown, global });
    container.patchClashConfigProvider.update([](const ClashConfig& p) {
        ClashConfig next = p;
        next.mode = Mode::global;
        next.tun.enable = true;
        next.mixedPort = 7890;
        return next;
    });
    container.appSettingProvider.update([](const AppSettingProps& s) {
        AppSettingProps next = s;
        next.autoLaunch = true;
        next.locale = QStringLiteral("ru");
        next.showTrayTitle = false;
        return next;
    });
    container.networkSettingProvider.update([](const NetworkProps& n) {
        NetworkProps next = n;
        next.systemProxy = false;
        return next;
    });
    // A run time that is set is what the state is expected to report as isStart.
    container.runTimeProvider.set(3);
    container.systemBrightnessProvider.set(Brightness::dark);

    // A copy, which later writes do not alter; the checks after them read the provider again.
    TrayState state = views.trayStateProvider.value();
    EXPECT_EQ(state.mode, Mode::global);
    EXPECT_EQ(state.port, 7890);
    EXPECT_TRUE(state.autoLaunch);
    EXPECT_FALSE(state.systemProxy);
    EXPECT_TRUE(state.tunEnable);
    EXPECT_TRUE(state.isStart);
    EXPECT_EQ(state.locale, QStringLiteral("ru"));
    EXPECT_EQ(state.brightness, Brightness::dark);
    EXPECT_EQ(state.groups.size(), 2) << "global mode shows GLOBAL too";
    // Accepts an absent choice as well as an empty one.
    EXPECT_FALSE(state.groups[0].now.has_value() && !state.groups[0].now->isEmpty()) << "choices are blanked";
    EXPECT_FALSE(state.showTrayTitle);

    // Once set, the session port wins over the configured 7890.
    container.sessionMixedPortProvider.set(7900);
    EXPECT_EQ(views.trayStateProvider.value().port, 7900) << "the session's port";
    // Leaving global mode drops GLOBAL, so two groups become one.
    container.patchClashConfigProvider.update([](const ClashConfig& p) {
        ClashConfig next = p;
        next.mode = Mode::rule;
        return next;
    });
    // Stops the test here on a wrong size, before groups[0] is read.
    ASSERT_EQ(views.trayStateProvider.value().groups.size(), 1);
    EXPECT_EQ(views.trayStateProvider.value().groups[0].name, QStringLiteral("Proxy"));
    // Direct mode lists no groups, though the container still holds both.
    container.patchClashConfigProvider.update([](const ClashConfig& p) {
        ClashConfig next = p;
        next.mode = Mode::direct;
        return next;
    });
    EXPECT_TRUE(views.trayStateProvider.value().groups.isEmpty());

    // Settings the tray does not show leave it alone.
    EXPECT_EQ(countChanges(views.trayStateProvider,
                  [this] {
                      // The flipped flag and the raised interval make sure that both providers
                      // really change; writing equal values could give zero without proving
                      // anything.
                      container.appSettingProvider.update([](const AppSettingProps& s) {
                          AppSettingProps next = s;
                          next.openLogs = !s.openLogs;
                          next.testUrl = QStringLiteral("https://example.test/");
                          return next;
                      });
                      container.patchClashConfigProvider.update([](const ClashConfig& p) {
                          ClashConfig next = p;
                          next.keepAliveInterval = p.keepAliveInterval + 1;
                          return next;
                      });
                  }),
        0);
}

TEST_F(ViewSelectorsTest, TrayTitleShowsTheLatestSampleNotASum)
{
    // With no samples yet, the title reads as zero traffic.
    EXPECT_EQ(views.trayTitleStateProvider.value().traffic, (Traffic { 0, 0 }));
    EXPECT_TRUE(views.trayTitleStateProvider.value().showTrayTitle);
    CappedList<Traffic> samples = container.trafficsProvider.value().shareItems();
    samples.add(Traffic { 10, 20 });
    // The two samples tell the results apart: the latest is 1023 and 5, while a sum would be 1033
    // and 25.
    samples.add(Traffic { 1023, 5 });
    container.trafficsProvider.set(samples);
    EXPECT_EQ(views.trayTitleStateProvider.value().traffic, (Traffic { 1023, 5 }));
    // An empty list gives zeros too, so callers need no check of their own.
    EXPECT_EQ(latestTraffic(CappedList<Traffic>(30)), (Traffic { 0, 0 }));
    EXPECT_EQ(cappedListSnapshot(samples).size(), 2);
}

TEST_F(ViewSelectorsTest, ColourSchemeSeedPerBrightness)
{
    // References, so that value() reads the same selector again after each theme change and its
    // address can be compared at the end.
    Selector<ColorSchemeSeed>& light = views.genColorSchemeProvider(Brightness::light);
    Selector<ColorSchemeSeed>& dark = views.genColorSchemeProvider(Brightness::dark);
    const ColorSchemeSeed defaultSeed = light.value();
    EXPECT_EQ(defaultSeed.seed, 0xFF2979FFu);
    EXPECT_EQ(dark.value().brightness, Brightness::dark);

    const auto setTheme = [this](std::optional<qint64> color, SchemeVariant variant) {
        container.themeSettingProvider.update([=](const ThemeProps& t) {
            ThemeProps next = t;
            next.primaryColor = color;
            next.schemeVariant = variant;
            return next;
        });
    };
    // The variant is the same in this step and the next, so only the colour could make the two
    // schemes differ.
    setTheme(std::nullopt, SchemeVariant::content);
    const ColorSchemeSeed none = light.value();
    setTheme(0xFF2979FF, SchemeVariant::content);
    EXPECT_EQ(light.value(), none) << "no colour and the default colour give the same scheme";
    // The four bytes are alpha, red, green and blue from the top: 80, E1, 1D, 48. An alpha below
    // FF shows that it is carried through and not forced opaque.
    setTheme(0x80E11D48, SchemeVariant::vibrant);
    EXPECT_EQ(light.value().alpha(), 0x80);
    EXPECT_EQ(light.value().red(), 0xE1);
    EXPECT_EQ(light.value().green(), 0x1D);
    EXPECT_EQ(light.value().blue(), 0x48);
    EXPECT_EQ(light.value().variant, SchemeVariant::vibrant);
    EXPECT_EQ(&views.genColorSchemeProvider(Brightness::light), &light) << "one member per brightness";
}

TEST_F(ViewSelectorsTest, HotKeyBindingOfAnAction)
{
    // Two bindings for one action that differ only in the key, 84 and 85, so the result shows
    // which one was picked.
    HotKeyAction tun;
    tun.action = HotAction::tun;
    tun.key = 84;
    tun.modifiers.insert(KeyboardModifier::control);
    HotKeyAction secondTun = tun;
    secondTun.key = 85;
    container.hotKeyActionsProvider.set({ tun, secondTun });
    EXPECT_EQ(views.getHotKeyActionProvider(HotAction::tun).value(), tun) << "the first stored binding";
    // Nothing is stored for this action: the selector still gives a binding that names it, with no
    // key and no modifiers.
    const HotKeyAction mode = views.getHotKeyActionProvider(HotAction::mode).value();
    EXPECT_EQ(mode.action, HotAction::mode);
    EXPECT_FALSE(mode.key.has_value());
    EXPECT_TRUE(mode.modifiers.isEmpty());
}
