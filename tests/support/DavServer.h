#pragma once

// A real WebDAV server for tests: lighttpd with mod_webdav and Basic
// authentication, started on a free local port in a folder of its own and
// stopped (or killed, to test failures) by the test.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <fstream>
#include <string>
#include <thread>

namespace vantorel::test {

class DavServer {
public:
    DavServer(QString user = QStringLiteral("ann"), QString password = QStringLiteral("s3cret"))
        : m_user(std::move(user))
        , m_password(std::move(password))
    {
    }
    ~DavServer()
    {
        stopWatching();
        stop();
    }
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    // Starts the server; false (with the reason reported) when it does not come up.
    // A rate (kilobytes per second) slows what it sends, so a test can cut a download.
    bool start(int sendKilobytesPerSecond = 0)
    {
        const QString program
            = QStandardPaths::findExecutable(QStringLiteral("lighttpd"), { QStringLiteral("/usr/sbin") });
        if (program.isEmpty()) {
            ADD_FAILURE() << "lighttpd is not installed (scripts/setup installs it)";
            return false;
        }
        QDir().mkpath(root());
        QDir().mkpath(m_dir.filePath(QStringLiteral("uploads")));
        writeFile(m_dir.filePath(QStringLiteral("users")), (m_user + u':' + m_password + u'\n').toUtf8());
        m_port = freePort();
        const QString config = QStringLiteral(R"(server.document-root = "%1"
server.bind = "127.0.0.1"
server.port = %2
server.errorlog = "%3/error.log"
server.upload-dirs = ("%3/uploads")
server.modules = ("mod_webdav", "mod_auth", "mod_authn_file")
webdav.activate = "enable"
webdav.is-readonly = "disable"
auth.backend = "plain"
auth.backend.plain.userfile = "%3/users"
auth.require = ("/" => ("method" => "basic", "realm" => "dav", "require" => "valid-user"))
)")
                                   .arg(root())
                                   .arg(m_port)
                                   .arg(m_dir.path())
            + (sendKilobytesPerSecond > 0
                    ? QStringLiteral("connection.kbytes-per-second = %1\n").arg(sendKilobytesPerSecond)
                    : QString());
        writeFile(m_dir.filePath(QStringLiteral("lighttpd.conf")), config.toUtf8());
        m_process.setProgram(program);
        m_process.setArguments(
            { QStringLiteral("-D"), QStringLiteral("-f"), m_dir.filePath(QStringLiteral("lighttpd.conf")) });
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // A test that crashes takes its server with it.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            ADD_FAILURE() << "lighttpd did not start: " << m_process.errorString().toStdString();
            return false;
        }
        const bool up = QTest::qWaitFor([this] { return accepts(); }, 5000);
        if (!up)
            ADD_FAILURE() << "lighttpd is not listening: " << m_process.readAll().toStdString();
        return up;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            kill();
    }

    // Ends the server at once, as a crash or a lost connection would.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(3000);
    }

    // Kills the server from a thread of its own once it has read ("rchar") or
    // written ("wchar") that many more bytes, so a fast local transfer is cut
    // in the middle whatever the test's event loop is doing.
    void killAfter(const char* counter, qint64 bytes)
    {
        stopWatching();
        const qint64 pid = m_process.processId();
        const std::string name = counter;
        const qint64 start = ioCounter(pid, name);
        m_watching = true;
        m_watcher = std::thread([this, pid, name, start, bytes] {
            while (m_watching) {
                if (ioCounter(pid, name) > start + bytes) {
                    ::kill(pid_t(pid), SIGKILL);
                    return;
                }
                std::this_thread::yield();
            }
        });
    }

    // Kills the server from a thread of its own after the delay.
    void killAfterDelay(std::chrono::milliseconds delay)
    {
        stopWatching();
        const qint64 pid = m_process.processId();
        m_watching = true;
        m_watcher = std::thread([this, pid, delay] {
            const auto end = std::chrono::steady_clock::now() + delay;
            while (m_watching) {
                if (std::chrono::steady_clock::now() >= end) {
                    ::kill(pid_t(pid), SIGKILL);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }

    void stopWatching()
    {
        m_watching = false;
        if (m_watcher.joinable())
            m_watcher.join();
    }

    // The server address, without a final "/".
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // The folder the server serves.
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    QString served(const QString& relative) const { return QDir(root()).filePath(relative); }

private:
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    bool accepts() const
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        return socket.waitForConnected(200);
    }

    static qint64 ioCounter(qint64 pid, const std::string& name)
    {
        std::ifstream io("/proc/" + std::to_string(pid) + "/io");
        std::string key;
        qint64 value = 0;
        while (io >> key >> value) {
            if (key == name + ":")
                return value;
        }
        return 0;
    }

    QTemporaryDir m_dir;
    QString m_user;
    QString m_password;
    quint16 m_port = 0;
    QProcess m_process;
    std::atomic<bool> m_watching { false };
    std::thread m_watcher;
};

} // namespace vantorel::test
