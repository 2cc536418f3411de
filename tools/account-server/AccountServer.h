#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

class QTcpServer;
class QTcpSocket;

namespace vantorel::standin {

// A stand-in for the account service on 127.0.0.1: the account API behind
// encrypted endpoints ("/newapi/<codec text>"), the discovery manifest
// ("/manifest"), DNS-over-HTTPS JSON answers ("/resolve", "/dns-query") and
// a few web pages with every kind of link ("/web/…").
// Everything lives in memory. Tests drive it directly; a separate process
// is driven through POST "/__control".
class AccountServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountServer)

public:
    using Json = nlohmann::ordered_json;

    // How the next answers of one action (or of the manifest/DoH) come back.
    enum class Mode {
        Normal,        // the answer's payload encrypted in "data"
        Plain,         // the payload as the answer itself, nothing encrypted
        OrderShape,    // {"status": "success"/"fail", "message", "data"}
        Failure,       // {"status": 0, "msg": message}
        HttpError,     // an HTTP error status (500) with a failure body (the message, else "server error")
        Undecryptable, // "data" encrypted with another key
        NotJson,       // a body that is not JSON
        Pending,       // saveOrder: {"status": -1}
        Drop,          // the connection is closed without an answer
        Refusal,       // {"status": 0} sealed, without a "msg"
    };

    struct Behaviour {
        Mode mode = Mode::Normal;
        int delayMs = 0;
        QString message;
        int count = -1; // answers it applies to; -1 for every one
        int httpStatus = 500; // of HttpError
    };

    struct Received {
        QString action;
        QByteArray method;
        Json params; // the decrypted "data" field (null when none)
        QByteArray userAgent;
        QByteArray accept;
    };

    struct User {
        QString email;
        QString password;
        QString token;
        QString uuid;
        QString planName = QStringLiteral("Pro");
        QString expired = QStringLiteral("2099-12-31 23:59:59");
        double tfPercentage = 80.0;
        double commissionBalance = 5000;
        QStringList inviteCodes;
        int days = 30;
        QString useTf = QStringLiteral("2.00 GB");
        QString transferEnable = QStringLiteral("10.00 GB");
        QString residue = QStringLiteral("8.00 GB");
    };

    explicit AccountServer(QByteArray codecKey, QObject* parent = nullptr);
    ~AccountServer() override;

    bool listen(quint16 port = 0);
    quint16 port() const;
    QString baseUrl() const;
    // The same answers over https as well, with this certificate and key
    // (PEM). Pictures are served there too: "/img/<name>.png".
    bool listenTls(const QByteArray& certificatePem, const QByteArray& keyPem, quint16 port = 0);
    quint16 tlsPort() const;
    // The size of every picture under "/img/".
    static QSize imageSize() { return {96, 48}; }

    void addUser(const QString& email, const QString& password);
    // A new token for the user, so the old one answers "User information error".
    void expireSession(const QString& email);
    const User* userByToken(const QString& token) const;
    // The user's record, to change the plan the answers carry; none when unknown.
    User* user(const QString& email);

    // The "alert" answer (status 1 added) and the "notice" list; the defaults until set.
    void setAlert(const Json& alert) { m_alert = alert; }
    void setNotices(const Json& notices) { m_notices = notices; }

    // Behaviour of the next answers of an action ("manifest", "doh" for those).
    void setBehaviour(const QString& action, Behaviour behaviour);
    void clearBehaviours();

    // Where a successful "login" answer puts the token: beside the user data
    // (as usual), as the text of "data", as "auth_data" in the "data" object,
    // or in an answer that fails (status 0) all the same.
    enum class LoginShape { Normal, TokenAsDataText, TokenInAuthData, TokenInFailure };
    void setLoginShape(LoginShape shape) { m_loginShape = shape; }

    // The "config" answer's data: the defaults, then these keys over them.
    void setConfigValue(const QString& key, const Json& value) { m_configOverrides[key.toStdString()] = value; }
    Json configData() const;
    // The key left out of the "config" answer's data.
    void removeConfigValue(const QString& key) { m_configRemoved.append(key); }

    // How many invite codes a user may have, and whether the refusal of one
    // more says why.
    void setInviteCodeLimit(int limit, bool withMessage = true)
    {
        m_inviteCodeLimit = limit;
        m_inviteLimitMessage = withMessage;
    }
    // The commission records "inviteDetails" pages through (ten a page) and
    // the total it reports (the number of records when null).
    void setCommissionRecords(const QList<Json>& records, const Json& total = Json())
    {
        m_commissionRecords = records;
        m_commissionTotal = total;
        m_commissionSet = true;
    }

    // A chat service's embed script for the chat page: it defines the three
    // services' entry points and records each call (window.__chatCalls; the
    // page title shows the first four, joined by "|").
    static QString chatScript();

    // The subscription the "sync" and "login" answers carry.
    void setClashConfig(const QString& yaml) { m_clash = yaml; }
    const QString& clashConfig() const { return m_clash; }
    // The demo's nodes answer: each gets a port of its own on 127.0.0.1 that
    // takes connections, so their delays are real. False when one cannot listen.
    bool serveDemoNodes();
    void setNodes(const QString& nodes) { m_nodes = nodes; }
    // "clash" sealed with another key, so the client cannot open it.
    void setClashUndecryptable(bool undecryptable) { m_clashUndecryptable = undecryptable; }

    // What "/manifest" lists (default: this server's base URL).
    void setManifestCandidates(const QStringList& candidates) { m_manifestCandidates = candidates; }
    // TXT records per DNS name: each record's data is the codec text of the
    // candidate list, split into quoted strings of `chunk` characters.
    void setTxtCandidates(const QString& name, const QStringList& candidates, int chunk = 40);

    // The "update" answer's payload ("status", "msg", "link"); by default no
    // update (status 0).
    void setUpdateAnswer(const Json& answer) { m_updateAnswer = answer; }

    // Marks an order as paid, so "checkTrade" answers 3.
    void markPaid(const QString& tradeNo);

    // A ticket of every user; its "created_at" as given (now when null) and
    // its messages as they stand. Gives its id.
    qint64 addTicket(const QString& subject, int status = 0, int replyStatus = 0, const Json& createdAt = Json(),
                     const QList<Json>& messages = {});
    // A member that every answer of the action carries over its own (null
    // removes it): a "data" of another shape, a member of the wrong kind.
    void setAnswerMember(const QString& action, const QString& key, const Json& value);
    void clearAnswerMembers() { m_answerMembers.clear(); }

    // A member that the ticket's object carries over its own (a text date, a
    // wrong kind, a message list with a malformed entry).
    void setTicketMember(qint64 id, const QString& key, const Json& value);
    void clearTicketMembers();
    // The store: the plans "shop" lists (the default two when not set), the
    // payment methods, an order of the history in any status, members laid
    // over every order detail (discount_amount, surplus_amount,
    // balance_amount), the checkout link (the stand-in's pay page when not
    // set), the shop address of "homepage", and "checkTrade" sealed like the
    // other answers instead of in the clear.
    void setPlans(const Json& plans) { m_plans = plans; }
    void setPaymentMethods(const Json& methods) { m_paymentMethods = methods; }
    void addOrder(const QString& tradeNo, const QString& planName, const QString& period, qint64 totalAmount,
                  int status, qint64 createdAt);
    void setOrderDetailExtras(const Json& extras) { m_detailExtras = extras; }
    void setCheckoutLink(const QString& link) { m_checkoutLink = link; }
    void setHomepageUrl(const QString& url) { m_homepageUrl = url; }
    void setCheckTradeSealed(bool sealed) { m_checkTradeSealed = sealed; }

    const QList<Received>& received() const { return m_received; }
    int count(const QString& action) const;
    int manifestHits() const { return m_manifestHits; }
    int dohHits() const { return m_dohHits; }

