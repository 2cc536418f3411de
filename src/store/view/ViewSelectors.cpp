/*
 * Derives the states for navigation, dashboard, tray and colours from the container's providers.
 * Pure functions do the computing, and the constructor wires them in two layers: private selectors
 * cut single settings out of larger records, then the public ones combine those parts. A change to
 * one setting therefore stops at the first layer for each part that stays equal. The two families
 * build their selectors on first request instead.
 */
#include "store/view/ViewSelectors.h"

#include "store/ProviderContainer.h"
#include "store/selectors/GroupSelection.h"
#include "store/view/NavigationCatalogue.h"

#include <algorithm>

namespace vantorel {

Traffic latestTraffic(const CappedList<Traffic>& samples)
{
    const QList<Traffic> snapshot = cappedListSnapshot(samples);
    return snapshot.isEmpty() ? Traffic { 0, 0 } : snapshot.last();
}

NavigationItemMode navigationModeFor(double viewWidth)
{
    // The limit itself still counts as mobile: 600 gives mobile, 600.5 gives desktop.
    return viewWidth > kMobileNavigationMaxWidth ? NavigationItemMode::desktop : NavigationItemMode::mobile;
}

NavigationItemsState currentNavigationItemsFor(double viewWidth, const NavigationItemsState& items)
{
    const NavigationItemMode mode = navigationModeFor(viewWidth);
    NavigationItemsState out;
    for (const NavigationItem& item : items.value) {
        if (item.modes.contains(mode))
            out.value.append(item);
    }
    return out;
}

NavigationState navigationStateFor(
    PageLabel pageLabel, const NavigationItemsState& current, ViewMode viewMode, const std::optional<QString>& locale)
{
    const auto& items = current.value;
    const auto found
        = std::find_if(items.begin(), items.end(), [pageLabel](const NavigationItem& i) { return i.label == pageLabel; });
    // The index counts within the filtered items, not the whole catalogue. With panel, account and
    // more shown, account gives 1; a page that is not among them gives 0, the same as the first
    // item.
    return NavigationState {
        pageLabel,
        items,
        viewMode,
        locale,
        found == items.end() ? 0 : qint64(found - items.begin()),
    };
}

MoreToolsSelectorState moreToolsFor(ViewMode viewMode, const NavigationItemsState& items)
{
    MoreToolsSelectorState out;
    for (const NavigationItem& item : items.value) {
        if (!item.modes.contains(NavigationItemMode::more))
            continue;
        // Outside the mobile view the bar already offers the desktop entries.
        if (viewMode != ViewMode::mobile && item.modes.contains(NavigationItemMode::desktop))
            continue;
        // Logs, when it has both the desktop and more modes, arrives here only in the mobile view;
        // requests, which has more alone, arrives in every view.
        out.navigationItems.append(item);
    }
    return out;
}

ColorSchemeSeed colorSchemeSeedFor(std::optional<qint64> primaryColor, SchemeVariant variant, Brightness brightness)
{
    // Only the low 32 bits are kept, so a stored -1 becomes 0xFFFFFFFF and 0x1FF000000 becomes
    // 0xFF000000.
    return ColorSchemeSeed {
        primaryColor ? quint32(quint64(*primaryColor) & 0xFFFFFFFFu) : ColorSchemeSeed::kDefaultSeed,
        brightness,
        variant,
    };
}

HotKeyAction hotKeyActionFor(const QList<HotKeyAction>& bindings, HotAction action)
{
    // The first binding wins when an action is listed twice. With no match the result still
    // carries the action, so the caller can tell which one is unbound.
    for (const HotKeyAction& binding : bindings) {
        if (binding.action == action)
            return binding;
    }
    HotKeyAction unbound;
    unbound.action = action;
    return unbound;
}

ViewSelectors::ViewSelectors(ProviderContainer& c, const NavigationCatalogue* catalogue)
    : genColorSchemeProvider(QStringLiteral("genColorSchemeProvider"),
          [this](const Brightness& brightness) {
              // Runs on the first request for a brightness, not here: m_themeSeed is declared
              // after this family and is filled only in the constructor body.
              return std::make_unique<Selector<ColorSchemeSeed>>(select(
                  [brightness](const VM2<std::optional<qint64>, SchemeVariant>& theme) {
                      return colorSchemeSeedFor(theme.a, theme.b, brightness);
                  },
                  m_themeSeed));
          })
    , getHotKeyActionProvider(QStringLiteral("getHotKeyActionProvider"),
          [&c](const HotAction& action) {
              return std::make_unique<Selector<HotKeyAction>>(select(
                  [action](const QList<HotKeyAction>& bindings) { return hotKeyActionFor(bindings, action); },
                  c.hotKeyActionsProvider));
          })
{
    const NavigationCatalogue& items = catalogue ? *catalogue : NavigationCatalogue::instance();

    // These parts must be assigned before the selectors below, because select() reads its inputs
    // at once and an unassigned Selector has no state to read.
    m_openLogs = select([](const AppSettingProps& s) { return s.openLogs; }, c.appSettingProvider);
    m_locale = select([](const AppSettingProps& s) { return s.locale; }, c.appSettingProvider);
    m_dashboardWidgets = select([](const AppSettingProps& s) { return s.dashboardWidgets; }, c.appSettingProvider);
    m_mode = select([](const ClashConfig& patch) { return patch.mode; }, c.patchClashConfigProvider);
    // Only the presence of a run time matters, so a step from 5 to 6 announces nothing.
    m_isStart = select([](const std::optional<qint64>& runTime) { return runTime.has_value(); }, c.runTimeProvider);
    m_systemProxy = select([](const NetworkProps& n) { return n.systemProxy; }, c.networkSettingProvider);
    m_modeAndTun = select(
        [](const ClashConfig& patch) { return VM2<Mode, bool> { patch.mode, patch.tun.enable }; },
        c.patchClashConfigProvider);
    m_trayAppSettings = select(
        [](const AppSettingProps& s) {
            // Read by position in the tray state as app.a, app.b and app.c; the first and last are
            // both bool, so swapping them would still compile.
            return VM3<bool, std::optional<QString>, bool> { s.autoLaunch, s.locale, s.showTrayTitle };
        },
        c.appSettingProvider);
    m_showTrayTitle = select([](const AppSettingProps& s) { return s.showTrayTitle; }, c.appSettingProvider);
    m_latestTraffic = select(&latestTraffic, c.trafficsProvider);
    m_themeSeed = select(
        [](const ThemeProps& t) { return VM2<std::optional<qint64>, SchemeVariant> { t.primaryColor, t.schemeVariant }; },
        c.themeSettingProvider);

    // The capture refers to the catalogue itself, which is read again whenever openLogs changes,
    // so a catalogue passed in must outlive this selector.
    navigationItemsStateProvider
        = select([&items](bool openLogs) { return NavigationItemsState { items.items(openLogs) }; }, m_openLogs);
    currentNavigationItemsStateProvider = select(&currentNavigationItemsFor, c.viewWidthProvider, navigationItemsStateProvider);
    navigationStateProvider = select(&navigationStateFor, c.currentPageLabelProvider, currentNavigationItemsStateProvider,
        c.viewModeProvider, m_locale);
    // Takes the unfiltered items, since the current ones have already lost entries such as
    // requests that belong to no bar.
    moreToolsSelectorStateProvider = select(&moreToolsFor, c.viewModeProvider, navigationItemsStateProvider);
    dashboardStateProvider = select(
        [](const QList<DashboardWidget>& widgets, double width) { return DashboardState { widgets, width }; },
        m_dashboardWidgets, c.contentWidthProvider);
    currentGroupsStateProvider = select(&currentGroupsFor, m_mode, c.groupsProvider);
    // The inputs after the lambda must follow its parameter order; isStart and systemProxy are
    // both bool, so the compiler would not notice an exchange.
    trayStateProvider = select(
        [](bool isStart, bool systemProxy, qint64 port, const VM2<Mode, bool>& modeAndTun,
            const VM3<bool, std::optional<QString>, bool>& app, const GroupsState& groups, Brightness brightness,
            const OrderedMap<QString, QString>& selectedMap) {
            return TrayState {
                modeAndTun.a,
                port,
                app.a,
                systemProxy,
                modeAndTun.b,
                isStart,
                app.b,
                brightness,
                groups.value,
                selectedMap,
                app.c,
            };
        },
        m_isStart, m_systemProxy, c.effectiveMixedPortProvider, m_modeAndTun, m_trayAppSettings,
        currentGroupsStateProvider, c.systemBrightnessProvider, c.selectedMapProvider);
    // Traffic equal to the previous sample stops at m_latestTraffic and does not reach the title.
    trayTitleStateProvider = select(
        [](bool show, const Traffic& traffic) { return TrayTitleState { traffic, show }; }, m_showTrayTitle,
        m_latestTraffic);
}

} // namespace vantorel
