#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace vantorel {

// One entry of the tray's context menu as the tray shows it.
struct TrayMenuItem final {
    enum class Kind { normal, separator };
    int id = 0;
    Kind kind = Kind::normal;
    QString label;
    bool disabled = false;

    friend bool operator==(const TrayMenuItem&, const TrayMenuItem&) = default;
};

enum class TrayEvent { leftButtonDown, leftButtonUp, rightButtonDown, rightButtonUp, menuItemClicked };

// The platform's tray icon with its menu and, where the platform has one, its title.
class TrayIcon {
public:
    using EventHandler = std::function<void(TrayEvent event, int menuItemId)>;

    virtual ~TrayIcon() = default;

    // assetPath: "assets/…" of the app's images; a template image is drawn by
    // the menu bar in its own colour.
    virtual void setIcon(const QString& assetPath, bool isTemplate) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void setContextMenu(const QList<TrayMenuItem>& items) = 0;
    // False where the tray has no title beside the icon.
    virtual bool supportsTitle() const = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void popUpContextMenu() = 0;
    // Removes the icon for good.
    virtual void destroy() = 0;
    virtual void setEventHandler(EventHandler handler) = 0;
};

} // namespace vantorel
