#pragma once

#include "model/protocol/Delay.h"
#include "model/protocol/Log.h"
#include "model/protocol/TrackerInfo.h"

#include <QCoroTask>
#include <QString>

namespace vantorel {

// Receives the core's events from the CoreEventDispatcher. The asynchronous
// handlers are started, not awaited: events keep flowing while they wait.
class CoreEventListener {
public:
    virtual ~CoreEventListener() = default;

    virtual void onLog(const Log& log) = 0;
    virtual void onDelay(const Delay& delay) = 0;
    virtual void onRequest(const TrackerInfo& request) = 0;
    // The name of a proxy or rule provider that the core has loaded.
    virtual QCoro::Task<> onLoaded(QString providerName) = 0;
    virtual QCoro::Task<> onCrash(QString message) = 0;
};

} // namespace vantorel
