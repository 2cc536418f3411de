/*
 * Debounces requests for a settings update and sends the latest settings to a connected core.
 * queueConfigUpdate() schedules runConfigUpdate(), which awaits updateConfig(), turns its
 * exceptions into one report and then signals the end. The inputs are read when the update runs,
 * not when it is queued.
 */
#include "core/ConfigUpdateQueue.h"

#include "common/Debouncer.h"
#include "core/CoreError.h"
#include "core/CoreService.h"

#include <QPointer>

#include <exception>

using namespace Qt::StringLiterals;

namespace vantorel {

ConfigUpdateQueue::ConfigUpdateQueue(CoreService& service, ConfigUpdateInputs inputs, Options options, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_inputs(std::move(inputs))
    , m_options(options)
{
}

ConfigUpdateQueue::~ConfigUpdateQueue() = default;

Debouncer& ConfigUpdateQueue::debouncer() const
{
    return m_options.debouncer ? *m_options.debouncer : Debouncer::instance();
}

void ConfigUpdateQueue::queueConfigUpdate()
{
    // An unset callback counts as not initialised, so nothing is queued.
    if (!m_inputs.isInitialised || !m_inputs.isInitialised())
        return;
    debouncer().debounce(
        FunctionTag::updateConfig, [this] { runConfigUpdate(); }, m_options.window, this);
}

QCoro::Task<> ConfigUpdateQueue::runConfigUpdate()
{
    // The object can be destroyed during the wait; no member may be touched afterwards until this
    // pointer is checked.
    QPointer<ConfigUpdateQueue> self(this);
    QString failure;
    try {
        co_await updateConfig();
    } catch (const CoreError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"unknown error"_s;
    }
    if (!self)
        co_return;
    if (!failure.isEmpty() && m_inputs.reportFailure)
        m_inputs.reportFailure(failure);
    // Also emitted when nothing was sent, for example because the core was not connected.
    Q_EMIT updateFinished();
}

QCoro::Task<> ConfigUpdateQueue::updateConfig()
{
    QPointer<ConfigUpdateQueue> self(this);
    if (m_inputs.coreStatus.value() != CoreStatus::connected)
        co_return;
    UpdateParams params = m_inputs.updateParams ? m_inputs.updateParams() : UpdateParams {};
    if (m_inputs.authorizeCore) {
        const Result<bool> authorised = co_await m_inputs.authorizeCore(params.tun.enable);
        if (!self)
            co_return;
        // The authorisation restarted the core, and that restart applies the configuration.
        if (authorised.type == ResultType::error)
            co_return;
    }
    // Read again after the authorisation, which may have changed whether the tunnel can really be
    // enabled.
    params.tun.enable = m_inputs.realTunEnabled ? m_inputs.realTunEnabled() : params.tun.enable;
    const QString answer = co_await m_service.updateConfig(std::move(params));
    // An empty answer means success; other text is an error message, which runConfigUpdate()
    // catches and reports.
    if (!answer.isEmpty())
        throw CoreError(answer);
}

} // namespace vantorel
