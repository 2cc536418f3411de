/*
 * Plays an account service on the loopback interface, with its users, orders and tickets held in
 * memory. The plain and the TLS listener both feed onConnection; onReadable gathers bytes until a
 * request is whole, and handle routes it by path. Under /newapi/ the action name and the
 * parameters arrive encrypted: act works out the plain answer, members set for that action are
 * laid over it, and encode gives it its outer form. Behaviours queued per action can delay,
 * distort or drop an answer. Tests change the state by calling methods or, from another process,
 * by posting commands to /__control.
 */
#include "AccountServer.h"

#include "account/RequestCodec.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace vantorel::standin {

namespace {

using Json = AccountServer::Json;

std::string s(const QString& text)
{
    return text.toStdString();
}

// Numbers and booleans become their JSON text, so 2 and "2" both give "2" and callers can compare
// identifiers whichever way they were sent. Null gives a null string.
QString q(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_null())
        return {};
    return QString::fromStdString(value.dump());
}

// A missing key, a null value and parameters that are no object all give an empty string, so
// callers cannot tell these cases apart.
QString param(const Json& params, const char* key)
{
    return params.is_object() && params.contains(key) ? q(params[key]) : QString();
}

Json fail(const QString& message)
{
    // The failure lies only in the JSON; the HTTP status stays 200 unless encode changes it.
    return {{"status", 0}, {"msg", s(message)}};
}

Json ok(Json payload = Json::object(), const QString& message = QStringLiteral("ok"))
{
    Json answer = {{"status", 1}, {"msg", s(message)}};
    // The payload's members land beside status and msg, not below them: a payload holding data
    // gives status, msg and data on one level. They are written last, so a member of the same name
    // wins.
    for (auto it = payload.begin(); it != payload.end(); ++it)
        answer[it.key()] = it.value();
    return answer;
}

const char* reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    // Other codes can come from a behaviour's httpStatus; they get a filler phrase, as HTTP
    // clients go by the number.
    default:
        return "Status";
    }
}

Json plans()
{
    // Prices count hundredths, so 2000 is 20.00. A null price makes saveOrder refuse the period,
    // while 0 is a real price: an order for Pro's reset_price has nothing to pay and checkout
    // settles it at once.
    return Json::array({
        {{"id", 1}, {"name", "Basic"}, {"month_price", 1000}, {"quarter_price", 2700}, {"year_price", 9600},
         {"half_year_price", nullptr}, {"two_year_price", nullptr}, {"three_year_price", nullptr},
         {"onetime_price", nullptr}, {"reset_price", 500}},
        {{"id", 2}, {"name", "Pro"}, {"month_price", 2000}, {"quarter_price", 5400}, {"year_price", 19200},
         {"half_year_price", 10000}, {"two_year_price", nullptr}, {"three_year_price", nullptr},
         {"onetime_price", nullptr}, {"reset_price", 0}},
    });
}

// The multipart field "data" of a form body.
std::optional<QByteArray> formField(const QByteArray& contentType, const QByteArray& body)
{
    const int at = contentType.indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    // The 9 is the length of "boundary=". An unquoted boundary is taken up to the end of the
    // header.
    QByteArray boundary = contentType.mid(at + 9);
    // For a quoted boundary such as "abc" the closing quote is at index 4, so three characters are
    // taken from index 1.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = QByteArray("--" + boundary);
    qsizetype from = 0;
    while ((from = body.indexOf(delimiter, from)) >= 0) {
        from += delimiter.size();
        // A blank line separates a part's headers from its content. The closing delimiter has none
        // after it, which ends the search.
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", from);
        if (headersEnd < 0)
            break;
        const QByteArray headers = body.mid(from, headersEnd - from);
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), headersEnd + 4);
        // A part without a following delimiter is incomplete and is not returned, even if it has
        // the right name.
        if (next < 0)
            break;
        if (headers.contains("name=\"data\""))
            return body.mid(headersEnd + 4, next - headersEnd - 4);
        // This is the line break before the next delimiter, so the loop finds that same delimiter
        // again as the start of the next part.
        from = next;
    }
    return std::nullopt;
}

} // namespace

AccountServer::AccountServer(QByteArray codecKey, QObject* parent)
    : QObject(parent)
    , m_key(std::move(codecKey))
    , m_server(new QTcpServer(this))
{
    // Connected here, but no connection arrives until listen has been called.
    connect(m_server, &QTcpServer::newConnection, this, [this] { onConnection(m_server); });
    // The proxy names must match the list in m_nodes. The two ports are fixed here; serveDemoNodes
    // swaps in ports that accept connections.
    m_clash = QStringLiteral("mixed-port: 7890\nproxies:\n  - {name: node-1, type: socks5, server: 127.0.0.1, port: 1}\n"
                             "  - {name: node-2, type: socks5, server: 127.0.0.1, port: 2}\n"
                             "proxy-groups:\n  - {name: Main, type: select, proxies: [node-1, node-2]}\n"
                             "  - {name: GLOBAL, type: select, proxies: [Main, node-1, node-2]}\nrules:\n"
                             "  - MATCH,Main\n");
    m_nodes = QStringLiteral("[\"node-1\",\"node-2\"]");
}

AccountServer::~AccountServer() = default;

// Gives the two nodes of the config real listeners. If one cannot listen, the result is false and
// m_clash keeps its earlier text.
bool AccountServer::serveDemoNodes()
{
    QStringList ports;
    for (int i = 0; i < 2; ++i) {
        auto* node = new QTcpServer(this);
        // Port 0 lets the system pick a free one, which is read back below for the config.
        if (!node->listen(QHostAddress::LocalHost, 0))
            return false;
        // A delay test only connects; the connection is closed at once.
        connect(node, &QTcpServer::newConnection, node, [node] {
            while (QTcpSocket* socket = node->nextPendingConnection()) {
                // Connected before the disconnect is asked for, since the socket may report it
                // within that call.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                socket->disconnectFromHost();
            }
        });
        m_demoNodes.append(node);
        ports.append(QString::number(node->serverPort()));
    }
    // Replaces the whole config, including one set earlier, with the same two nodes and groups on
    // the new ports.
    m_clash = QStringLiteral("mixed-port: 7890\nproxies:\n  - {name: node-1, type: socks5, server: 127.0.0.1, port: %1}\n"
                             "  - {name: node-2, type: socks5, server: 127.0.0.1, port: %2}\n"
                             "proxy-groups:\n  - {name: Main, type: select, proxies: [node-1, node-2]}\n"
                             "  - {name: GLOBAL, type: select, proxies: [Main, node-1, node-2]}\nrules:\n"
                             "  - MATCH,Main\n")
                  .arg(ports.at(0), ports.at(1));
    return true;
}

