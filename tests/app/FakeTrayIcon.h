/*
 * Stores what the app passes to each setter in public fields, so a test can read it back, and
 * plays the user through click(). To choose a menu entry, a test gets its id from idOf() and
 * passes that to click().
 */
#pragma once

#include "app/platform/TrayIcon.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vantorel::test {

// Offscreen has no tray: this one records what the app puts into it.
class FakeTrayIcon final : public TrayIcon {
public:
    explicit FakeTrayIcon(bool hasTitle = true)
        : m_hasTitle(hasTitle)
    {
    }
    void setIcon(const QString& assetPath, bool isTemplate) override
    {
        icon = assetPath;
        templateIcon = isTemplate;
    }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setContextMenu(const QList<TrayMenuItem>& items) override
    {
        menu = items;
        ++menuSets;
    }
    bool supportsTitle() const override { return m_hasTitle; }
    void setTitle(const QString& text) override { title = text; }
    void popUpContextMenu() override { events.append(QStringLiteral("popUp")); }
    void destroy() override { destroyed = true; }
    void setEventHandler(EventHandler h) override { handler = std::move(h); }

    // Calls the stored handler without a check, so setEventHandler() must have run first.
    void click(TrayEvent event, int id = 0) { handler(event, id); }
    // Gives the first item with this label, or -1 when none has it. Only the top level of the menu
    // is searched.
    int idOf(const QString& label) const
    {
        for (const TrayMenuItem& item : menu)
            if (item.label == label)
                return item.id;
        return -1;
    }

    QString icon;
    bool templateIcon = false;
    QString toolTip;
    QList<TrayMenuItem> menu;
    int menuSets = 0;
    QString title;
    QStringList events;
    bool destroyed = false;
    EventHandler handler;

private:
    bool m_hasTitle;
};

} // namespace vantorel::test
