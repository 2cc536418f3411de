/*
 * Lets a test send real HTTP lookups over the loopback interface with a chosen outcome. The
 * constructor starts listening and chains the steps: a new connection, its request, a timer, then
 * the reply and the close. All of this runs in the event loop, so a test has to keep that loop
 * turning. A request is counted before its delay starts, which lets a test catch one that is still
 * unanswered.
 */
#pragma once

// A local stand-in for one public-IP lookup service: answers every GET with a
// fixed status and body after a delay, on 127.0.0.1 and a free port.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace vantorel::test {

class IpLookupServer final : public QObject {
public:
    IpLookupServer(int status, QByteArray body, int delayMs = 0)
        : m_status(status)
        , m_body(std::move(body))
        , m_delayMs(delayMs)
    {
        // Port 0 lets the system pick a free port, which url() then reads back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    // The socket may be deleted during the delay; the guard is then null and no
                    // reply is written.
                    QPointer<QTcpSocket> guard(socket);
                    QTimer::singleShot(m_delayMs, this, [this, guard]() {
                        if (!guard)
                            return;
                        guard->write("HTTP/1.1 " + QByteArray::number(m_status) + " X\r\nContent-Type: application/json\r\n"
                            "Content-Length: " + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                        guard->disconnectFromHost();
                    });
                });
            }
        });
    }
    QUrl url() const { return QUrl(u"http://127.0.0.1:"_qs + QString::number(m_server.serverPort()) + u"/json"_qs); }
    int requests = 0;

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    int m_delayMs;
};

} // namespace vantorel::test