bool AccountServer::listen(quint16 port)
{
    // Loopback only. With port 0 the system chooses, and port() tells which one it was.
    return m_server->listen(QHostAddress::LocalHost, port);
}

// Serves the same requests as the plain listener, over TLS. Returns false for an unreadable
// certificate or key and for a port that cannot be had.
bool AccountServer::listenTls(const QByteArray& certificatePem, const QByteArray& keyPem, quint16 port)
{
    const QSslCertificate certificate(certificatePem, QSsl::Pem);
    // Only elliptic curve keys are read; a key of another kind comes out null and is refused
    // below.
    const QSslKey key(keyPem, QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return false;
    auto* server = new QSslServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    // Handed out once encrypted, which newConnection does not wait for.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, [this, server] { onConnection(server); });
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return false;
    }
    // Set only once the server listens, so tlsPort can take a non-null pointer as a working port.
    m_tlsServer = server;
    return true;
}

quint16 AccountServer::tlsPort() const
{
    // Zero means that no TLS listener is running.
    return m_tlsServer ? m_tlsServer->serverPort() : 0;
}

quint16 AccountServer::port() const
{
    return m_server->serverPort();
}

QString AccountServer::baseUrl() const
{
    // Built from the current port on each call, so listen must come first; before that the port is
    // 0.
    return QStringLiteral("http://127.0.0.1:") + QString::number(port());
}

// Does not look for an existing user with the same email; the register action checks that before
// it calls here.
void AccountServer::addUser(const QString& email, const QString& password)
{
    User user;
    user.email = email;
    user.password = password;
    user.token = RequestCodec::randomHexNonce();
    user.uuid = RequestCodec::randomHexNonce().left(12);
    // The counter is shared with orders and tickets, so numbers are unique across all three but
    // may skip within one kind.
    user.inviteCodes = {QStringLiteral("INV") + QString::number(m_nextId++)};
    m_users.append(user);
}

void AccountServer::expireSession(const QString& email)
{
    for (User& user : m_users) {
        // The client's old token no longer matches any user, so its next call that needs a session
        // fails in act; a new login hands out the new token.
        if (user.email == email)
            user.token = RequestCodec::randomHexNonce();
    }
}

// The pointer leads into m_users and must not be kept across addUser, which may move the entries.
AccountServer::User* AccountServer::user(const QString& email)
{
    for (User& entry : m_users) {
        if (entry.email == email)
            return &entry;
    }
    return nullptr;
}

const AccountServer::User* AccountServer::userByToken(const QString& token) const
{
    for (const User& user : m_users) {
        // An empty token never matches, so a request without one cannot hit a user whose token is
        // empty.
        if (!token.isEmpty() && user.token == token)
            return &user;
    }
    return nullptr;
}

// Entries for one action queue up and are used in the order they were added. Besides API actions,
// "manifest" and "doh" name the two routes that take behaviours.
void AccountServer::setBehaviour(const QString& action, Behaviour behaviour)
{
    m_behaviours[action].append(behaviour);
}

void AccountServer::clearBehaviours()
{
    m_behaviours.clear();
}

// Encrypts the candidates as one JSON list and cuts the text into pieces, as a TXT record holds
// several short strings. With a chunk of 255, a text of 600 characters gives pieces of 255, 255
// and 90. The chunk must be positive, or the loop would not move on.
void AccountServer::setTxtCandidates(const QString& name, const QStringList& candidates, int chunk)
{
    Json list = Json::array();
    for (const QString& candidate : candidates)
        list.push_back(s(candidate));
    const QString text = RequestCodec::encryptText(QString::fromStdString(list.dump()), m_key).value_or(QString());
    QStringList parts;
    for (qsizetype at = 0; at < text.size(); at += chunk)
        parts.append(text.mid(at, chunk));
    m_txtRecords[name] = parts;
}

void AccountServer::markPaid(const QString& tradeNo)
{
    for (Order& order : m_orders) {
        // Both fields change together: checkTrade answers from paid, while order lists and details
        // show status.
        if (order.tradeNo == tradeNo) {
            order.paid = true;
            order.status = 3;
        }
    }
}

void AccountServer::addOrder(const QString& tradeNo, const QString& planName, const QString& period,
                             qint64 totalAmount, int status, qint64 createdAt)
{
    // A status of 3 means paid, as in markPaid, so the flag follows from it. Plan id 0 belongs to
    // none of the built-in plans.
    m_orders.append({tradeNo, {{"id", 0}, {"name", s(planName)}}, period, totalAmount, status, createdAt, status == 3});
}

// Counts API requests whose action could be decrypted, including those that a behaviour dropped.
int AccountServer::count(const QString& action) const
{
    int n = 0;
    for (const Received& received : m_received)
        n += received.action == action ? 1 : 0;
    return n;
}

qint64 AccountServer::addTicket(const QString& subject, int status, int replyStatus, const Json& createdAt,
                                const QList<Json>& messages)
{
    Ticket entry{m_nextId++, subject, 1, status, QDateTime::currentSecsSinceEpoch(), messages};
    entry.replyStatus = replyStatus;
    // Kept as raw JSON so that a test can send a date in any form; null leaves the current time in
    // place.
    entry.createdAtValue = createdAt;
    m_tickets.append(entry);
    return entry.id;
}

void AccountServer::setAnswerMember(const QString& action, const QString& key, const Json& value)
{
    Json& members = m_answerMembers[action];
    // A new entry starts as null and has to become an object before handle walks its members.
    if (!members.is_object())
        members = Json::object();
    // Laid over the answer of act on every later call of the action. A null value removes the
    // member instead of sending null.
    members[s(key)] = value;
}

