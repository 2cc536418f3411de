#pragma once

#include "store/listeners/CoreFeedActions.h"

namespace vantorel {

class ConfigUpdateQueue;
class CoreService;

// The core layer's side of the core-state listener: the listener debounces,
// so a push runs the update at once.
class CoreFeed final : public CoreFeedActions {
public:
    CoreFeed(ConfigUpdateQueue& updates, CoreService& service);

    QCoro::Task<> runConfigUpdate() override;
    QCoro::Task<> startLog() override;
    QCoro::Task<> stopLog() override;

private:
    ConfigUpdateQueue& m_updates;
    CoreService& m_service;
};

} // namespace vantorel
