/*
 * Sends the account layer's GET and form POST requests through a Qt network manager and turns each
 * finished reply into a status with a body, or into an AccountError. The client's kind, fixed at
 * construction, picks the manager, the proxy choice, the inactivity limit, the Accept header and
 * the accepted statuses. get and postForm both lead to send, a coroutine that builds the request,
 * waits for the reply and then checks for time-out, connection failure and status, in that order.
 */
#include "account/AccountHttpClient.h"

#include "account/AccountError.h"
#include "account/BuildSecrets.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace vantorel {

namespace {

using namespace std::chrono_literals;

// Answers every proxy question with a direct connection, whatever the
// system proxy and the core are doing.
class DirectProxyFactory final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override { return {QNetworkProxy::NoProxy}; }
};

// The value becomes the request's transfer timeout, which Qt restarts whenever bytes move, so a
// slow but steady answer may take longer than 5 or 10 s. Options::limit is the one that bounds the
// whole request.
std::optional<std::chrono::milliseconds> clientLimit(AccountHttpClient::Kind kind)
{
    switch (kind) {
    case AccountHttpClient::Kind::Shared:
        return std::nullopt;
    case AccountHttpClient::Kind::Login:
        return 10s;
    case AccountHttpClient::Kind::Discovery:
    case AccountHttpClient::Kind::Manifest:
    case AccountHttpClient::Kind::Doh:
        return 5s;
    }
    return std::nullopt;
}

QString networkErrorText(QNetworkReply::NetworkError error)
{
    // The reply's own error text names the whole URL; the code alone does not.
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    // valueToKey gives null for a value without an enumerator, hence the fallback; a refused
    // connection reads "Network error (ConnectionRefusedError)".
    return QStringLiteral("Network error (") + QString::fromLatin1(name ? name : "unknown") + u')';
}

// Deletion waits for the event loop because the coroutine may be running inside one of the reply's
// own signals.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

} // namespace

AccountHttpClient::AccountHttpClient(Kind kind, QNetworkAccessManager* shared)
    : m_kind(kind)
{
    // A given manager is borrowed and must outlive this client. The early return also leaves
    // m_userAgent empty, so send sets no User-Agent until setUserAgent is called.
    if (kind == Kind::Shared && shared) {
        m_manager = shared;
        return;
    }
    m_owned = std::make_unique<QNetworkAccessManager>();
    m_manager = m_owned.get();
    if (kind != Kind::Shared)
        m_manager->setProxyFactory(new DirectProxyFactory);
    m_userAgent = accountUserAgent();
}

AccountHttpClient::~AccountHttpClient() = default;

AccountHttpClient& AccountHttpClient::loginClient()
{
    // The client is never deleted, so its manager is not torn down at process exit, after Qt's
    // application object may have gone. The manager belongs to the thread that makes the first
    // call.
    static AccountHttpClient* client = new AccountHttpClient(Kind::Login);
    return *client;
}

AccountHttpClient& AccountHttpClient::discoveryClient()
{
    static AccountHttpClient* client = new AccountHttpClient(Kind::Discovery);
    return *client;
}

QString AccountHttpClient::accountUserAgent()
{
    const QString override = BuildSecrets::accountUserAgentOverride();
    return override.isEmpty() ? QStringLiteral("QLX-Client/3.0") : override;
}

QList<QNetworkProxy> AccountHttpClient::proxiesFor(const QUrl& url) const
{
    const QNetworkProxyQuery query(url);
    // A factory on the manager wins over a single proxy set on it, and the app-wide choice is
    // asked only when neither is set.
    if (QNetworkProxyFactory* factory = m_manager->proxyFactory())
        return factory->queryProxy(query);
    if (m_manager->proxy().type() != QNetworkProxy::DefaultProxy)
        return {m_manager->proxy()};
    return QNetworkProxyFactory::proxyForQuery(query);
}

QCoro::Task<AccountHttpClient::Answer> AccountHttpClient::get(QUrl url, Options options)
{
    return send(Verb::Get, std::move(url), std::nullopt, std::move(options));
}

QCoro::Task<AccountHttpClient::Answer> AccountHttpClient::postForm(QUrl url, std::optional<QString> dataField,
                                                                   Options options)
{
    return send(Verb::Post, std::move(url), std::move(dataField), std::move(options));
}

QCoro::Task<AccountHttpClient::Answer> AccountHttpClient::send(Verb verb, QUrl url, std::optional<QString> dataField,
                                                               Options options)
{
    QNetworkRequest request(url);
    // Redirects are not followed: a 302 comes back as an answer where every status is accepted and
    // is an AccountError otherwise.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setRawHeader("Accept", m_kind == Kind::Doh ? "application/dns-json" : "application/json");
    // Set last, so a header given by the caller replaces the Accept or User-Agent above.
    for (const auto& [name, value] : options.headers)
        request.setRawHeader(name, value);
    if (const auto limit = clientLimit(m_kind))
        request.setTransferTimeout(int(limit->count()));

    QNetworkReply* raw = nullptr;
    if (verb == Verb::Get) {
        raw = m_manager->get(request);
    } else if (dataField) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"data\""));
        part.setBody(dataField->toUtf8());
        form->append(part);
        raw = m_manager->post(request, form);
        // The upload reads from the form while the request runs, so the form must live as long as
        // the reply and is deleted with it.
        form->setParent(raw);
    } else {
        raw = m_manager->post(request, QByteArray());
    }
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(raw);

    // The timer belongs to the reply: abort() finishes the reply at once,
    // which may resume and end this coroutine inside the timer's signal.
    auto timedOut = std::make_shared<bool>(false);
    if (options.limit) {
        auto* limitTimer = new QTimer(raw);
        limitTimer->setSingleShot(true);
        // The flag is set before abort(), since the coroutine may resume within that call and read
        // it. Shared ownership keeps the flag valid after the coroutine's frame is gone.
        QObject::connect(limitTimer, &QTimer::timeout, raw, [raw, timedOut] {
            *timedOut = true;
            raw->abort();
        });
        limitTimer->start(*options.limit);
    }
    // The wait has no limit of its own (-1); both time limits end it by aborting the reply.
    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));

    // Checked before the status, because a reply aborted halfway through its body may already have
    // one and would pass as a complete answer.
    if (*timedOut || raw->error() == QNetworkReply::OperationCanceledError
        || raw->error() == QNetworkReply::TimeoutError)
        throw AccountError(QStringLiteral("Request timed out"));
    // Qt reports an error for a 404 too, so the presence of a status, not error(), tells a
    // server's answer from a failed connection.
    const QVariant statusAttribute = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        throw AccountError(networkErrorText(raw->error()));
    const int status = statusAttribute.toInt();
    // For example, a 404 throws on a Shared client without acceptEveryStatus and is an answer
    // elsewhere; a 600 throws for every kind.
    const bool everyStatus = options.acceptEveryStatus || m_kind != Kind::Shared;
    if (status > 599 || (!everyStatus && (status < 200 || status > 299)))
        throw AccountError(QStringLiteral("HTTP status ") + QString::number(status));
    co_return Answer{status, raw->readAll()};
}

} // namespace vantorel