void AccountServer::setTicketMember(qint64 id, const QString& key, const Json& value)
{
    for (Ticket& entry : m_tickets) {
        // Written last in ticket(), so it also replaces built-in members. Unlike in
        // setAnswerMember, null is sent as null.
        if (entry.id == id)
            entry.members[s(key)] = value;
    }
}

void AccountServer::clearTicketMembers()
{
    for (Ticket& entry : m_tickets)
        entry.members = Json::object();
}

// Hands out the behaviour for one request and uses up one of its turns. With a count of 2 it
// serves two requests, and the next in the queue takes over. An entry whose count is zero or less
// stays at the front until clearBehaviours, so entries behind it wait.
AccountServer::Behaviour AccountServer::takeBehaviour(const QString& action)
{
    auto it = m_behaviours.find(action);
    if (it == m_behaviours.end() || it->isEmpty())
        return {};
    // Copied first, because removeFirst destroys the entry.
    Behaviour behaviour = it->first();
    if (behaviour.count > 0 && --it->first().count == 0)
        it->removeFirst();
    return behaviour;
}

void AccountServer::onConnection(QTcpServer* server)
{
    // One signal can stand for several waiting connections, so all of them are taken.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffer goes with its socket; otherwise a later socket at the same address would
            // start with old bytes.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        // An https request can arrive with the end of the handshake, before the socket was handed out.
        if (socket->bytesAvailable() > 0)
            onReadable(socket);
    }
}

// Runs for each piece that arrives and returns without an answer until the headers and the whole
// body are there, so a request may come in any number of pieces.
void AccountServer::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    // The request line splits into method, target and version; value() gives empty parts if the
    // line is too short.
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The first colon ends the name, so values may contain more of them. Names are put in
        // lower case for the lookups, and trimming takes off the carriage return left by the
        // split.
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // A request without this header counts as having no body.
    const qsizetype length = headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line: with the headers ending at 100 and a length of 20, 124 bytes are
    // needed.
    if (buffer.size() < headerEnd + 4 + length)
        return;
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    // Must come before handle: aborting the socket there can report the disconnect at once, which
    // removes this map entry and leaves the reference dangling.
    buffer.clear();
    handle(socket, start.value(0), start.value(1), headers, body);
}

// Sends one answer and closes the connection, so every request needs a connection of its own.
void AccountServer::respond(QTcpSocket* socket, int status, const QByteArray& body, int delayMs,
                            const QByteArray& type)
{
    // The client may hang up during the delay; the pointer is then null and nothing is sent.
    QPointer<QTcpSocket> target(socket);
    auto send = [target, status, body, type] {
        if (!target)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\nContent-Type: " + type
                          + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
        target->write(head + body);
        // Pending bytes are still written before the socket closes, unlike with abort.
        target->disconnectFromHost();
    };
    // With this object as the timer's context, a delayed answer is cancelled when the server is
    // destroyed.
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, send);
    else
        send();
}

// Tries the open routes first and treats only /newapi/ as encrypted API calls. Each path through
// it ends in one respond or an abort.
void AccountServer::handle(QTcpSocket* socket, const QByteArray& method, const QByteArray& target,
                           const QHash<QByteArray, QByteArray>& headers, const QByteArray& body)
{
    const QUrl url(QString::fromLatin1(target));
    const QString path = url.path();
    if (path == u"/manifest") {
        // Counted before the behaviour is applied, so dropped requests count as well.
        ++m_manifestHits;
        const Behaviour behaviour = takeBehaviour(QStringLiteral("manifest"));
        int status = 200;
        const QByteArray answer = manifestAnswer(behaviour, status);
        // Closing without any bytes looks like a broken connection to the client, not like an HTTP
        // error.
        if (behaviour.mode == Mode::Drop) {
            socket->abort();
            return;
        }
        respond(socket, status, answer, behaviour.delayMs, "text/plain");
        return;
    }
    if (path == u"/resolve" || path == u"/dns-query") {
        ++m_dohHits;
        const Behaviour behaviour = takeBehaviour(QStringLiteral("doh"));
        if (behaviour.mode == Mode::Drop) {
            socket->abort();
            return;
        }
        // Only the name is read; the record type asked for makes no difference to the answer.
        const QString name = QUrlQuery(url).queryItemValue(QStringLiteral("name"));
        // Only Drop, HttpError and the delay have an effect here. The error keeps the usual body,
        // so just the HTTP status tells it apart.
        respond(socket, behaviour.mode == Mode::HttpError ? 500 : 200, dohAnswer(name), behaviour.delayMs,
                "application/dns-json");
        return;
    }
    if (path == u"/shop" || path.startsWith(u"/pay/")) {
        respond(socket, 200, shopPage(path), 0, "text/html; charset=utf-8");
        return;
    }
    // Every name gives the same single-coloured picture, in the size that imageSize() returns.
    if (path.startsWith(u"/img/") && path.endsWith(u".png")) {
        QImage image(imageSize(), QImage::Format_RGB32);
        image.fill(QColor(0x3B82F6));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        respond(socket, 200, png, 0, "image/png");
        return;
    }
    if (path.startsWith(u"/web/")) {
        const QByteArray page = webPage(path);
        // An empty page is webPage's sign for an unknown path.
        if (page.isEmpty())
            respond(socket, 404, "<html>not found</html>", 0, "text/html");
        else
            respond(socket, 200, page, 0, "text/html; charset=utf-8");
        return;
    }
    if (path == u"/__control" && method == "POST") {
        // Parsing without exceptions turns broken JSON into a discarded value, which control
        // refuses because it is no object.
        const auto command = Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
        respond(socket, 200, QByteArray::fromStdString(control(command).dump()), 0);
        return;
    }
    if (!path.startsWith(u"/newapi/")) {
        respond(socket, 404, R"({"status":0,"msg":"not found"})", 0);
        return;
    }
    // The 8 is the length of "/newapi/"; the rest of the path is the encrypted endpoint.
    const auto endpoint = RequestCodec::decryptText(path.mid(8), m_key);
    if (!endpoint || !endpoint->contains(u'|')) {
        respond(socket, 404, R"({"status":0,"msg":"unknown endpoint"})", 0);
        return;
    }
    // The text before the first bar is the action: "login|abc" gives "login", and the rest is
    // ignored.
    const QString action = endpoint->section(u'|', 0, 0);
    Json params;
    if (const auto field = formField(headers.value("content-type"), body)) {
        if (const auto plain = RequestCodec::decryptText(QString::fromUtf8(*field), m_key))
            params = Json::parse(plain->toStdString(), nullptr, false);
    }
    // Parameters that are missing, undecryptable or broken all end up as null, which param() reads
    // as empty, so act can answer with its normal errors.
    if (params.is_discarded())
        params = Json();
    // Recorded before the behaviour is taken, so tests also see requests that got no answer.
    m_received.append({action, method, params, headers.value("user-agent"), headers.value("accept")});

    const Behaviour behaviour = takeBehaviour(action);
    // Dropped before act runs, so a dropped request changes nothing in the state.
    if (behaviour.mode == Mode::Drop) {
        socket->abort();
        return;
    }
    int status = 200;
    // Runs for every other mode, even if encode then sends something else: a register call
    // answered with Failure still adds its user.
    Json payload = act(action, params);
    // Applied before encode, so changed members are encrypted along with the rest.
    if (m_answerMembers.contains(action)) {
        const Json& members = m_answerMembers[action];
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (it.value().is_null())
                payload.erase(it.key());
            else
                payload[it.key()] = it.value();
        }
    }
    const QByteArray answer = encode(payload, behaviour, action, status);
    respond(socket, status, answer, behaviour.delayMs);
}

