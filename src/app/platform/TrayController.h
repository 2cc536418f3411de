#pragma once

#include "app/platform/TrayIcon.h"
#include "model/protocol/Traffic.h"
#include "model/state/TrayState.h"

#include <QCoroTask>
#include <QHash>

#include <functional>

namespace vantorel {

// What the tray's entries and clicks do; wired to the window and the exit sequence.
struct TrayActions final {
    std::function<void()> showMainWindow;
    // Brings the app in front of other applications before its menu opens.
    std::function<void()> bringToFront;
    std::function<void()> exitApp;
    // After a menu action: draw again, and pause drawing later unless the window returns.
    std::function<void()> resumeAndSchedulePause;
};

// Builds the tray (icon, tool tip "Vantorel", Show and Exit, the speed title)
// from the current state and answers its clicks.
class TrayController final {
public:
    static QString productName() { return QStringLiteral("Vantorel"); }
    static QString iconAsset() { return QStringLiteral("assets/images/icon/status_1.png"); }

    TrayController(TrayIcon& icon, std::function<TrayState()> trayState, std::function<Traffic()> newestTraffic,
        TrayActions actions);

    QCoro::Task<> updateTray();
    // Where the tray has no title, the speeds go into the tool tip.
    void updateTrayTitle(bool show, const Traffic& traffic);
    void handleEvent(TrayEvent event, int menuItemId);
    void destroy();

    const QList<TrayMenuItem>& menu() const { return m_menu; }

private:
    TrayIcon& m_icon;
    std::function<TrayState()> m_trayState;
    std::function<Traffic()> m_newestTraffic;
    TrayActions m_actions;
    QList<TrayMenuItem> m_menu;
    QHash<int, std::function<void()>> m_menuActions;
    int m_nextId = 1;
    bool m_destroyed = false;
};

} // namespace vantorel
