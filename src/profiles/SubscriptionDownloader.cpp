/*
 * Downloads a subscription and returns its body and headers, or throws an error worded for the
 * user. downloadProfileFile awaits fetch, logs the detail of a failure and picks the wording by
 * its kind. In fetch, reply signals and two timers share one Exchange with the waiting coroutine:
 * the first to object records its reason and aborts the reply, which ends the wait. The outcome is
 * then judged in a fixed order: recorded failure, redirects, status, transport error and final
 * size.
 */
#include "profiles/SubscriptionDownloader.h"

#include "common/AppLog.h"
#include "common/AppVersion.h"
#include "l10n/MessageLookup.h"
#include "profiles/ProfileError.h"
#include "profiles/SubscriptionHeaders.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

// A failure of the HTTP exchange, before it is worded for the user.
struct HttpFailure final : std::runtime_error {
    // Decides the wording in downloadProfileFile: other shows its own text, while badResponse and
    // unknown each get a general message.
    enum class Kind { unknown, badResponse, other };
    HttpFailure(Kind kind, const QString& text)
        : std::runtime_error(text.toStdString())
        , kind(kind)
        , text(text)
    {
    }
    Kind kind;
    QString text;
};

QString megabytes(qint64 bytes)
{
    // Whole MiB, rounded down: 10485760 bytes read "10 MiB", and one and a half MiB read "1 MiB".
    return QString::number(bytes / (1024 * 1024)) + u" MiB";
}

QString seconds(std::chrono::milliseconds limit)
{
    // Fractions are kept: 30000 ms read "30 s" and 1500 ms read "1.5 s".
    return QString::number(static_cast<double>(limit.count()) / 1000.0) + u" s";
}

// Subscription URLs carry their access token; error texts name only the server.
QString withoutAddress(QString text, const QUrl& url)
{
    const QString server = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                        | QUrl::RemoveUserInfo).toString();
    // An error text may contain the URL in a decoded, encoded or display form, so each is
    // replaced. An empty form is skipped, since replacing an empty string would insert the server
    // between all characters.
    for (const QString& form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()}) {
        if (!form.isEmpty())
            text.replace(form, server);
    }
    return text;
}

HttpFailure::Kind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::UnknownServerError:
        return HttpFailure::Kind::unknown;
    default:
        return HttpFailure::Kind::other;
    }
}

// What one request's callbacks share with the coroutine that waits for it.
struct Exchange final {
    QByteArray body;
    // The first reason to give up; fetch tests it before anything that Qt reports.
    std::optional<QString> failure;
    int redirects = 0;
};

} // namespace

QString subscriptionUserAgent(const QString& version)
{
    return u"Vantorel/v"_s + version + u" clash-verge Platform/macos"_s;
}

// Looks the header up without regard to case. An absent header gives no value, and a second match
// throws rather than letting one of the two win.
std::optional<QString> SubscriptionResponse::singleHeader(const QByteArray& name) const
{
    std::optional<QString> value;
    for (const auto& [key, headerValue] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (value)
            throw ProfileError(u"The header \""_s + QString::fromLatin1(name) + u"\" appears more than once"_s);
        value = QString::fromUtf8(headerValue);
    }
    // A repeated header can also arrive folded into a single value. The two headers with a test
    // for that are refused with the same message; other names pass as they are.
    const bool joined = value
        && (name.compare("subscription-userinfo", Qt::CaseInsensitive) == 0 ? isJoinedSubscriptionInfo(*value)
            : name.compare("content-disposition", Qt::CaseInsensitive) == 0 ? isJoinedDisposition(*value)
                                                                             : false);
    if (joined)
        throw ProfileError(u"The header \""_s + QString::fromLatin1(name) + u"\" appears more than once"_s);
    return value;
}

