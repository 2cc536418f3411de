/*
 * A small HTTP server on the loopback address that answers GET requests from a table of prepared
 * routes, including slow, endless or wrongly sized answers. accept() wires up each socket,
 * readRequest() cuts complete requests out of that socket's buffer and looks up the route, and
 * answer() writes the reply. The buffer doubles as state: a leading \x01 byte marks a connection
 * that takes no further request for now. Waiting is done with timers and socket signals, so one
 * slow route doesn't hold up other connections.
 */
#include "SubscriptionServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace vantorel::standin {

namespace {

constexpr qint64 kPiece = 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

bool isRedirect(int status)
{
    return status >= 300 && status <= 399;
}

} // namespace

SubscriptionServer::SubscriptionServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &SubscriptionServer::accept);
}

SubscriptionServer::~SubscriptionServer() = default;

bool SubscriptionServer::listen(quint16 port)
{
    // Port 0 lets the system pick a free port; port() and url() report the real one, so they are
    // useful only after this has succeeded.
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 SubscriptionServer::port() const
{
    return m_server->serverPort();
}

QString SubscriptionServer::url(const QString& path) const
{
    return u"http://127.0.0.1:"_s + QString::number(port()) + path;
}

// Replaces an earlier route for the same path. Paths are looked up without their query, so the key
// must not contain one.
void SubscriptionServer::setRoute(const QByteArray& path, Route route)
{
    m_routes.insert(path, std::move(route));
}

void SubscriptionServer::serve(const QByteArray& path, const QByteArray& body, QList<Header> headers)
{
    Route route;
    route.body = body;
    route.headers = std::move(headers);
    setRoute(path, std::move(route));
}

void SubscriptionServer::redirect(const QByteArray& path, const QByteArray& location, int status)
{
    Route route;
    route.status = status;
    route.headers = {{"Location", location}};
    setRoute(path, std::move(route));
}

void SubscriptionServer::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_open;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            --m_open;
            m_buffers.remove(socket);
            // Deleted later because the socket is still emitting this signal. Its timers are
            // children or use it as context, so they end with it.
            socket->deleteLater();
        });
    }
}

void SubscriptionServer::readRequest(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Requests on one connection are answered in turn; a connection left
    // waiting (hang, stream) takes no further request.
    for (;;) {
        // No HTTP method starts with this byte, so it can't be confused with a request.
        if (buffer.startsWith("\x01"))
            return;
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at \n leaves a \r on each line, which trimmed() removes. "GET /sub?x=1
        // HTTP/1.1" yields the path "/sub".
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);

        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        QByteArray path = requestLine.value(1);
        if (const qsizetype query = path.indexOf('?'); query >= 0)
            path.truncate(query);
        Received received {path, {}};
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "user-agent")
                received.userAgent = line.mid(colon + 1).trimmed();
        }
        // Recorded and announced before the lookup, also for unknown paths and other methods; a
        // directly connected slot can still change the route for this very request.
        m_received.append(received);
        Q_EMIT requestReceived(path);

        // A copy, so a delayed answer keeps the route as it was when the request came in.
        Route route;
        if (requestLine.value(0) != "GET") {
            route.status = 405;
        } else if (const auto it = m_routes.constFind(path); it != m_routes.cend()) {
            route = *it;
        } else {
            route.status = 404;
            route.body = "not found";
        }
        const bool keepsConnection = !route.hang && route.delayMs <= 0 && route.trickleMs <= 0
            && route.streamBytes <= 0 && route.contentLength != -2 && !isRedirect(route.status);
        if (!keepsConnection)
            buffer = QByteArray("\x01");
        answer(socket, route);
    }
}

void SubscriptionServer::answer(QTcpSocket* socket, const Route& route)
{
    if (route.hang)
        return;
    if (route.delayMs > 0) {
        // Calls itself again with the delay cleared, so the other settings of the route still
        // apply afterwards.
        Route now = route;
        now.delayMs = 0;
        QTimer::singleShot(route.delayMs, socket, [this, socket, now] {
            answer(socket, now);
            // The connection takes requests again.
            m_buffers[socket].clear();
            readRequest(socket);
        });
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    for (const Header& header : route.headers)
        head += header.first + ": " + header.second + "\r\n";
    // -1 announces the true body size, and -2 sends no length, so closing the connection marks the
    // end. Values from 0 up are sent as they are: 10 with a body of 5 bytes leaves the client
    // waiting for 5 more.
    if (route.contentLength == -1)
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    else if (route.contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(route.contentLength) + "\r\n";
    // A redirect ends its connection, as many servers do (Qt's HTTP client also
    // mixes up the answers of a kept-alive connection across a redirect).
    const bool closes = route.contentLength == -2 || route.streamBytes > 0 || isRedirect(route.status);
    head += closes ? "Connection: close\r\n\r\n" : "\r\n";
    socket->write(head);
    socket->write(route.body);
    if (route.trickleMs > 0) {
        // Sends one byte per interval after the body until the connection ends, which destroys the
        // timer along with the socket.
        auto* trickle = new QTimer(socket);
        connect(trickle, &QTimer::timeout, socket, [socket] { socket->write("#"); });
        trickle->start(route.trickleMs);
        return;
    }
    // disconnectFromHost() first sends what is still queued, so the body isn't cut off. A stream
    // is left out here because feed closes it.
    if ((route.contentLength == -2 || isRedirect(route.status)) && route.streamBytes <= 0)
        socket->disconnectFromHost();
    if (route.streamBytes <= 0)
        return;
    // Keeps at most a few pieces queued, so a client that stops reading stops the stream.
    auto left = std::make_shared<qint64>(route.streamBytes);
    auto feed = [socket, left] {
        // Refills while less than 4 MiB is queued, and runs again whenever the socket has written
        // some. The connection closes once nothing is left to add and the queue is empty.
        while (*left > 0 && socket->bytesToWrite() < 4 * kPiece) {
            const qint64 piece = std::min(kPiece, *left);
            socket->write(QByteArray(piece, '#'));
            *left -= piece;
        }
        if (*left <= 0 && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, feed);
    feed();
}

} // namespace vantorel::standin
