#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace vantorel {

// "Vantorel/v<version> clash-verge Platform/macos".
QString subscriptionUserAgent(const QString& version);

// One downloaded answer: the body as raw bytes and the header lines.
struct SubscriptionResponse final {
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    // The single value of a header (name without regard to case); none when
    // absent. Throws ProfileError when the header came more than once.
    std::optional<QString> singleHeader(const QByteArray& name) const;
};

// The bounds of one subscription download.
struct SubscriptionLimits final {
    // No byte from the server for this long ends the download.
    std::chrono::milliseconds inactivity { 30000 };
    // The whole download, redirects included.
    std::chrono::milliseconds total { 300000 };
    int maxRedirects = 5;
    qint64 maxBodyBytes = 64LL * 1024 * 1024;
};

// Fetches subscription URLs. The requests go through the given network access
// manager, whose proxy choice the app sets; certificates are verified as usual.
class SubscriptionDownloader final {
public:
    using Limits = SubscriptionLimits;


    // userAgentOverride is read for every request (the settings' global UA);
    // blank means the subscription User-Agent.
    SubscriptionDownloader(QNetworkAccessManager& network, std::function<QString()> userAgentOverride = {},
        QString appVersion = {}, Limits limits = Limits());

    // The User-Agent the next request sends.
    QString userAgent() const;
    const Limits& limits() const { return m_limits; }

    // One GET. Failures are logged and raised as ProfileError: a status outside
    // 200–299 as the network-exception text, an unknown failure as the
    // unknown-network-error text, any other failure with its own text.
    QCoro::Task<SubscriptionResponse> downloadProfileFile(QString url);

private:
    QCoro::Task<SubscriptionResponse> fetch(QString url);

    QNetworkAccessManager& m_network;
    std::function<QString()> m_userAgentOverride;
    QString m_appVersion;
    Limits m_limits;
};

} // namespace vantorel