// The parameter hides the function of the same name, hence the qualified call that fills in an
// empty version.
SubscriptionDownloader::SubscriptionDownloader(QNetworkAccessManager& network,
    std::function<QString()> userAgentOverride, QString appVersion, Limits limits)
    : m_network(network)
    , m_userAgentOverride(std::move(userAgentOverride))
    , m_appVersion(appVersion.isEmpty() ? vantorel::appVersion() : std::move(appVersion))
    , m_limits(limits)
{
}

QString SubscriptionDownloader::userAgent() const
{
    // Asked anew for each request, so a changed override applies to the next download; one made of
    // blanks counts as none.
    const QString custom = m_userAgentOverride ? m_userAgentOverride().trimmed() : QString();
    return custom.isEmpty() ? subscriptionUserAgent(m_appVersion) : custom;
}

QCoro::Task<SubscriptionResponse> SubscriptionDownloader::downloadProfileFile(QString url)
{
    std::optional<SubscriptionResponse> response;
    QString failure;
    // Stays unknown for exceptions other than HttpFailure: their text goes to the log, and the
    // user sees the general message.
    HttpFailure::Kind kind = HttpFailure::Kind::unknown;
    try {
        response = co_await fetch(url);
    } catch (const HttpFailure& error) {
        kind = error.kind;
        failure = error.text;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (response)
        co_return std::move(*response);
    logAppMessage(u"getFileResponseForUrl error "_s + failure);
    switch (kind) {
    case HttpFailure::Kind::badResponse:
        throw ProfileError(l10n::lookupMessage(
            u"Network exception, please check your connection and try again"_s, u"networkException"_s, {}));
    case HttpFailure::Kind::other:
        throw ProfileError(failure);
    case HttpFailure::Kind::unknown:
        break;
    }
    throw ProfileError(l10n::lookupMessage(u"Unknown network error"_s, u"unknownNetworkError"_s, {}));
}

QCoro::Task<SubscriptionResponse> SubscriptionDownloader::fetch(QString url)
{
    const QUrl address(url);
    // Checked before a request is made, so other schemes, such as file, never reach the network
    // manager.
    if (!address.isValid() || (address.scheme() != u"http"_s && address.scheme() != u"https"_s))
        throw HttpFailure(HttpFailure::Kind::other, u"Not an http or https address"_s);

    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // Qt follows http(s) targets only; each hop is checked again below.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);

    // The callbacks capture this copy and the shared exchange, not the downloader itself.
    const Limits limits = m_limits;
    auto exchange = std::make_shared<Exchange>();
    QPointer<QNetworkReply> reply = m_network.get(request);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply.data(), [](QNetworkReply* r) {
        // Disconnected first, because abort() emits signals that would otherwise run the callbacks
        // below.
        r->disconnect();
        if (r->isRunning())
            r->abort();
        r->deleteLater();
    });

    const auto fail = [exchange, reply](const QString& text) {
        // Only the first reason is kept. A later one, such as a timer firing after a size refusal,
        // does not overwrite it.
        if (!exchange->failure)
            exchange->failure = text;
        if (reply)
            reply->abort();
    };

    // Restarted by each redirect, header arrival and piece of body, so it fires only after a
    // silent stretch. Like the other timer it is a child of the reply and goes with it.
    auto* idle = new QTimer(reply);
    idle->setSingleShot(true);
    idle->setInterval(limits.inactivity);
    QObject::connect(idle, &QTimer::timeout, reply, [fail, limits] {
        fail(u"Receive timeout: the server sent nothing for "_s + seconds(limits.inactivity));
    });
    // Never restarted: a server that sends a byte now and then keeps the idle timer quiet, but
    // still meets this limit.
    auto* whole = new QTimer(reply);
    whole->setSingleShot(true);
    whole->setInterval(limits.total);
    QObject::connect(whole, &QTimer::timeout, reply,
        [fail, limits] { fail(u"Receive timeout: the download took longer than "_s + seconds(limits.total)); });
    idle->start();
    whole->start();

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, fail, exchange, idle, limits](const QUrl& target) {
        idle->start();
        const QString scheme = target.scheme().toLower();
        if (scheme != u"http"_s && scheme != u"https"_s) {
            fail(u"Redirect refused: the server sent the download to an address that is not http or https"_s);
            return;
        }
        // Counted here as well: Qt's own count does not hold for a URL that redirects to itself.
        if (++exchange->redirects > limits.maxRedirects) {
            // With a limit of 5, the fifth redirect passes and the sixth ends here.
            fail(u"Too many redirects: more than "_s + QString::number(limits.maxRedirects));
            return;
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, fail, limits, idle] {
        idle->start();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an announced size before the body is read. Without a length header, the count in
        // readyRead has to catch it.
        if (length.isValid() && length.toLongLong() > limits.maxBodyBytes) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // A redirect's own body is not the subscription, so its length does not matter.
            if (status < 300 || status >= 400)
                fail(u"The subscription is larger than "_s + megabytes(limits.maxBodyBytes) + u" and was refused"_s);
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, fail, limits, exchange, idle] {
        idle->start();
        exchange->body += reply->readAll();
        // Counts what has really arrived, whatever length was announced. A body of exactly the
        // limit passes.
        if (exchange->body.size() > limits.maxBodyBytes) {
            exchange->body.clear();
            fail(u"The subscription is larger than "_s + megabytes(limits.maxBodyBytes) + u" and was refused"_s);
        }
    });

    // An abort from one of the callbacks also finishes the reply, so this wait ends for failures
    // as well.
    if (!reply->isFinished())
        co_await qCoro(reply.data()).waitForFinished();
    if (!reply)
        throw HttpFailure(HttpFailure::Kind::unknown, u"The request ended unexpectedly"_s);

    // Comes first because an aborted reply reports only a cancelled operation, which would hide
    // the real reason.
    if (exchange->failure)
        throw HttpFailure(HttpFailure::Kind::other, *exchange->failure);
    // Tested before the status, which may still be that of a redirect and would then be reported
    // as a refused address.
    if (reply->error() == QNetworkReply::TooManyRedirectsError) {
        throw HttpFailure(HttpFailure::Kind::other,
            u"Too many redirects: more than "_s + QString::number(limits.maxRedirects));
    }
    // Invalid when no HTTP answer came, as with a failed connection; the status tests are then
    // skipped and the transport error decides.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect that was not followed: Qt itself stops at targets it cannot fetch.
    if (status.isValid() && status.toInt() >= 300 && status.toInt() <= 399
        && reply->hasRawHeader("Location")) {
        throw HttpFailure(HttpFailure::Kind::other,
            u"Redirect refused: the server sent the download to an address that is not http or https"_s);
    }
    // Ahead of the reply's error because Qt reports a status such as 404 as an error too. A
    // redirect status without a Location header also ends here.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        throw HttpFailure(HttpFailure::Kind::badResponse,
            u"Bad response: status "_s + QString::number(status.toInt()));
    }
    // Reached with a 2xx status or none, for example when the connection breaks off in the middle
    // of the body.
    if (reply->error() != QNetworkReply::NoError)
        throw HttpFailure(kindOf(reply->error()), withoutAddress(reply->errorString(), address));

    // Takes bytes not yet delivered through readyRead, which is why the size is tested once more.
    exchange->body += reply->readAll();
    if (exchange->body.size() > limits.maxBodyBytes) {
        throw HttpFailure(HttpFailure::Kind::other,
            u"The subscription is larger than "_s + megabytes(limits.maxBodyBytes) + u" and was refused"_s);
    }
    SubscriptionResponse response;
    response.body = std::move(exchange->body);
    // Kept as raw pairs, so that singleHeader can still see a header that was sent twice.
    response.headers = reply->rawHeaderPairs();
    co_return response;
}

} // namespace vantorel
