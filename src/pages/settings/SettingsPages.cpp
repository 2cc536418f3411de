/*
 * Maps settings entries and navigation labels to the QML views they open, and pushes those views
 * as pages. Entries are looked up in a table that starts with the pages listed here and can be
 * changed at run time, while labels go through a resolver function that is set from outside. Both
 * lookups fall back to the same place page, so neither returns an empty URL. The table and the
 * resolver are shared by the whole process, not kept per engine.
 */
#include "pages/settings/SettingsPages.h"

#include "common/EnumInfo.h"
#include "common/Detached.h"
#include "components/RouteHelpers.h"
#include "components/Sheets.h"

#include <QHash>

namespace vantorel {

namespace {

const QString kPagePlace = QStringLiteral("qrc:/qt/qml/Vantorel/Shell/PagePlace.qml");

QUrl ownPage(const char* file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Settings/") + QLatin1String(file));
}

// Built at the first call and returned by reference, so inserts and removals made through it last.
QHash<QString, QUrl>& sources()
{
    static QHash<QString, QUrl> table {
        { QStringLiteral("basicConfig"), ownPage("BasicConfigPage.qml") },
        { QStringLiteral("advancedConfig"), ownPage("AdvancedConfigPage.qml") },
        { QStringLiteral("application"), ownPage("ApplicationSettingsPage.qml") },
        { QStringLiteral("network"), ownPage("NetworkPage.qml") },
        { QStringLiteral("dns"), ownPage("DnsPage.qml") },
        { QStringLiteral("script"), ownPage("ScriptsPage.qml") },
        { QStringLiteral("backupAndRestore"), ownPage("BackupAndRestorePage.qml") },
        { QStringLiteral("theme"), ownPage("ThemeSettingsPage.qml") },
        { QStringLiteral("addedRules"), ownPage("GlobalAddedRulesPage.qml") },
        { QStringLiteral("hotkeyManagement"), ownPage("HotkeyManagementPage.qml") },
        { QStringLiteral("developer"), ownPage("DeveloperPage.qml") },
        { QStringLiteral("landingProxy"), ownPage("LandingProxyPage.qml") },
        { QStringLiteral("panelAdvancedConfig"), ownPage("PanelAdvancedConfigPage.qml") },
    };
    return table;
}

std::function<QUrl(PageLabel)>& navigationSources()
{
    static std::function<QUrl(PageLabel)> resolve;
    return resolve;
}

} // namespace

void setSettingsPageSource(const QString& entry, const QUrl& source)
{
    // Removing works on the initial entries too: after an empty URL for "dns",
    // settingsPageSource("dns") gives the page place.
    if (source.isEmpty())
        sources().remove(entry);
    else
        sources().insert(entry, source);
}

QUrl settingsPageSource(const QString& entry)
{
    return sources().value(entry, QUrl(kPagePlace));
}

void setNavigationPageSources(std::function<QUrl(PageLabel)> resolve)
{
    navigationSources() = std::move(resolve);
}

QUrl navigationPageSource(PageLabel label)
{
    // The resolver may be unset, and calling an empty std::function throws, hence the test. An
    // empty URL from the resolver ends at the page place as well.
    const QUrl source = navigationSources() ? navigationSources()(label) : QUrl();
    return source.isEmpty() ? QUrl(kPagePlace) : source;
}

SettingsPages::SettingsPages(QObject* parent)
    : SettingsPageModel(parent)
{
}

SettingsPages::~SettingsPages() = default;

void SettingsPages::open(const QString& entry)
{
    push(settingsPageSource(entry));
}

void SettingsPages::openNavigationPage(const QString& label)
{
    if (const auto page = enumFromName<PageLabel>(label))
        push(navigationPageSource(*page));
}

void SettingsPages::leave(QObject* context)
{
    popIfCurrent(context);
}

void SettingsPages::push(const QUrl& view)
{
    // The task runs detached, so the QML call that led here does not wait for the page.
    runDetached(openPage(view), QStringLiteral("open settings page"));
}

} // namespace vantorel
