#pragma once

// The public-IP lookup services and the race between them: every service is
// asked at once and the first usable answer wins.

#include "model/state/IpInfo.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vantorel {

// One lookup service: where to ask and under which keys the answer names the
// address and the country.
struct IpLookupService {
    QUrl url;
    QString ipKey;
    QString countryKey;
};

// The seven services, in order. The fifth speaks plain HTTP: it has no TLS
// endpoint, and its answer names only an address and a country.
QList<IpLookupService> defaultIpLookupServices();

// The answer reader: none when either key is missing or not a text.
std::optional<IpInfo> readIpLookupAnswer(const IpLookupService& service, const QByteArray& body);

// Cancelling aborts every request of the check that holds the token.
class IpCheckCancelToken final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IpCheckCancelToken)
public:
    IpCheckCancelToken() = default;
    void cancel();
    bool isCancelled() const { return m_cancelled; }
Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

struct IpLookupResult {
    // false: an error (message says which; "cancelled" when the token was).
    bool success = false;
    std::optional<IpInfo> data;
    QString message;
};

inline constexpr int kIpLookupTimeoutMs = 10000;

QCoro::Task<IpLookupResult> queryIpServices(QNetworkAccessManager& network, QList<IpLookupService> services,
    std::shared_ptr<IpCheckCancelToken> token, int timeoutMs = kIpLookupTimeoutMs);

} // namespace vantorel