QByteArray AccountServer::manifestAnswer(Behaviour behaviour, int& status)
{
    switch (behaviour.mode) {
    case Mode::HttpError:
        status = 500;
        return "oops";
    case Mode::Failure:
        return {}; // 200 with an empty body
    case Mode::NotJson:
        return RequestCodec::encryptText(QStringLiteral("not a list"), m_key).value_or(QString()).toUtf8();
    case Mode::Undecryptable:
        // The content is a valid list but encrypted with a key other than m_key, so only the
        // decryption goes wrong for the client.
        return RequestCodec::encryptText(QStringLiteral("[]"), QByteArray(32, 'x')).value_or(QString()).toUtf8();
    default:
        break;
    }
    Json list = Json::array();
    // With no candidates set, the manifest names this server itself.
    for (const QString& candidate : m_manifestCandidates.isEmpty() ? QStringList{baseUrl()} : m_manifestCandidates)
        list.push_back(s(candidate));
    return RequestCodec::encryptText(QString::fromStdString(list.dump()), m_key).value_or(QString()).toUtf8();
}

QByteArray AccountServer::dohAnswer(const QString& name)
{
    Json answers = Json::array();
    // An alias record (type 5) always comes first, so a client has to choose the TXT record by its
    // type and not by its place.
    answers.push_back({{"name", s(name)}, {"type", 5}, {"TTL", 60}, {"data", "alias.example."}});
    const auto it = m_txtRecords.constFind(name);
    // An unknown name gets just the alias and still a success status.
    if (it != m_txtRecords.constEnd()) {
        QString data;
        // Each piece stands in its own quotes with a space between: ab and cd become "ab" "cd".
        // The client must join them without the space before decrypting.
        for (const QString& part : *it)
            data += (data.isEmpty() ? QString() : QStringLiteral(" ")) + u'"' + part + u'"';
        answers.push_back({{"name", s(name)}, {"type", 16}, {"TTL", 60}, {"data", s(data)}});
    }
    const Json answer = {{"Status", 0}, {"Answer", answers}};
    return QByteArray::fromStdString(answer.dump());
}

// Turns the plain answer into the bytes sent, following the behaviour's mode; status changes only
// for HttpError.
QByteArray AccountServer::encode(const Json& payload, const Behaviour& behaviour, const QString& action, int& status)
{
    const auto dump = [](const Json& json) { return QByteArray::fromStdString(json.dump()); };
    const auto sealed = [&](const Json& inner, const QByteArray& key) {
        // The status is repeated in the clear while the complete answer, status included, is
        // encrypted in data. An answer without a status shows 0 outside.
        const Json outer = {{"status", inner.value("status", 0)},
                            {"data", s(RequestCodec::encryptText(QString::fromStdString(inner.dump()), key)
                                           .value_or(QString()))}};
        return dump(outer);
    };
    switch (behaviour.mode) {
    case Mode::Plain:
        return dump(payload);
    // Another layout, in the clear: status is a word, msg becomes message, and a missing data is
    // sent as null. Other top-level members are lost.
    case Mode::OrderShape: {
        const bool success = payload.value("status", 0) == 1;
        Json answer = {{"status", success ? "success" : "fail"},
                       {"message", payload.contains("msg") ? payload["msg"] : Json("")}};
        answer["data"] = payload.contains("data") ? payload["data"] : Json();
        return dump(answer);
    }
    case Mode::Failure:
        return dump(fail(behaviour.message.isEmpty() ? QStringLiteral("failed") : behaviour.message));
    case Mode::HttpError:
        status = behaviour.httpStatus;
        return dump(fail(behaviour.message.isEmpty() ? QStringLiteral("server error") : behaviour.message));
    case Mode::Undecryptable:
        // The outer status can still be read, so a client notices the wrong key only when it opens
        // data.
        return sealed(payload, QByteArray(32, 'x'));
    case Mode::NotJson:
        return "<html>not json</html>";
    case Mode::Pending:
        return dump(Json{{"status", -1}, {"msg", "pending"}});
    case Mode::Refusal:
        // A failure with no msg at all, so the client has to find its own words.
        return sealed(Json{{"status", 0}}, m_key);
    case Mode::Normal:
    // Listed to cover the enumeration; handle has closed the socket for Drop before this is
    // called.
    case Mode::Drop:
        break;
    }
    // checkTrade is read raw: its status stays in the clear, unless asked.
    if (action == u"checkTrade" && !m_checkTradeSealed)
        return dump(payload);
    return sealed(payload, m_key);
}

// The writable counterpart of userByToken, taking the token from the request's parameters.
AccountServer::User* AccountServer::userFor(const Json& params)
{
    const QString token = param(params, "token");
    for (User& user : m_users) {
        if (!token.isEmpty() && user.token == token)
            return &user;
    }
    return nullptr;
}

