#pragma once

// What the proxies page uses beyond the providers, given to its view model by
// the composition root (or a test). Each call is optional; a missing one is
// skipped.

#include "pages/main/proxies/DelayTester.h"

#include <QCoroTask>
#include <QString>

#include <functional>

class QObject;
class QQmlEngine;

namespace vantorel {

class AppController;
class Debouncer;

struct ProxiesPageServices {
    AppController* controller = nullptr;
    // What the switches wait on; the app's debouncer when null.
    Debouncer* debouncer = nullptr;
    // The core's delay test of one proxy (asyncTestDelay).
    TestDelayCall testDelay;
    // Switches the core's group to proxy; the page debounces the calls.
    std::function<QCoro::Task<QString>(QString group, QString proxy)> changeProxy;
    // Runs after a switch: closes (true) or resets the core's connections.
    std::function<void(bool close)> afterChange;
    // Debounced group reload (tag updateGroups).
    std::function<void()> scheduleUpdateGroups;
    // A general toast.
    std::function<void(QString)> showMessage;
};

void installProxiesPageServices(QQmlEngine& engine, ProxiesPageServices services);
// The services of the engine that created the object; none outside QML.
const ProxiesPageServices* proxiesPageServices(const QObject* object);

} // namespace vantorel
