#pragma once

// The account stand-in as its own process, as the whole-app tests use it:
// started on a free port, driven through its control endpoint, killed at the
// end of the test.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace vantorel::test {

class AccountServerProcess {
public:
    AccountServerProcess() = default;
    AccountServerProcess(const AccountServerProcess&) = delete;
    AccountServerProcess& operator=(const AccountServerProcess&) = delete;
    ~AccountServerProcess() { stop(); }

    // Starts the stand-in with `arguments` after "--port 0"; the base URL is
    // empty when it did not come up (the test has failed then).
    void start(const QStringList& arguments = {})
    {
        m_process.setProgram(QStringLiteral(VANTOREL_BIN_DIR "/AccountServer"));
        m_process.setArguments(QStringList { QStringLiteral("--port"), QStringLiteral("0") } + arguments);
        m_process.start();
        ASSERT_TRUE(m_process.waitForStarted(5000)) << qPrintable(m_process.errorString());
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_process.canReadLine(); }, 10000)) << "the stand-in did not listen";
        const QByteArray line = m_process.readLine().trimmed();
        ASSERT_TRUE(line.startsWith("listening ")) << line.toStdString();
        m_baseUrl = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(10));
        if (!arguments.contains(QStringLiteral("--tls-cert")))
            return;
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_process.canReadLine(); }, 10000)) << "no https listener";
        const QByteArray tls = m_process.readLine().trimmed();
        ASSERT_TRUE(tls.startsWith("listening-tls ")) << tls.toStdString();
        m_tlsBaseUrl = QStringLiteral("https://127.0.0.1:") + QString::fromLatin1(tls.mid(14));
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    QString baseUrl() const { return m_baseUrl; }
    // Empty unless started with "--tls-cert".
    QString tlsBaseUrl() const { return m_tlsBaseUrl; }

    // A JSON command to the stand-in's control endpoint; it must answer status 1.
    void control(const QByteArray& command) const
    {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_baseUrl + QStringLiteral("/__control")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* reply = network.post(request, command);
        ASSERT_TRUE(QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000));
        const QByteArray body = reply->readAll();
        EXPECT_TRUE(body.contains("\"status\":1")) << body.toStdString();
        reply->deleteLater();
    }

private:
    QProcess m_process;
    QString m_baseUrl;
    QString m_tlsBaseUrl;
};

} // namespace vantorel::test
