#pragma once

// The main pages' part of the composition root: what the dashboard, proxies,
// providers, connections, requests and logs pages find in their engine, and
// the page each of their navigation labels shows.

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;

namespace vantorel {

class AppController;
class CoreLifecycle;
class CoreService;
class ExternalProviders;
class MemoryMonitor;
class NetworkDetector;
class ProxySession;

struct MainPagesInputs {
    AppController* controller = nullptr;
    CoreService* service = nullptr;
    CoreLifecycle* lifecycle = nullptr;
    ProxySession* session = nullptr;
    ExternalProviders* providers = nullptr;
    NetworkDetector* networkDetector = nullptr;
    MemoryMonitor* memory = nullptr;
    // The save dialog over a prepared file (which it removes), and where
    // prepared files are made.
    std::function<QCoro::Task<std::optional<QString>>(QString name, QString source)> saveFile;
    QString temporaryFolder;
};

void installMainPages(QQmlEngine& engine, const MainPagesInputs& in);

} // namespace vantorel
