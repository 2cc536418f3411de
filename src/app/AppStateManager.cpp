/*
 * Turns changes of four state sources into app-level effects supplied as hooks. The constructor
 * subscribes a handler to each source it is given, and a handler drops pairs that compare equal
 * before it acts. Config saves go through the debouncer and IP checks through the throttler, while
 * group reloads and system DNS calls reach their hook directly.
 */
#include "app/AppStateManager.h"

#include "common/Debouncer.h"
#include "common/Throttler.h"

namespace vantorel {

AppStateManager::AppStateManager(
    AppStateInputs inputs, AppStateHooks hooks, Debouncer* debouncer, Throttler* throttler, QObject* parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
    , m_debouncer(debouncer)
    , m_throttler(throttler)
{
    // An empty source is skipped, so its reaction never starts by subscription. The subscriptions
    // are kept as members so that they last as long as this object.
    if (inputs.config)
        m_subscriptions.push_back(inputs.config(
            [this](const Config& previous, const Config& next) { onConfigChanged(previous, next); }, false));
    if (inputs.needUpdateGroups)
        m_subscriptions.push_back(inputs.needUpdateGroups(
            [this](const NeedUpdateGroupsState& previous, const NeedUpdateGroupsState& next) {
                onNeedUpdateGroupsChanged(previous, next);
            },
            false));
    if (inputs.checkIp)
        m_subscriptions.push_back(inputs.checkIp(
            [this](const CheckIpState& previous, const CheckIpState& next) { onCheckIpChanged(previous, next); },
            false));
    if (inputs.autoSetSystemDns)
        m_subscriptions.push_back(inputs.autoSetSystemDns(
            [this](const AutoSetSystemDnsState& previous, const AutoSetSystemDnsState& next) {
                onAutoSetSystemDnsChanged(previous, next);
            },
            false));
}

AppStateManager::~AppStateManager() = default;

Debouncer& AppStateManager::debouncer() const
{
    // The fallback is the shared instance, where timers are told apart by their FunctionTag.
    return m_debouncer ? *m_debouncer : Debouncer::instance();
}

Throttler& AppStateManager::throttler() const
{
    return m_throttler ? *m_throttler : Throttler::instance();
}

void AppStateManager::schedulePreferencesSave()
{
    // The configuration is read when the timer fires, so the last change of a burst is the one written.
    debouncer().debounce(
        FunctionTag::savePreferences,
        [this] {
            if (m_hooks.readConfig && m_hooks.saveConfig)
                m_hooks.saveConfig(m_hooks.readConfig());
        },
        kSaveDelay, this);
}

void AppStateManager::onConfigChanged(const Config& previous, const Config& next)
{
    if (previous == next)
        return;
    schedulePreferencesSave();
}

void AppStateManager::onNeedUpdateGroupsChanged(
    const NeedUpdateGroupsState& previous, const NeedUpdateGroupsState& next)
{
    if (previous == next)
        return;
    if (m_hooks.scheduleUpdateGroups)
        m_hooks.scheduleUpdateGroups();
}

void AppStateManager::onCheckIpChanged(const CheckIpState& previous, const CheckIpState& next)
{
    // Both flags must hold in the new state: (true, 4, true) to (true, 5, true) asks for a check,
    // but (true, 5, false) does not.
    if (previous == next || !next.a || !next.c)
        return;
    throttler().throttle(
        FunctionTag::checkIp,
        [this] {
            if (m_hooks.checkIp)
                m_hooks.checkIp();
        },
        kCheckIpDelay, false, this);
}

void AppStateManager::onAutoSetSystemDnsChanged(
    const AutoSetSystemDnsState& previous, const AutoSetSystemDnsState& next)
{
    if (previous == next || !m_hooks.setSystemDns)
        return;
    // Only (true, true) gives false, which adds the resolver; (true, false), (false, true) and
    // (false, false) all ask for a restore.
    m_hooks.setSystemDns(!(next.a && next.b));
}

} // namespace vantorel
