#pragma once

// What the core listener asks of the core layer besides the app controller's
// core control: pushing the live settings and switching log streaming. The
// core layer implements it and hands it over at start-up.

#include <QCoroTask>

namespace vantorel {

class CoreFeedActions {
public:
    virtual ~CoreFeedActions() = default;

    // One updateConfig request with the current UpdateParams, now (the
    // listener has already debounced the burst).
    virtual QCoro::Task<> runConfigUpdate() = 0;
    virtual QCoro::Task<> startLog() = 0;
    virtual QCoro::Task<> stopLog() = 0;
};

} // namespace vantorel
