#pragma once

#include "store/CoreActions.h"

namespace vantorel {

class ProxySession;
class SetupPipeline;

// The core layer's side of the app controller's core actions: applies go to
// the setup pipeline, sessions and group reloads to the proxy session.
class CoreControl final : public CoreActions {
public:
    CoreControl(SetupPipeline& pipeline, ProxySession& session);

    QCoro::Task<QString> applyProfile(bool force, bool silent) override;
    QCoro::Task<void> updateRunningStatus(bool running, bool isInit) override;
    QCoro::Task<void> updateGroups() override;

private:
    SetupPipeline& m_pipeline;
    ProxySession& m_session;
};

} // namespace vantorel
