#include "pages/main/NetworkDetector.h"

#include "common/AppLog.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QDateTime>
#include <QPointer>

namespace vantorel {

NetworkDetector::NetworkDetector(ProviderContainer& container, QNetworkAccessManager& network, QObject* parent)
    : QObject(parent)
    , m_container(container)
    , m_network(network)
{
}

NetworkDetector::~NetworkDetector()
{
    if (m_token)
        m_token->cancel();
}

QCoro::Task<void> NetworkDetector::runPublicIpCheck()
{
    if (!m_container.initProvider.value())
        co_return;
    const bool isStart = m_container.isStartProvider.value();
    if (!isStart && m_lastIsStart == false && state.value().ipInfo)
        co_return;
    // Two checks begun within one millisecond still get distinct stamps, so
    // the later one is always the newest.
    const qint64 now = std::max(QDateTime::currentMSecsSinceEpoch(), m_runStamp + 1);
    m_runStamp = now;
    if (m_token)
        m_token->cancel();
    auto token = std::make_shared<IpCheckCancelToken>();
    m_token = token;
    logAppMessage(QStringLiteral("checkIp start"));
    state.set(NetworkDetectionState { true, std::nullopt });
    m_lastIsStart = isStart;

    QPointer<NetworkDetector> self(this);
    QCoro::Task<IpLookupResult> query = queryIpServices(m_network, m_services, token, m_timeoutMs);
    const IpLookupResult result = co_await query;
    if (!self || self->m_runStamp != now)
        co_return; // a newer check decides
    if (self->m_token == token)
        self->m_token.reset();
    // Only every service failing is "timeout"; an error (a cancelled
    // check) keeps the card waiting for the next one.
    if (!result.success) {
        self->state.set(NetworkDetectionState { true, std::nullopt });
        co_return;
    }
    if (!result.data) {
        self->state.set(NetworkDetectionState { false, std::nullopt });
        co_return;
    }
    self->state.set(NetworkDetectionState { false, result.data });
}

void NetworkDetector::retryIpCheckIfIdle()
{
    const NetworkDetectionState& current = state.value();
    if (!current.ipInfo && !current.isLoading)
        incrementCounter(m_container.checkIpNumProvider);
}

} // namespace vantorel