Json AccountServer::userData(const User& user) const
{
    // Several figures, such as days, go out as text while tfPercentage stays a number, so a client
    // must read both. The node list and the config are encrypted on their own and then again with
    // the whole answer in a sealed reply.
    return {{"uuid", s(user.uuid)},
            {"email", s(user.email)},
            {"appname", "Vantorel Demo"},
            {"planName", s(user.planName)},
            {"days", s(QString::number(user.days))},
            {"code", s(user.inviteCodes.value(0))},
            {"token", s(user.token)},
            {"expired", s(user.expired)},
            {"useTf", s(user.useTf)},
            {"transfer_enable", s(user.transferEnable)},
            {"residue", s(user.residue)},
            {"tfPercentage", user.tfPercentage},
            {"configsNodes", s(RequestCodec::encryptText(m_nodes, m_key).value_or(QString()))},
            {"clash", s(RequestCodec::encryptText(m_clash, m_clashUndecryptable ? QByteArray(32, 'x') : m_key)
                            .value_or(QString()))}};
}

Json AccountServer::configData() const
{
    // Built anew on each call, because its addresses depend on the port.
    Json data = {{"isEmailVerify", 1},
                 {"isInviteForce", 0},
                 {"appName", "Vantorel Demo"},
                 {"appDescription", "A demo account service"},
                 {"appUrl", s(baseUrl())},
                 {"tggroup", ""},
                 {"website", s(baseUrl())},
                 {"inviteUrl", s(baseUrl() + QStringLiteral("/#/register?code="))},
                 {"chatLink", ""},
                 {"chatScript", ""},
                 {"currency_symbol", "$"},
                 {"panelType", "v2board"},
                 {"withdraw_methods", Json::array({"USDT", "PayPal"})}};
    for (auto it = m_configOverrides.begin(); it != m_configOverrides.end(); ++it)
        data[it.key()] = it.value();
    // Removal comes after the overrides, so a key in both lists ends up missing.
    for (const QString& key : m_configRemoved)
        data.erase(s(key));
    return data;
}

QString AccountServer::chatScript()
{
    // Stands in for the chat widgets' entry points and records the calls. The title shows the
    // first four, joined by bars, so a test can read them from outside the page: pushing ['do',
    // 'chat:open'] to $crisp shows "crisp:do,chat:open". The full list stays in
    // window.__chatCalls.
    return QStringLiteral(
        "(function () {\n"
        "  var calls = window.__chatCalls = [];\n"
        "  function record(text) { calls.push(text); document.title = calls.slice(0, 4).join('|'); }\n"
        "  window.Chatra = function () { record('Chatra:' + Array.prototype.join.call(arguments, ',')); };\n"
        "  window.ssq = function () { record('ssq:' + Array.prototype.join.call(arguments, ',')); };\n"
        "  window.$crisp = { push: function (command) { record('crisp:' + command.join(',')); } };\n"
        "})();\n");
}

QByteArray AccountServer::webPage(const QString& path) const
{
    const QString other = QStringLiteral("http://localhost:") + QString::number(port()) + QStringLiteral("/web/other");
    const QString otherPort = QStringLiteral("http://127.0.0.1:") + QString::number(port() + 1) + QStringLiteral("/web/x");
    QString body;
    // One link for each kind of target a browser view has to decide on: same host, other host,
    // other port, new window, and the tg, file and javascript schemes. A script link that runs
    // shows itself by the title js-ran.
    if (path == u"/web/links")
        // Each link is a 40-pixel row, so a test can click it where it is.
        body = QStringLiteral("<a id=\"same\" href=\"/web/other\">same host</a>\n"
                              "<a id=\"otherHost\" href=\"") + other + QStringLiteral("\">other host</a>\n"
                              "<a id=\"otherPort\" href=\"") + otherPort + QStringLiteral("\">other port</a>\n"
                              "<a id=\"blank\" target=\"_blank\" href=\"/web/other?blank\">new window</a>\n"
                              "<a id=\"tg\" href=\"tg://resolve?domain=help\">chat</a>\n"
                              "<a id=\"file\" href=\"file:///etc/passwd\">file</a>\n"
                              "<a id=\"js\" href=\"javascript:void(document.title='js-ran')\">script</a>\n"
                              "<nav>menu</nav><footer>foot</footer>\n");
    else if (path == u"/web/popup")
        body = QStringLiteral("<h1>Popup</h1>\n<script>window.open('") + other
            + QStringLiteral("?popup'); window.open('file:///etc/hosts');</script>\n");
    else if (path == u"/web/other")
        body = QStringLiteral("<h1 id=\"title\">Other</h1>\n");
    else
        return {};
    return QByteArray("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>page</title>"
                      "<style>body{margin:0}a{display:block;height:40px;line-height:40px}</style></head><body>\n")
        + body.toUtf8() + QByteArray("</body></html>\n");
}

QByteArray AccountServer::shopPage(const QString& path) const
{
    // A shop with its site navigation and footer, and one more of each added
    // after the page has loaded, as sites with scripts do.
    const QByteArray title = path == u"/shop" ? "Shop" : "Pay";
    // The title changes to late-added as the last step of the script, so a test that waits for it
    // knows that both late elements exist.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>\n"
           "<nav id=\"siteNav\">Home | Plans</nav>\n<main id=\"plans\"><h1>Plans</h1><p>Pro 20.00</p></main>\n"
           "<footer id=\"siteFooter\">Footer</footer>\n"
           "<script>setTimeout(function () {\n"
           "  var nav = document.createElement('nav'); nav.id = 'lateNav'; nav.textContent = 'late';\n"
           "  document.body.appendChild(nav);\n"
           "  var foot = document.createElement('footer'); foot.id = 'lateFooter'; document.body.appendChild(foot);\n"
           "  document.title = 'late-added';\n"
           "}, 300);</script>\n</body></html>\n";
}

Json AccountServer::order(const Order& order) const
{
    // The paid flag is left out; clients learn of it through checkTrade.
    return {{"trade_no", s(order.tradeNo)}, {"plan", order.plan},       {"period", s(order.period)},
            {"total_amount", order.totalAmount}, {"status", order.status}, {"created_at", order.createdAt}};
}

