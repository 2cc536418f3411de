#pragma once

// The notifier behind the network detection card: runs public-IP checks, each
// replacing the one before. The newest check always decides the state.

#include "model/state/NetworkDetectionState.h"
#include "pages/main/IpLookup.h"
#include "store/state/StateProvider.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

class QNetworkAccessManager;

namespace vantorel {

class ProviderContainer;

class NetworkDetector final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NetworkDetector)

public:
    NetworkDetector(ProviderContainer& container, QNetworkAccessManager& network, QObject* parent = nullptr);
    ~NetworkDetector() override;

    // networkDetectionProvider: loading with no address until the first check ends.
    StateProvider<NetworkDetectionState> state { QStringLiteral("networkDetectionProvider"),
        NetworkDetectionState { true, std::nullopt } };

    void setServices(QList<IpLookupService> services) { m_services = std::move(services); }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    qint64 runStamp() const { return m_runStamp; }

    QCoro::Task<void> runPublicIpCheck();
    // Increments checkIpNumProvider when there is neither a result nor a check running.
    void retryIpCheckIfIdle();

private:
    ProviderContainer& m_container;
    QNetworkAccessManager& m_network;
    QList<IpLookupService> m_services = defaultIpLookupServices();
    int m_timeoutMs = kIpLookupTimeoutMs;
    std::optional<bool> m_lastIsStart;
    std::shared_ptr<IpCheckCancelToken> m_token;
    qint64 m_runStamp = 0;
};

} // namespace vantorel
