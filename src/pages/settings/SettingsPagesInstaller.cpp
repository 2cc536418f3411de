/*
 * Hands a QML engine what its settings and backup pages need, and registers the views of the tools
 * and resources labels. The inputs are copied into two service structs, partly as they are and
 * partly wrapped in closures over the controller, the core service and the prune cache. Those
 * closures hold raw pointers, so the objects must outlive every call made through them.
 */
#include "pages/settings/SettingsPagesInstaller.h"

#include "common/Detached.h"
#include "core/CoreService.h"
#include "pages/settings/BackupViewModel.h"
#include "pages/settings/SettingsPageServices.h"
#include "pages/settings/SettingsPages.h"
#include "profiles/PruneCache.h"
#include "shell/HomeShellModel.h"
#include "store/AppController.h"

#include <QUrl>

namespace vantorel {

namespace {

// The apply skips the setup-state comparison; its message is not needed.
QCoro::Task<> reapplyProfileForced(AppController* controller)
{
    QCoro::Task<QString> applying = controller->applyProfile(true);
    co_await applying;
}

} // namespace

void installSettingsPages(QQmlEngine& engine, const SettingsPagesInputs& in)
{
    installSettingsPageController(engine, in.controller);
    // The pointers are copied to locals so that the closures capture them by value and do not
    // refer to the inputs, which may be gone when a page calls.
    CoreService* service = in.service;
    AppController* controller = in.controller;
    SettingsPageServices settings;
    settings.landing = in.landing;
    // The lambda is not a coroutine itself. The pointer goes as a parameter into the coroutine's
    // own frame, so a suspended apply does not depend on the lambda still existing.
    settings.reapplyProfile = [controller] { return reapplyProfileForced(controller); };
    settings.scheduleApplyProfile = in.scheduleApplyProfile;
    settings.hotKeyCode = in.hotKeyCode;
    settings.heldModifiers = in.heldModifiers;
    settings.updateGeoData = [service](UpdateGeoDataParams params) { return service->updateGeoData(std::move(params)); };
    settings.homeDir = in.homeDir;
    settings.crashCore = [service] { runDetached(service->crash(), QStringLiteral("crash test")); };
    PruneCache* prune = in.prune;
    settings.pruneUnusedData = [prune] { return prune->pruneUnusedFiles(); };
    settings.clearAllAppData = in.clearAllAppData;
    installSettingsPageServices(engine, std::move(settings));

    BackupPageServices backup;
    backup.backup = in.backup;
    backup.saveFile = in.saveFile;
    backup.pickFile = in.pickFile;
    installBackupPageServices(engine, std::move(backup));

    HomeShellModel::setPageSource(PageLabel::tools, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Settings/ToolsPage.qml")));
    HomeShellModel::setPageSource(
        PageLabel::resources, QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Settings/ExternalResourcesPage.qml")));
    // The tools page's cards open the shell's page of their label.
    setNavigationPageSources(&HomeShellModel::pageSource);
}

} // namespace vantorel
