#pragma once

// The small derived states the home shell, the tools page, the dashboard and
// the tray are built from, so each redraws only when what it shows changes.
// The pure functions compute each value; ViewSelectors keeps them as
// selectors over the container.

#include "common/CappedList.h"
#include "model/config/HotKeyAction.h"
#include "model/state/DashboardState.h"
#include "model/state/GroupsState.h"
#include "model/state/MoreToolsSelectorState.h"
#include "model/state/NavigationItemsState.h"
#include "model/state/NavigationState.h"
#include "model/state/TrayState.h"
#include "model/state/TrayTitleState.h"
#include "model/state/VM2.h"
#include "model/state/VM3.h"
#include "model/view/ViewEnums.h"
#include "store/state/Family.h"
#include "store/state/Selector.h"
#include "store/view/ColorSchemeSeed.h"

namespace vantorel {

class NavigationCatalogue;
class ProviderContainer;

// A view width above this selects the desktop navigation.
inline constexpr double kMobileNavigationMaxWidth = 600;

template <class T> QList<T> cappedListSnapshot(const CappedList<T>& list)
{
    return list.items();
}
// The last sample, or no traffic for an empty list.
Traffic latestTraffic(const CappedList<Traffic>& samples);

NavigationItemMode navigationModeFor(double viewWidth);
NavigationItemsState currentNavigationItemsFor(double viewWidth, const NavigationItemsState& items);
NavigationState navigationStateFor(
    PageLabel pageLabel, const NavigationItemsState& current, ViewMode viewMode, const std::optional<QString>& locale);
MoreToolsSelectorState moreToolsFor(ViewMode viewMode, const NavigationItemsState& items);
ColorSchemeSeed colorSchemeSeedFor(std::optional<qint64> primaryColor, SchemeVariant variant, Brightness brightness);
HotKeyAction hotKeyActionFor(const QList<HotKeyAction>& bindings, HotAction action);

class ViewSelectors final {
public:
    // The catalogue defaults to the app's.
    explicit ViewSelectors(ProviderContainer& container, const NavigationCatalogue* catalogue = nullptr);
    ViewSelectors(const ViewSelectors&) = delete;
    ViewSelectors& operator=(const ViewSelectors&) = delete;

    Selector<NavigationItemsState> navigationItemsStateProvider;
    Selector<NavigationItemsState> currentNavigationItemsStateProvider;
    Selector<NavigationState> navigationStateProvider;
    Selector<MoreToolsSelectorState> moreToolsSelectorStateProvider;
    Selector<DashboardState> dashboardStateProvider;
    // The display groups of the outbound mode, without their choices.
    Selector<GroupsState> currentGroupsStateProvider;
    Selector<TrayState> trayStateProvider;
    Selector<TrayTitleState> trayTitleStateProvider;
    Family<Brightness, Selector<ColorSchemeSeed>> genColorSchemeProvider;
    Family<HotAction, Selector<HotKeyAction>> getHotKeyActionProvider;

private:
    // The selected parts the states above watch; each announces only its own change.
    Selector<bool> m_openLogs;
    Selector<std::optional<QString>> m_locale;
    Selector<QList<DashboardWidget>> m_dashboardWidgets;
    Selector<Mode> m_mode;
    Selector<bool> m_isStart;
    Selector<bool> m_systemProxy;
    Selector<VM2<Mode, bool>> m_modeAndTun;
    Selector<VM3<bool, std::optional<QString>, bool>> m_trayAppSettings;
    Selector<bool> m_showTrayTitle;
    Selector<Traffic> m_latestTraffic;
    Selector<VM2<std::optional<qint64>, SchemeVariant>> m_themeSeed;
};

} // namespace vantorel
