#pragma once

// What the panel pages' view models use beyond the providers, handed to a QML
// engine by the composition root (or a test) before a panel page is created.

#include "model/Enums.h"
#include "model/protocol/Proxy.h"
#include "pages/panel/more/WebEngineLoader.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QQmlEngine;

namespace vantorel {

class AccountApi;
class DebugLogFile;
class AccountSession;
class LoginHandoff;
class ProviderContainer;
class ProxyFamilies;
class SessionSignOut;
class SubscriptionSync;

struct PanelPageServices {
    ProviderContainer* container = nullptr;
    AccountApi* api = nullptr;
    AccountSession* session = nullptr;
    // The account API base URL, waiting for the discovery at most this long
    // (the discovery itself goes on); none when it found nothing in time.
    std::function<QCoro::Task<std::optional<QString>>(std::chrono::milliseconds)> waitForBaseUrl;
    // Sets up the subscription profile, stores the token and signs in.
    std::function<QCoro::Task<void>(QString)> finishLogin;
    // Opens a link outside the app; false when it was refused or failed.
    std::function<bool(const QUrl&)> openUrl;
    // Pushes a page in an app page route on the root navigator; the shell's
    // root view does it when not given.
    std::function<void(const QUrl&, const QVariantMap&)> pushPage;
    // Back to the root navigator's first route; the shell's root view does
    // it when not given.
    std::function<void()> popToFirstRoute;
    // After a completed purchase: the cached user data synced again; never fails.
    std::function<QCoro::Task<void>()> syncAfterPayment;
    // The quiet sync after the store web page, without waiting for it.
    std::function<void()> syncAndRequestPanelRefresh;
    // Made by installPanelPageServices when not given.
    std::shared_ptr<LoginHandoff> handoff;
    std::shared_ptr<ProxyFamilies> families;

    // The panel home, node list, account page and status card.
    SubscriptionSync* sync = nullptr;
    SessionSignOut* signOut = nullptr;
    // Starts or stops the proxy session (the app controller's).
    std::function<QCoro::Task<void>(bool running, bool isInit)> updateRunningStatus;
    // The core restarted with the profile as it is now; a running session resumes.
    std::function<QCoro::Task<void>()> restartCore;
    // The core's debounced selection of a proxy in a group.
    std::function<void(const QString& group, const QString& proxy)> switchGlobalToLanding;
    std::function<QCoro::Task<void>(QList<Proxy>, std::optional<QString> testUrl)> delayTestProxies;
    // The app controller's mode change; when empty only the stored mode changes.
    std::function<void(Mode)> changeMode;
    // The store; completes when the user has left it. When empty the
    // shell's store opener runs.
    std::function<QCoro::Task<void>(QObject* context)> openStore;
    // The clock of the alert's rules.
    std::function<QDateTime()> now;
    // The update dialog with the update's message and link; the shell's when not given.
    std::function<void(const QString&, const QString&)> showUpdateDialog;
    // The save dialog over a prepared file, which it removes: the chosen
    // path, none when cancelled; throws when the copy fails.
    std::function<QCoro::Task<std::optional<QString>>(QString, QString)> saveFile;
    // Where prepared files are made (the system's temporary folder when empty).
    QString temporaryFolder;
    // The clipboard's text; the application's clipboard when not given.
    std::function<void(const QString&)> copyText;
    // The debug-log file the run log shows; the app's when not given.
    DebugLogFile* debugLog = nullptr;
    // The web view's engine; the plug-in beside the program when not given.
    std::function<WebEngineLoad()> loadWebEngine;
};

void installPanelPageServices(QQmlEngine& engine, PanelPageServices services);
// The services of the engine that created the object; none outside QML.
const PanelPageServices* panelPageServices(const QObject* object);

} // namespace vantorel