Json AccountServer::ticket(const Ticket& ticket, bool withMessages) const
{
    Json json = {{"id", ticket.id},         {"subject", s(ticket.subject)},    {"level", ticket.level},
                 {"status", ticket.status}, {"reply_status", ticket.replyStatus}, {"created_at", ticket.createdAt}};
    // A raw value set by a test replaces the number written above, whatever its type.
    if (!ticket.createdAtValue.is_null())
        json["created_at"] = ticket.createdAtValue;
    if (withMessages) {
        Json messages = Json::array();
        for (const Json& message : ticket.messages)
            messages.push_back(message);
        json["message"] = messages;
    }
    // Comes last so that a test can overwrite any member, message included.
    for (auto it = ticket.members.begin(); it != ticket.members.end(); ++it)
        json[it.key()] = it.value();
    return json;
}

// Computes the answer of one action and changes the state as it goes. The order of the checks
// matters: actions above the userFor lookup work without a session, all below need a valid token.
// An order action whose trade number matches returns from the loop over the orders; everything
// else passes through to the later checks.
Json AccountServer::act(const QString& action, const Json& params)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (action == u"config")
        return ok({{"data", configData()}});
    if (action == u"alert") {
        // A set alert is sent with its own members plus a success status; anything but an object
        // means the built-in one.
        if (m_alert.is_object()) {
            Json answer = m_alert;
            answer["status"] = 1;
            return answer;
        }
        return ok({{"title", "Maintenance"}, {"context", "Nodes are upgraded tonight."}, {"img", nullptr}});
    }
    if (action == u"notice") {
        if (m_notices.is_array())
            return ok({{"data", m_notices}});
        return ok({{"data", Json::array({{{"id", 1}, {"title", "Welcome"}, {"content", "Hello"},
                                          {"created_at", now}, {"updated_at", now}}})}});
    }
    if (action == u"login") {
        for (const User& user : m_users) {
            // Both fields must match, and an unknown email and a wrong password lead to the same
            // message.
            if (user.email != param(params, "email") || user.password != param(params, "password"))
                continue;
            Json data = userData(user);
            // The shapes put the same token in different places, so a client can be tested against
            // each of them.
            switch (m_loginShape) {
            case LoginShape::Normal:
                return ok(data, QStringLiteral("login ok"));
            case LoginShape::TokenAsDataText:
                // The token is the whole data value, and none of the user's other fields are sent.
                return ok({{"data", s(user.token)}}, QStringLiteral("Success"));
            case LoginShape::TokenInAuthData:
                // Moved, not copied, so that a client looking only at the top level finds no
                // token.
                data.erase("token");
                data["data"] = {{"auth_data", s(user.token)}};
                return ok(data, QStringLiteral("Success"));
            case LoginShape::TokenInFailure:
                // Reports a failure although a token is present; a client must go by the status.
                return {{"status", 0}, {"msg", "Account suspended"}, {"token", s(user.token)}};
            }
        }
        return fail(QStringLiteral("Incorrect email or password"));
    }
    // Sends no mail. The code that register and forgetPassword accept is fixed.
    if (action == u"sendEmailVerify")
        return param(params, "email").contains(u'@') ? ok({}, QStringLiteral("code sent"))
                                                     : fail(QStringLiteral("Invalid email"));
    if (action == u"register") {
        const QString email = param(params, "email");
        for (const User& user : m_users) {
            if (user.email == email)
                return fail(QStringLiteral("Email already registered"));
        }
        // The two switches differ when missing or odd: verification is on unless the value is the
        // number 0, while an invite code is required only if the value is the number 1.
        if (configData().value("isEmailVerify", Json(1)) != Json(0) && param(params, "email_code") != u"123456")
            return fail(QStringLiteral("Incorrect email code"));
        // Only the presence of a code is checked, not whether some user owns it.
        if (configData().value("isInviteForce", Json(0)) == Json(1) && param(params, "invite_code").isEmpty())
            return fail(QStringLiteral("Invite code required"));
        addUser(email, param(params, "password"));
        return ok({}, QStringLiteral("registered"));
    }
    if (action == u"forgetPassword") {
        for (User& user : m_users) {
            if (user.email == param(params, "email")) {
                if (param(params, "email_code") != u"123456")
                    return fail(QStringLiteral("Incorrect email code"));
                if (param(params, "password") != param(params, "password_confirmation"))
                    return fail(QStringLiteral("Passwords differ"));
                user.password = param(params, "password");
                return ok({}, QStringLiteral("password reset"));
            }
        }
        return fail(QStringLiteral("Unknown email"));
    }
    // Returned as set, without the status and msg that ok() adds.
    if (action == u"update")
        return m_updateAnswer;

    User* user = userFor(params);
    // This is where a client lands after expireSession or with a missing token.
    if (!user)
        return fail(QStringLiteral("User information error"));
    if (action == u"sync")
        return ok(userData(*user), QStringLiteral("sync ok"));
    if (action == u"shop")
        return ok({{"data", m_plans.is_null() ? plans() : m_plans}});
    if (action == u"homepage")
        return ok({{"data", s(m_homepageUrl.value_or(baseUrl() + QStringLiteral("/shop")))}});
    // The built-in methods differ on purpose in form: one has a fixed fee as number and a
    // percentage as text, the other has no fee members.
    if (action == u"paymentMethod")
        return ok({{"data", !m_paymentMethods.is_null() ? m_paymentMethods
                                : Json::array({{{"id", 1}, {"name", "Card"}, {"handling_fee_fixed", 0},
                                                {"handling_fee_percent", "2.5"}},
                                               {{"id", 2}, {"name", "Balance"}}})}});
    if (action == u"orderList") {
        Json list = Json::array();
        // Orders carry no owner, so each session gets the same list.
        for (const Order& entry : m_orders)
            list.push_back(order(entry));
        return ok({{"data", list}});
    }
    if (action == u"saveOrder") {
        for (const Json& plan : m_plans.is_null() ? plans() : m_plans) {
            // Matches the id as sent or as text, so plan 2 is found for both 2 and "2".
            if (plan["id"] == params.value("plan_id", Json()) || q(plan["id"]) == param(params, "plan_id")) {
                const QString period = param(params, "period");
                // A period the plan lacks gives null, which is refused below just like a null
                // price.
                Json price = plan.value(s(period), Json());
                // Prices may come as texts; the named keys count whole units.
                if (price.is_string()) {
                    bool numeric = false;
                    const double parsed = q(price).toDouble(&numeric);
                    // Text that is no number becomes null and is refused as well.
                    price = numeric ? Json(parsed) : Json();
                }
                if (!price.is_number())
                    return fail(QStringLiteral("Unknown period"));
                // Keys ending in _price already hold hundredths; other keys hold whole units, so
                // 20.5 becomes 2050.
                if (!period.endsWith(u"_price"))
                    price = qint64(price.get<double>() * 100);
                // The counter keeps numbers apart within one second: time 1700000000 and counter 7
                // give T17000000007.
                Order entry{QStringLiteral("T") + QString::number(now) + QString::number(m_nextId++),
                            {{"id", plan["id"]}, {"name", plan["name"]}},
                            period,
                            qint64(price.get<double>()),
                            0,
                            now,
                            false};
                // HALF turns 2000 into 1000. FIVE takes off 500 but stops at zero, so 300 becomes
                // 0. FREE leaves nothing to pay, which checkout settles at once. An unknown code
                // is ignored and the full price stays.
                if (param(params, "coupon_code") == u"FREE")
                    entry.totalAmount = 0;
                else if (param(params, "coupon_code") == u"HALF")
                    entry.totalAmount /= 2;
                else if (param(params, "coupon_code") == u"FIVE")
                    entry.totalAmount = std::max<qint64>(0, entry.totalAmount - 500);
                m_orders.append(entry);
                return ok({{"data", s(entry.tradeNo)}});
            }
        }
        return fail(QStringLiteral("Unknown plan"));
    }
    const QString tradeNo = param(params, "trade_no");
    for (Order& entry : m_orders) {
        if (entry.tradeNo != tradeNo)
            continue;
        if (action == u"orderDetail") {
            Json detail = order(entry);
            // Extras come last and may replace members of the order.
            for (auto it = m_detailExtras.begin(); it != m_detailExtras.end(); ++it)
                detail[it.key()] = it.value();
            return ok({{"data", detail}});
        }
        if (action == u"checkout") {
            // With nothing to pay there is no link: the order is marked as paid and status -1
            // tells the client so.
            if (entry.totalAmount <= 0) {
                entry.paid = true;
                entry.status = 3;
                return {{"status", -1}, {"msg", "settled"}};
            }
            // The default link leads to this server's own pay page, which does not settle the
            // order; markPaid does.
            return ok({{"data", s(m_checkoutLink.value_or(baseUrl() + QStringLiteral("/pay/") + tradeNo))}});
        }
        if (action == u"checkTrade")
            return {{"status", entry.paid ? 3 : 0}};
    }
    // Reached only when no order had the trade number.
    if (action == u"orderDetail" || action == u"checkout" || action == u"checkTrade")
        return fail(QStringLiteral("Unknown order"));
    // Type 2 gives a percentage and type 1 an amount in hundredths, in line with what saveOrder
    // takes off for HALF and FIVE. The empty message on HALF lets a client be tested without a
    // text to show.
    if (action == u"couponCheck") {
        if (param(params, "code") == u"HALF")
            return ok({{"data", {{"type", 2}, {"value", 50}}}}, QString());
        if (param(params, "code") == u"FIVE")
            return ok({{"data", {{"type", 1}, {"value", 500}}}}, QStringLiteral("Coupon FIVE applied"));
        return fail(QStringLiteral("Invalid coupon"));
    }
    if (action == u"ticket") {
        const QString id = param(params, "id");
        // Without an id the tickets are listed without their messages; with one, that ticket comes
        // complete.
        if (id.isEmpty()) {
            Json list = Json::array();
            for (const Ticket& entry : m_tickets)
                list.push_back(ticket(entry, false));
            return ok({{"data", list}});
        }
        for (const Ticket& entry : m_tickets) {
            if (QString::number(entry.id) == id)
                return ok({{"data", ticket(entry, true)}});
        }
        return fail(QStringLiteral("Unknown ticket"));
    }
    if (action == u"ticketSave") {
        // A level that is missing or no number becomes 0. Status 0 is an open ticket, and
        // ticketClose sets 1.
        Ticket entry{m_nextId++, param(params, "subject"), param(params, "level").toInt(), 0, now, {}};
        entry.messages.append(Json{{"message", s(param(params, "message"))}, {"created_at", now}, {"is_me", true}});
        m_tickets.append(entry);
        return ok({}, QStringLiteral("ticket saved"));
    }
    if (action == u"ticketReply" || action == u"ticketClose") {
        for (Ticket& entry : m_tickets) {
            if (QString::number(entry.id) != param(params, "id"))
                continue;
            if (action == u"ticketClose") {
                entry.status = 1;
                return ok({}, QStringLiteral("closed"));
            }
            entry.messages.append(Json{{"message", s(param(params, "message"))}, {"created_at", now}, {"is_me", true}});
            // The canned reply follows at once with the same time, so only its place in the list
            // shows the order.
            entry.messages.append(Json{{"message", "Thanks, we are looking into it."}, {"created_at", now}, {"is_me", false}});
            return ok({}, QStringLiteral("replied"));
        }
        return fail(QStringLiteral("Unknown ticket"));
    }
    if (action == u"invite") {
        Json codes = Json::array();
        for (const QString& code : user->inviteCodes)
            codes.push_back({{"code", s(code)}});
        return ok({{"codes", codes},
                   {"code", s(user->inviteCodes.value(0))},
                   {"invite_users", 2},
                   {"invite_commission_rate", 10},
                   {"invite_uncheck_commission_balance", 300},
                   {"invite_get_amount", 1200},
                   {"invite_commission_balance", user->commissionBalance}});
    }
    // Must stand before the built-in records below, which answer when no records were set.
    if (action == u"inviteDetails" && m_commissionSet) {
        const int page = param(params, "current").toInt();
        Json records = Json::array();
        // Pages count from 1 and hold ten records: page 2 covers the indexes 10 to 19. A missing
        // page reads as 0 and starts at -10, which ends the loop at once.
        for (qsizetype i = qsizetype(page - 1) * 10; i >= 0 && i < m_commissionRecords.size() && i < qsizetype(page) * 10; ++i)
            records.push_back(m_commissionRecords.at(i));
        // A set total may differ from the number of records, so tests can announce more than there
        // is.
        return ok({{"data", records},
                   {"total", m_commissionTotal.is_null() ? Json(m_commissionRecords.size()) : m_commissionTotal}});
    }
    if (action == u"inviteDetails") {
        const int page = param(params, "current").toInt();
        Json records = Json::array();
        // Twelve made-up records: page 1 is full, page 2 has ids 11 and 12, and page 3 is empty.
        for (int i = 0; i < 10 && (page - 1) * 10 + i < 12; ++i)
            records.push_back({{"id", (page - 1) * 10 + i + 1}, {"order_amount", 1000}, {"get_amount", 100},
                               {"created_at", now}});
        return ok({{"data", records}, {"total", 12}});
    }
    if (action == u"newInviteCode") {
        // The refusal comes with or without a message, as the test has chosen.
        if (user->inviteCodes.size() >= m_inviteCodeLimit)
            return m_inviteLimitMessage ? fail(QStringLiteral("Invite code limit reached")) : Json{{"status", 0}};
        user->inviteCodes.append(QStringLiteral("INV") + QString::number(m_nextId++));
        return ok({}, QStringLiteral("new code"));
    }
    // Only asks for an account; the commission balance stays as it is.
    if (action == u"withdraw")
        return param(params, "withdraw_account").isEmpty() ? fail(QStringLiteral("No account"))
                                                          : ok({}, QStringLiteral("withdraw requested"));
    if (action == u"transfer") {
        bool valid = false;
        const double amount = param(params, "transfer_amount").toDouble(&valid);
        // The amount comes in whole units and the balance counts hundredths: 3.5 needs a balance
        // of at least 350 and takes off that much.
        if (!valid || amount <= 0 || amount * 100 > user->commissionBalance)
            return fail(QStringLiteral("Invalid amount"));
        user->commissionBalance -= amount * 100;
        return ok({}, QStringLiteral("transferred"));
    }
    return fail(QStringLiteral("Unknown action"));
}

