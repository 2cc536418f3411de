#pragma once

// What the app controller offers of proxy core control. The core layer
// implements it and registers it with the controller at start-up, so the
// state layer never includes the layer above it.

#include <QCoroTask>
#include <QString>

namespace vantorel {

class CoreActions {
public:
    virtual ~CoreActions() = default;
    // Applies the current profile to the core; empty text on success, else the
    // error shown to the user. force skips the setup-state check, silent the
    // loading indicator.
    virtual QCoro::Task<QString> applyProfile(bool force, bool silent) = 0;
    // Starts (true) or stops (false) the proxy session.
    virtual QCoro::Task<void> updateRunningStatus(bool running, bool isInit) = 0;
    // Reloads the proxy groups from the core.
    virtual QCoro::Task<void> updateGroups() = 0;
};

} // namespace vantorel
