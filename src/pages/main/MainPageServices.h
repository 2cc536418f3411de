#pragma once

// What the dashboard's view models use beyond the providers, handed to a QML
// engine by the composition root (or a test) before the page is created.

#include "model/Enums.h"

#include <QCoroTask>

#include <functional>

class QObject;
class QQmlEngine;
class QNetworkAccessManager;

namespace vantorel {

class AppController;
class Debouncer;
class NetworkDetector;
class MemoryMonitor;

struct MainPageServices {
    AppController* controller = nullptr;
    // Default: the app's Debouncer.
    Debouncer* debouncer = nullptr;
    // The outbound-mode change; the app controller's changeMode when empty.
    std::function<void(Mode)> changeMode;
    // Restarts the core; not awaited by the views.
    std::function<void()> restartCore;
    // Asks the user to confirm a text; resolves true on confirmation.
    std::function<QCoro::Task<bool>(QString)> confirm;
    NetworkDetector* networkDetector = nullptr;
    MemoryMonitor* memory = nullptr;
    // Sends forceGc to the core; its answer is ignored.
    std::function<void()> forceGc;
};

void installMainPageServices(QQmlEngine& engine, const MainPageServices& services);
// The services of the engine that created the object; none outside QML.
const MainPageServices* mainPageServices(const QObject* object);

} // namespace vantorel
