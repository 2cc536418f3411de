/*
 * Maps the More tab's destinations to their QML views and opens them. morePageSource is the one
 * table of addresses, and PanelMoreNavigator's invokable methods let QML open a page without
 * knowing its address. Most of them go through open(), which pushes a panel page, while the
 * advanced configuration takes the settings pages' route. registerMorePages separately hands the
 * tab's view and the update dialog's view to the shell.
 */
#include "pages/panel/more/MorePages.h"

#include "common/Detached.h"
#include "components/Sheets.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/home/PanelHelpers.h"
#include "pages/panel/tickets/TicketRoutes.h"
#include "pages/settings/SettingsPages.h"
#include "shell/HomeShellModel.h"
#include "shell/PageRoutes.h"
#include "store/ProviderContainer.h"


namespace vantorel {

namespace {

// Expects a bare file name in Latin-1, such as "RunLogPage.qml", and appends it to the resource
// folder of the More pages.
QUrl panelView(const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/more/") + QString::fromLatin1(file));
}

QUrl pagePlace()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Shell/PagePlace.qml"));
}

} // namespace

// The switch has no default, so a compiler can warn about an enumerator without a case. A value
// outside the enum ends at the placeholder page.
QUrl morePageSource(MorePage page)
{
    switch (page) {
    case MorePage::tickets:
        return ticketsPageSource();
    case MorePage::preferences:
        return panelView("PanelPreferencesPage.qml");
    case MorePage::basicSettings:
        return panelView("PanelBasicSettingsPage.qml");
    case MorePage::advancedConfig:
        return settingsPageSource(QStringLiteral("panelAdvancedConfig"));
    case MorePage::about:
        return panelView("PanelAboutPage.qml");
    case MorePage::runLog:
        return panelView("RunLogPage.qml");
    }
    return pagePlace();
}

QUrl moreTabSource()
{
    return panelView("PanelMoreView.qml");
}

QUrl updateDialogSource()
{
    return panelView("UpdateDialog.qml");
}

void registerMorePages()
{
    HomeShellModel::setPageSource(PageLabel::more, moreTabSource());
    setShellRouteSource(ShellRoute::updateDialog, updateDialogSource());
}

PanelMoreNavigator::PanelMoreNavigator(QObject* parent)
    : QObject(parent)
{
}

PanelMoreNavigator::~PanelMoreNavigator() = default;

void PanelMoreNavigator::openTickets()
{
    open(MorePage::tickets);
}
void PanelMoreNavigator::openPreferences()
{
    open(MorePage::preferences);
}
void PanelMoreNavigator::openBasicSettings()
{
    open(MorePage::basicSettings);
}
void PanelMoreNavigator::openAdvancedConfig()
{
    // A settings page: it opens and closes the way the settings pages do.
    runDetached(openPage(morePageSource(MorePage::advancedConfig)), QStringLiteral("open advanced configuration"));
}
void PanelMoreNavigator::openAbout()
{
    open(MorePage::about);
}
void PanelMoreNavigator::openRunLog()
{
    open(MorePage::runLog);
}

// The navigator passes itself as the context object of the push, next to the address looked up for
// the page.
void PanelMoreNavigator::open(MorePage page)
{
    pushPanelPage(this, morePageSource(page));
}

} // namespace vantorel