private:
    struct Order {
        QString tradeNo;
        Json plan;
        QString period;
        qint64 totalAmount = 0;
        int status = 0;
        qint64 createdAt = 0;
        bool paid = false;
    };
    struct Ticket {
        qint64 id = 0;
        QString subject;
        int level = 1;
        int status = 0;
        qint64 createdAt = 0;
        QList<Json> messages;
        int replyStatus = 0;
        Json createdAtValue;
        Json members = Json::object();
    };

    void onConnection(QTcpServer* server);
    void onReadable(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const QByteArray& method, const QByteArray& target,
                const QHash<QByteArray, QByteArray>& headers, const QByteArray& body);
    void respond(QTcpSocket* socket, int status, const QByteArray& body, int delayMs,
                 const QByteArray& type = "application/json");
    Behaviour takeBehaviour(const QString& action);

    QByteArray manifestAnswer(Behaviour behaviour, int& status);
    QByteArray dohAnswer(const QString& name);
    // The answer's payload for an action, or a failure answer.
    Json act(const QString& action, const Json& params);
    QByteArray encode(const Json& payload, const Behaviour& behaviour, const QString& action, int& status);
    Json control(const Json& command);

    User* userFor(const Json& params);
    Json userData(const User& user) const;
    Json order(const Order& order) const;
    Json ticket(const Ticket& ticket, bool withMessages) const;

    QByteArray m_key;
    QTcpServer* m_server;
    QTcpServer* m_tlsServer = nullptr;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QMap<QString, QList<Behaviour>> m_behaviours;
    QList<Received> m_received;
    QList<User> m_users;
    QList<Order> m_orders;
    QList<Ticket> m_tickets;
    QByteArray webPage(const QString& path) const;
    QByteArray shopPage(const QString& path) const;

    Json m_plans;
    Json m_paymentMethods;
    Json m_detailExtras = Json::object();
    std::optional<QString> m_checkoutLink;
    std::optional<QString> m_homepageUrl;
    bool m_checkTradeSealed = false;
    QString m_clash;
    QList<QTcpServer*> m_demoNodes;
    Json m_alert;
    Json m_notices;
    bool m_clashUndecryptable = false;
    LoginShape m_loginShape = LoginShape::Normal;
    Json m_configOverrides = Json::object();
    QMap<QString, Json> m_answerMembers;
    QStringList m_configRemoved;
    int m_inviteCodeLimit = 5;
    bool m_inviteLimitMessage = true;
    QList<Json> m_commissionRecords;
    Json m_commissionTotal;
    bool m_commissionSet = false;
    QString m_nodes;
    Json m_updateAnswer = {{"status", 0}, {"msg", "Already the latest version"}};
    QStringList m_manifestCandidates;
    QMap<QString, QStringList> m_txtRecords;
    int m_manifestHits = 0;
    int m_dohHits = 0;
    int m_nextId = 1;
};

} // namespace vantorel::standin
