#pragma once

// The account pages' part of the composition root: what the sign-in flow, the
// panel home and the account tab find in their engine, the start-up sync's
// status card, and the pages of the panel and account labels.

#include "model/protocol/Proxy.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;
class QUrl;

namespace vantorel {

class AccountApi;
class AccountSession;
class AppController;
class CoreLifecycle;
class CoreService;
class HostDiscovery;
class ProviderContainer;
class ProxySession;
class SessionSignOut;
class SubscriptionSync;

struct PanelPagesInputs {
    AppController* controller = nullptr;
    ProviderContainer* container = nullptr;
    // The exit countries of the node list's flags.
    CoreService* service = nullptr;
    AccountApi* api = nullptr;
    AccountSession* session = nullptr;
    // Serves the sign-in pages; none leaves them on the stored address.
    HostDiscovery* discovery = nullptr;
    SubscriptionSync* sync = nullptr;
    SessionSignOut* signOut = nullptr;
    CoreLifecycle* lifecycle = nullptr;
    ProxySession* proxySession = nullptr;
    // The node list's delay tests (the given test address, else the app's).
    std::function<QCoro::Task<void>(QList<Proxy>, std::optional<QString> testUrl)> delayTestProxies;
    // Opens an address in the browser: whether it could.
    std::function<bool(const QUrl&)> openUrl;
    // The save dialog over a prepared file (which it removes), and where
    // prepared files are made.
    std::function<QCoro::Task<std::optional<QString>>(QString name, QString source)> saveFile;
    QString temporaryFolder;
};

void installPanelPages(QQmlEngine& engine, const PanelPagesInputs& in);

} // namespace vantorel