// Gives another process the same switches as the class's methods. The HTTP status is 200 even for
// a refused command; the result is in the JSON status.
Json AccountServer::control(const Json& command)
{
    if (!command.is_object())
        return fail(QStringLiteral("bad command"));
    const QString what = param(command, "command");
    if (what == u"behaviour") {
        static const QMap<QString, Mode> modes = {
            {QStringLiteral("normal"), Mode::Normal},          {QStringLiteral("plain"), Mode::Plain},
            {QStringLiteral("order"), Mode::OrderShape},       {QStringLiteral("failure"), Mode::Failure},
            {QStringLiteral("http-error"), Mode::HttpError},   {QStringLiteral("undecryptable"), Mode::Undecryptable},
            {QStringLiteral("not-json"), Mode::NotJson},       {QStringLiteral("pending"), Mode::Pending},
            {QStringLiteral("drop"), Mode::Drop},              {QStringLiteral("refusal"), Mode::Refusal}};
        Behaviour behaviour;
        // An unknown mode name falls back to Normal without an error.
        behaviour.mode = modes.value(param(command, "mode"), Mode::Normal);
        behaviour.delayMs = command.value("delayMs", 0);
        behaviour.message = param(command, "message");
        // Without a count the behaviour lasts until the clear command.
        behaviour.count = command.value("count", -1);
        setBehaviour(param(command, "action"), behaviour);
        return ok();
    }
    if (what == u"config") {
        // Changes only the keys given. Data that is no object is passed over, and the answer is
        // still ok.
        if (command.contains("data") && command["data"].is_object())
            for (auto it = command["data"].begin(); it != command["data"].end(); ++it)
                setConfigValue(QString::fromStdString(it.key()), it.value());
        return ok();
    }
    if (what == u"login-shape") {
        static const QMap<QString, LoginShape> shapes = {{QStringLiteral("normal"), LoginShape::Normal},
            {QStringLiteral("data-text"), LoginShape::TokenAsDataText},
            {QStringLiteral("auth-data"), LoginShape::TokenInAuthData},
            {QStringLiteral("failure"), LoginShape::TokenInFailure}};
        setLoginShape(shapes.value(param(command, "shape"), LoginShape::Normal));
        return ok();
    }
    if (what == u"clear") {
        clearBehaviours();
        return ok();
    }
    if (what == u"expire") {
        expireSession(param(command, "email"));
        return ok();
    }
    if (what == u"pay") {
        markPaid(param(command, "trade_no"));
        return ok();
    }
    if (what == u"update") {
        // A command without an answer sets an empty object.
        setUpdateAnswer(command.contains("answer") ? command["answer"] : Json::object());
        return ok();
    }
    if (what == u"user") {
        addUser(param(command, "email"), param(command, "password"));
        return ok();
    }
    if (what == u"plan") {
        User* target = user(param(command, "email"));
        if (!target)
            return fail(QStringLiteral("unknown user"));
        // Each member is optional and leaves its field alone when missing. The two numbers are
        // also skipped if they have the wrong type.
        if (command.contains("planName"))
            target->planName = param(command, "planName");
        if (command.contains("expired"))
            target->expired = param(command, "expired");
        if (command.contains("tfPercentage") && command["tfPercentage"].is_number())
            target->tfPercentage = command["tfPercentage"].get<double>();
        if (command.contains("days") && command["days"].is_number_integer())
            target->days = command["days"].get<int>();
        return ok();
    }
    if (what == u"clash") {
        // The config is set on every such command, to empty text if yaml is missing, while the
        // node list changes only when given.
        setClashConfig(param(command, "yaml"));
        if (command.contains("nodes"))
            setNodes(param(command, "nodes"));
        return ok();
    }
    if (what == u"alert") {
        // A command without the member passes null.
        setAlert(command.value("alert", Json()));
        return ok();
    }
    if (what == u"notices") {
        setNotices(command.value("notices", Json()));
        return ok();
    }
    return fail(QStringLiteral("unknown command"));
}

} // namespace vantorel::standin
