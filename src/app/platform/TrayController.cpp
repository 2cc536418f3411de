/*
 * Builds the tray's icon, menu and traffic text from the current state, and routes tray events to
 * the app's actions. updateTray makes a new menu with fresh ids and a map from id to action; a
 * later click is looked up in that map. Once destroy has run, updates do nothing and no menu id is
 * found any more.
 */
#include "app/platform/TrayController.h"

#include "app/platform/TrayText.h"
#include "l10n/AppLocalizations.h"

#include <QStringBuilder>

namespace vantorel {

TrayController::TrayController(
    TrayIcon& icon, std::function<TrayState()> trayState, std::function<Traffic()> newestTraffic, TrayActions actions)
    : m_icon(icon)
    , m_trayState(std::move(trayState))
    , m_newestTraffic(std::move(newestTraffic))
    , m_actions(std::move(actions))
{
    m_icon.setEventHandler([this](TrayEvent event, int id) { handleEvent(event, id); });
}

QCoro::Task<> TrayController::updateTray()
{
    if (m_destroyed)
        co_return;
    const TrayState state = m_trayState();
    const Traffic traffic = m_newestTraffic ? m_newestTraffic() : Traffic {};
    m_icon.setIcon(iconAsset(), true);
    m_icon.setToolTip(productName());

    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    QList<TrayMenuItem> items;
    QHash<int, std::function<void()>> actions;
    const auto add = [&](TrayMenuItem::Kind kind, QString label, bool disabled, std::function<void()> action) {
        // Ids run on from one menu to the next: if one build takes 1 to 3, the next takes 4 to 6.
        // A late click on an old entry therefore cannot hit a new one.
        const int id = m_nextId++;
        items.append(TrayMenuItem { id, kind, std::move(label), disabled });
        // Separators and entries without an action get an id but no place in the map, so a click
        // on them is ignored.
        if (action)
            actions.insert(id, std::move(action));
    };
    add(TrayMenuItem::Kind::normal, texts.show(), false, m_actions.showMainWindow);
    add(TrayMenuItem::Kind::separator, QString(), true, {});
    add(TrayMenuItem::Kind::normal, texts.exit(), false, m_actions.exitApp);
    m_menu = items;
    // The map is replaced before the icon gets the new menu, so its entries can be resolved as
    // soon as they show.
    m_menuActions = std::move(actions);
    m_icon.setContextMenu(m_menu);

    updateTrayTitle(state.showTrayTitle, traffic);
    co_return;
}

void TrayController::updateTrayTitle(bool show, const Traffic& traffic)
{
    if (m_destroyed)
        return;
    const QString title = show ? trayTrafficText(traffic) : QString();
    // Where no title can be shown, the text goes on a second line of the tooltip, under the
    // product name. An empty text clears the title or leaves the name alone.
    if (m_icon.supportsTitle())
        m_icon.setTitle(title);
    else
        m_icon.setToolTip(title.isEmpty() ? productName() : QString(productName() % u'\n' % title));
}

void TrayController::handleEvent(TrayEvent event, int menuItemId)
{
    switch (event) {
    case TrayEvent::leftButtonDown:
        if (m_actions.showMainWindow)
            m_actions.showMainWindow();
        return;
    case TrayEvent::rightButtonDown:
        if (m_actions.bringToFront)
            m_actions.bringToFront();
        m_icon.popUpContextMenu();
        return;
    case TrayEvent::leftButtonUp:
    case TrayEvent::rightButtonUp:
        return;
    case TrayEvent::menuItemClicked: {
        // An id of a menu that has been replaced since is no entry any more.
        const auto found = m_menuActions.constFind(menuItemId);
        if (found == m_menuActions.constEnd())
            return;
        // Copied because the action may rebuild the menu or destroy the tray, which would delete
        // the stored function while it runs.
        const std::function<void()> action = found.value();
        action();
        if (m_actions.resumeAndSchedulePause)
            m_actions.resumeAndSchedulePause();
        return;
    }
    }
}

void TrayController::destroy()
{
    if (m_destroyed)
        return;
    // Set before the icon is taken down, so an update that arrives during or after this cannot
    // show it again.
    m_destroyed = true;
    m_menuActions.clear();
    m_icon.destroy();
}

} // namespace vantorel
