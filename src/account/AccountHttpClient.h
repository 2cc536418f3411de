#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkProxy;

namespace vantorel {

// Per-request options of an account HTTP request.
struct AccountHttpOptions {
    // Hand every status from 0 to 599 back as an answer.
    bool acceptEveryStatus = false;
    // A limit on the whole request, beyond the client's own.
    std::optional<std::chrono::milliseconds> limit;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// One HTTP client of the account layer. Each kind has its own User-Agent,
// time limits, accepted statuses and proxy choice; every kind verifies
// server certificates (nothing here ever ignores an SSL error).
class AccountHttpClient final {
public:
    enum class Kind {
        Shared,    // the app's general client: app-wide proxy choice, 2xx unless told
        Login,     // sign-in page: 10 s limits, every status, direct
        Discovery, // probes: 5 s limits, every status, direct
        Manifest,  // manifest fetches: 5 s, every status, direct
        Doh,       // DNS-over-HTTPS: 5 s, every status, direct, JSON DNS answers
    };

    struct Answer {
        int status = 0;
        QByteArray body;
    };

    using Options = AccountHttpOptions;

    // A client of the kind; Shared may be given the app's general manager
    // (it then uses that manager's proxy choice), the others make their own.
    explicit AccountHttpClient(Kind kind, QNetworkAccessManager* shared = nullptr);
    ~AccountHttpClient();
    AccountHttpClient(const AccountHttpClient&) = delete;
    AccountHttpClient& operator=(const AccountHttpClient&) = delete;

    // The process-wide sign-in and discovery clients, made on first use.
    static AccountHttpClient& loginClient();
    static AccountHttpClient& discoveryClient();

    // "QLX-Client/3.0", unless the build overrides it.
    static QString accountUserAgent();

    Kind kind() const { return m_kind; }
    // The Shared client's User-Agent (the others always send accountUserAgent).
    void setUserAgent(const QString& userAgent) { m_userAgent = userAgent; }

    // The proxies this client would use for a URL (direct for every kind but
    // Shared, which follows the app-wide choice).
    QList<QNetworkProxy> proxiesFor(const QUrl& url) const;

    // GET; throws AccountError on connection failure, time-out or a status
    // the request does not accept.
    QCoro::Task<Answer> get(QUrl url, Options options = {});
    // POST of a multipart form with the one field "data" (or no body at all).
    QCoro::Task<Answer> postForm(QUrl url, std::optional<QString> dataField, Options options = {});

private:
    enum class Verb { Get, Post };
    QCoro::Task<Answer> send(Verb verb, QUrl url, std::optional<QString> dataField, Options options);

    Kind m_kind;
    QNetworkAccessManager* m_manager = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_owned;
    QString m_userAgent;
};

} // namespace vantorel
