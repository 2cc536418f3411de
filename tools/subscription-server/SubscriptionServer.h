#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class QTcpSocket;

namespace vantorel::standin {

// A subscription server on 127.0.0.1 speaking just enough HTTP/1.1: GET
// requests, answered in turn on a kept-alive connection from the route of
// their path (query ignored). Tests set the routes; every request is recorded.
class SubscriptionServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubscriptionServer)

public:
    using Header = QPair<QByteArray, QByteArray>;

    struct Route {
        int status = 200;
        // Sent in order, so one name may appear twice.
        QList<Header> headers;
        QByteArray body;
        // Reads the request and never answers.
        bool hang = false;
        // Answers this long after the request.
        int delayMs = 0;
        // After the body, one more byte every this many milliseconds, until the client goes away.
        int trickleMs = 0;
        // Content-Length sent; -1: the body's size; -2: none (the body ends with the connection).
        qint64 contentLength = -1;
        // Zero bytes streamed after the body, in 1 MiB pieces, until the client goes away.
        qint64 streamBytes = 0;
    };

    struct Received {
        QByteArray path;
        QByteArray userAgent;
    };

    explicit SubscriptionServer(QObject* parent = nullptr);
    ~SubscriptionServer() override;

    bool listen(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString& path) const;

    void setRoute(const QByteArray& path, Route route);
    // A 200 answer with the body and the headers.
    void serve(const QByteArray& path, const QByteArray& body, QList<Header> headers = {});
    void redirect(const QByteArray& path, const QByteArray& location, int status = 302);

    const QList<Received>& received() const { return m_received; }
    // Connections accepted and not yet closed by either side.
    int openConnections() const { return m_open; }

Q_SIGNALS:
    void requestReceived(const QByteArray& path);

private:
    void accept();
    void readRequest(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Route& route);

    QTcpServer* m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Received> m_received;
    int m_open = 0;
};

} // namespace vantorel::standin
