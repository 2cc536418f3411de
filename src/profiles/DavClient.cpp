/*
 * Talks WebDAV to one server. Requests go through send(), which streams bodies from and to disk,
 * puts a Watchdog on the reply and throws DavError for a broken transfer, while the callers judge
 * the HTTP status. Uploads and downloads check the file name, then make the remote folder, then
 * transfer. The constructor fixes the base address, on which the URLs and the credential check
 * rest, and starts a connectivity check whose result is announced by a signal.
 */
#include "profiles/DavClient.h"

#include "common/AppPaths.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"

#include <QAuthenticator>
#include <QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <memory>

namespace vantorel {

namespace {

// Set on a reply once it was given credentials, so a second demand on that reply counts as a
// refusal.
const char* const kAuthTried = "vantorelAuthTried";

// A missing port counts as the scheme's default, so https without a port matches https with 443,
// but not http on the same host.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80)
        == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// Aborts a request that stalls: first the connect limit, then the send limit
// while the body goes out, then the receive limit while the answer comes;
// every sign of progress starts the current limit again.
class Watchdog final : public QObject {
public:
    Watchdog(QNetworkReply* reply, const DavTimeouts& timeouts)
        : QObject(reply)
        , m_timeouts(timeouts)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
            // Set before abort(), which finishes the reply and so wakes send(), where timedOut()
            // picks the error text.
            m_timedOut = true;
            reply->abort();
        });
        // With 1000 bytes to send, 400 sent starts the send limit and 1000 the receive limit; an
        // unknown total (not above 0) stays on the send limit.
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (sent > 0)
                arm(total > 0 && sent >= total ? m_timeouts.receive : m_timeouts.send);
        });
        // A request without a body has no sent bytes to report; this signal takes it off the
        // connect limit.
        connect(reply, &QNetworkReply::requestSent, this, [this] { arm(m_timeouts.receive); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { arm(m_timeouts.receive); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { arm(m_timeouts.receive); });
        arm(m_timeouts.connect);
    }

    bool timedOut() const { return m_timedOut; }

private:
    void arm(std::chrono::milliseconds limit) { m_timer.start(limit); }

    DavTimeouts m_timeouts;
    QTimer m_timer;
    bool m_timedOut = false;
};

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

// Drops user name and password from the address, since the text ends up in messages shown to the
// user.
QString describe(const QByteArray& verb, const QUrl& url)
{
    return QString::fromLatin1(verb) + QLatin1Char(' ') + url.toString(QUrl::RemoveUserInfo);
}

} // namespace

DAVClient::DAVClient(const DAVProps& props, DavTimeouts timeouts, QObject* parent)
    : QObject(parent)
    , m_user(props.user)
    , m_password(props.password)
    , m_fileName(props.fileName)
    , m_timeouts(timeouts)
    , m_network(new QNetworkAccessManager(this))
{
    // Without the final slash resolved() would replace the last segment: /dav would give
    // /Vantorel/ and not /dav/Vantorel/.
    QString address = props.uri;
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    m_base = QUrl(address);
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // The bound server gets the credentials once per request; a redirect to
    // another server gets none, and a refused password ends the request.
    connect(m_network, &QNetworkAccessManager::authenticationRequired, this,
        [this](QNetworkReply* reply, QAuthenticator* authenticator) {
            if (!sameOrigin(reply->url(), m_base) || reply->property(kAuthTried).toBool())
                return;
            reply->setProperty(kAuthTried, true);
            authenticator->setUser(m_user);
            authenticator->setPassword(m_password);
        });
    // Comes last because the check uses m_base, m_network and the credential handler set up above.
    runDetached(startConnectivityCheck(), QStringLiteral("WebDAV connectivity"));
}

DAVClient::~DAVClient() = default;

QUrl DAVClient::remoteFolderUrl() const
{
    return m_base.resolved(QUrl(QStringLiteral("Vantorel/")));
}

QUrl DAVClient::remoteBackupUrl() const
{
    // setPath() takes the name as plain text, so a # or ? in it becomes part of the path and not a
    // fragment or query.
    QUrl file;
    file.setPath(m_fileName);
    return remoteFolderUrl().resolved(file);
}

QCoro::Task<> DAVClient::startConnectivityCheck()
{
    // The client may be destroyed during the check; its members are then not touched.
    QPointer<DAVClient> self(this);
    const bool reachable = co_await checkConnectivity();
    if (!self)
        co_return;
    m_connectivity = reachable;
    Q_EMIT connectivityChanged();
}

