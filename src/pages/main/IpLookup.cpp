/*
 * Asks all given services at once for the public address and country and returns the first usable
 * answer. Each reply handler reports a success or a failure to a shared race object, and the
 * token's signal reports a cancellation to it. The coroutine sleeps until the race is finished,
 * then aborts the remaining requests. It also cancels the token at the end, so a token serves one
 * check only.
 */
#include "pages/main/IpLookup.h"

#include <QCoroSignal>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

namespace vantorel {

namespace {

const QByteArray kUserAgent = QByteArrayLiteral(
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36");

// Holds the pending result of one check; the first completion wins.
class IpLookupRace final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IpLookupRace)
public:
    explicit IpLookupRace(int services)
        : m_services(services)
    {
    }
    void complete(IpLookupResult result)
    {
        if (m_done)
            return;
        // Set before the signal, because the waiting coroutine reads the result once it resumes.
        m_done = true;
        m_result = std::move(result);
        Q_EMIT finished();
    }
    void fail()
    {
        // Each service may report only one failure. With seven services the seventh failure ends
        // the race as a success without data: no answer is not treated as an error.
        if (++m_failures == m_services)
            complete(IpLookupResult { true, std::nullopt, {} });
    }
    bool done() const { return m_done; }
    IpLookupResult result() const { return m_result; }
Q_SIGNALS:
    void finished();

private:
    int m_services;
    int m_failures = 0;
    bool m_done = false;
    IpLookupResult m_result;
};

} // namespace

QList<IpLookupService> defaultIpLookupServices()
{
    return {
        { QUrl(QStringLiteral("https://ipwho.is/")), QStringLiteral("ip"), QStringLiteral("country_code") },
        { QUrl(QStringLiteral("https://api.myip.com/")), QStringLiteral("ip"), QStringLiteral("cc") },
        { QUrl(QStringLiteral("https://ipapi.co/json")), QStringLiteral("ip"), QStringLiteral("country_code") },
        { QUrl(QStringLiteral("https://ident.me/json")), QStringLiteral("ip"), QStringLiteral("cc") },
        { QUrl(QStringLiteral("http://ip-api.com/json")), QStringLiteral("query"), QStringLiteral("countryCode") },
        { QUrl(QStringLiteral("https://api.ip.sb/geoip")), QStringLiteral("ip"), QStringLiteral("country_code") },
        { QUrl(QStringLiteral("https://ipinfo.io/json")), QStringLiteral("ip"), QStringLiteral("country") },
    };
}

std::optional<IpInfo> readIpLookupAnswer(const IpLookupService& service, const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // A body that does not parse gives a null document, so broken JSON and a top-level array both
    // end here.
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue ip = object.value(service.ipKey);
    const QJsonValue country = object.value(service.countryKey);
    if (!ip.isString() || !country.isString())
        return std::nullopt;
    return IpInfo { ip.toString(), country.toString() };
}

void IpCheckCancelToken::cancel()
{
    // The signal goes out once at most, however often this is called.
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

// The services are taken by value because the coroutine outlives the call expression; the network
// manager is only referenced and must live until the task ends.
QCoro::Task<IpLookupResult> queryIpServices(QNetworkAccessManager& network, QList<IpLookupService> services,
    std::shared_ptr<IpCheckCancelToken> token, int timeoutMs)
{
    if (!token)
        token = std::make_shared<IpCheckCancelToken>();
    // Without this an empty list would wait forever, as no reply could ever complete the race.
    if (services.isEmpty())
        co_return IpLookupResult { true, std::nullopt, {} };
    auto race = std::make_shared<IpLookupRace>(int(services.size()));
    // Guarded pointers, since a finished reply deletes itself while the coroutine is still
    // suspended.
    QList<QPointer<QNetworkReply>> replies;
    for (const IpLookupService& service : services) {
        QNetworkRequest request(service.url);
        request.setRawHeader("User-Agent", kUserAgent);
        request.setRawHeader("Accept", "application/json");
        request.setTransferTimeout(timeoutMs);
        QNetworkReply* reply = network.get(request);
        replies.append(reply);
        QObject::connect(reply, &QNetworkReply::finished, race.get(), [race, reply, service]() {
            reply->deleteLater();
            if (race->done())
                return;
            if (reply->error() == QNetworkReply::OperationCanceledError) {
                // A transfer time-out is reported as a cancellation too.
                race->fail();
                return;
            }
            // Without an HTTP answer the attribute is missing and reads as 0, which counts as a
            // failure below.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
            if (status != 200 || body.isEmpty()) {
                race->fail();
                return;
            }
            if (auto info = readIpLookupAnswer(service, body))
                race->complete(IpLookupResult { true, std::move(info), {} });
            else
                race->fail(); // "invalid json"
        });
    }
    QObject::connect(token.get(), &IpCheckCancelToken::cancelled, race.get(), [race]() {
        race->complete(IpLookupResult { false, std::nullopt, QStringLiteral("cancelled") });
    });
    // A token cancelled before the connect above sends no further signal, so its state is checked
    // here.
    if (token->isCancelled())
        race->complete(IpLookupResult { false, std::nullopt, QStringLiteral("cancelled") });
    // Waiting for a signal that has already been sent would never resume.
    if (!race->done())
        co_await qCoro(race.get(), &IpLookupRace::finished);
    // Stops the requests still running.
    token->cancel();
    // The race is done by now, so the cancel above and the finished signals caused by these aborts
    // change nothing in the result; the handlers merely schedule their replies for deletion.
    for (const QPointer<QNetworkReply>& reply : replies) {
        if (reply && reply->isRunning())
            reply->abort();
    }
    const IpLookupResult result = race->result();
    co_return result;
}

} // namespace vantorel

#include "IpLookup.moc"