QCoro::Task<DAVClient::Answer> DAVClient::send(QByteArray verb, QUrl url, QIODevice* body, QIODevice* sink)
{
    QNetworkRequest request(url);
    request.setRawHeader("accept-charset", "utf-8");
    request.setRawHeader("Content-Type", "text/xml");
    if (body)
        request.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    QNetworkReply* reply = m_network->sendCustomRequest(request, verb, body);
    const auto* watchdog = new Watchdog(reply, m_timeouts);
    // Shared with the handlers connected to the reply, which may still run after this coroutine's
    // frame is gone.
    auto received = std::make_shared<qint64>(0);
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 cap = m_maxDownloadBytes;
    // Only a successful answer is the file; an error page is not kept. More
    // than the cap ends the transfer, announced or not.
    const auto take = [reply, sink, received, tooLarge, cap] {
        // Reads even when the data is dropped, so an error page does not pile up in the reply.
        const QByteArray chunk = reply->readAll();
        if (*tooLarge || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        // With a cap of 100 and 90 received, a chunk of 10 fits and one of 11 ends the transfer
        // before it is written.
        if (*received + chunk.size() > cap) {
            *tooLarge = true;
            reply->abort();
            return;
        }
        sink->write(chunk);
        *received += chunk.size();
    };
    if (sink) {
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge, cap] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > cap && !*tooLarge) {
                *tooLarge = true;
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::readyRead, reply, take);
    }
    co_await qCoro(reply).waitForFinished();
    // Deletion waits for the event loop, and no wait follows here, so reply and watchdog can still
    // be read below.
    reply->deleteLater();
    Answer answer { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString() };
    // Picks up bytes that were still unread when the reply finished.
    if (sink && answer.status == 200)
        take();
    // The size cap and the time-out are tested before the reply's own error: both abort the reply,
    // whose error text would then just say it was cancelled.
    if (*tooLarge)
        throw DavError(l10n::AppLocalizations::current().backupTooLarge().toStdString());
    if (watchdog->timedOut())
        throw DavError(texts().davTimedOut(describe(verb, url)).toStdString());
    // An HTTP status is the server's answer, judged by the caller.
    if (reply->error() != QNetworkReply::NoError && answer.status == 0)
        throw DavError(QString(describe(verb, url) + QStringLiteral(": ") + reply->errorString()).toStdString());
    if (answer.status == 200 || answer.status == 201 || answer.status == 204) {
        // A transfer cut short after a good status line is no success either.
        if (reply->error() != QNetworkReply::NoError)
            throw DavError(QString(describe(verb, url) + QStringLiteral(": ") + reply->errorString()).toStdString());
    }
    // A connection that ends early can look like a finished answer: the
    // length the server announced decides.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // 1000 bytes announced and 700 received throws here; an answer without a length, as with
    // chunked transfer, skips the test.
    if (sink && answer.status == 200 && length.isValid() && length.toLongLong() != *received)
        throw DavError(texts().davEndedEarly(describe(verb, url)).toStdString());
    co_return answer;
}

QUrl DAVClient::backupUrlOrThrow() const
{
    if (m_fileName.trimmed().isEmpty()) {
        const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
        throw DavError(texts.emptyTip(texts.file()).toStdString());
    }
    return remoteBackupUrl();
}

QCoro::Task<bool> DAVClient::checkConnectivity()
{
    try {
        const QUrl base = m_base;
        const Answer answer = co_await send(QByteArrayLiteral("OPTIONS"), base, nullptr, nullptr);
        co_return answer.status == 200;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> DAVClient::ensureRemoteFolder()
{
    const QUrl folder = remoteFolderUrl();
    const Answer answer = co_await send(QByteArrayLiteral("MKCOL"), folder, nullptr, nullptr);
    if (answer.status != 201 && answer.status != 405)
        throw DavError(
            texts().davStatus(describe("MKCOL", folder), answer.status, answer.reason)
                .toStdString());
}

QCoro::Task<> DAVClient::uploadBackup(QString archivePath)
{
    // Checked first, so a binding without a file name fails before a request is sent.
    const QUrl target = backupUrlOrThrow();
    co_await ensureRemoteFolder();
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(
            texts().fileCannotRead(archivePath, file.errorString())
                .toStdString());
    const Answer answer = co_await send(QByteArrayLiteral("PUT"), target, &file, nullptr);
    if (answer.status != 200 && answer.status != 201 && answer.status != 204)
        throw DavError(
            texts().davStatus(describe("PUT", target), answer.status, answer.reason)
                .toStdString());
}

QCoro::Task<> DAVClient::downloadBackup(QString targetPath)
{
    const QUrl source = backupUrlOrThrow();
    co_await ensureRemoteFolder();
    // Writes to a temporary file; when send() throws, it goes out of scope uncommitted and
    // targetPath keeps what it had.
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(
            texts().fileCannotWrite(targetPath, file.errorString())
                .toStdString());
    const Answer answer = co_await send(QByteArrayLiteral("GET"), source, nullptr, &file);
    // send() also returns for error statuses and for 201 and 204, none of which wrote anything to
    // the file.
    if (answer.status != 200) {
        file.cancelWriting();
        throw DavError(
            texts().davStatus(describe("GET", source), answer.status, answer.reason)
                .toStdString());
    }
    // commit() also fails if an earlier write did, so a disk that filled up during send() is
    // reported here.
    if (!file.commit())
        throw FileError(
            texts().fileCannotWrite(targetPath, file.errorString())
                .toStdString());
}

} // namespace vantorel
