#pragma once

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace vantorel::test {

// The recording lsof, ps and chmod of tests/core/fakes-lifecycle first on PATH.
class LifecycleFakeTools {
public:
    explicit LifecycleFakeTools(QString callLog)
        : m_callLog(std::move(callLog))
        , m_path(qgetenv("PATH"))
    {
        // The old PATH stays behind the fakes, so tools without a fake are still found.
        qputenv("PATH", QByteArray(VANTOREL_SOURCE_DIR "/tests/core/fakes-lifecycle:") + m_path);
        qputenv("FAKE_TOOLS_LOG", QFile::encodeName(m_callLog));
    }
    ~LifecycleFakeTools()
    {
        qputenv("PATH", m_path);
        // A variable left set would steer the fakes of the next test, so a new one has to be added
        // to this list.
        for (const char* name : {"FAKE_TOOLS_LOG", "FAKE_LSOF_OUTPUT", "FAKE_LSOF_SLEEP", "FAKE_PS_OUTPUT",
                 "FAKE_CHMOD_EXIT", "FAKE_CHMOD_STDERR"})
            qunsetenv(name);
    }
    LifecycleFakeTools(const LifecycleFakeTools&) = delete;
    LifecycleFakeTools& operator=(const LifecycleFakeTools&) = delete;

    // Makes the fake tool print text (written to a file beside the call log).
    void answer(const char* variable, const QByteArray& text)
    {
        // The variable carries a file name, not the text, for example calls.log.FAKE_LSOF_OUTPUT.
        // A second answer for the same variable replaces the first.
        const QString file = m_callLog + QStringLiteral(".") + QString::fromLatin1(variable);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(text);
        qputenv(variable, QFile::encodeName(file));
    }

    std::vector<nlohmann::json> calls(const std::string& tool) const
    {
        std::vector<nlohmann::json> found;
        QFile file(m_callLog);
        // No file means that no tool has run yet, which gives an empty list rather than an error.
        if (!file.open(QIODevice::ReadOnly))
            return found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // The newline that ends the last line leaves an empty piece after the split, and
            // parsing that would throw.
            if (line.isEmpty())
                continue;
            auto call = nlohmann::json::parse(line.toStdString());
            if (call["tool"] == tool)
                found.push_back(call["args"]);
        }
        return found;
    }

private:
    QString m_callLog;
    QByteArray m_path;
};

// A copy of the stand-in core left running, as one from an earlier run of the
// app would be: connected to a socket of the test, which keeps it alive.
class LeftoverCore {
public:
    explicit LeftoverCore(const QString& socketPath)
    {
        // A socket file left behind under this name would make listen fail.
        QLocalServer::removeServer(socketPath);
        m_server.listen(socketPath);
        // The server owns the socket it returns, so the plain pointer is not deleted here.
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] { m_socket = m_server.nextPendingConnection(); });
        m_process.setProgram(QStringLiteral(VANTOREL_BIN_DIR "/QlxCore"));
        m_process.setArguments({socketPath});
        m_process.start();
        // Counts as started only once the process has also connected. qWaitFor runs the event
        // loop, without which newConnection would not arrive.
        m_started = m_process.waitForStarted(5000) && QTest::qWaitFor([this] { return m_socket != nullptr; }, 5000);
    }
    ~LeftoverCore()
    {
        // A test may have ended the process already; otherwise it is killed and waited for, so
        // none outlives the test.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    LeftoverCore(const LeftoverCore&) = delete;
    LeftoverCore& operator=(const LeftoverCore&) = delete;

    bool started() const { return m_started; }
    qint64 pid() const { return m_process.processId(); }
    QProcess& process() { return m_process; }

private:
    QLocalServer m_server;
    QLocalSocket* m_socket = nullptr;
    QProcess m_process;
    bool m_started = false;
};

} // namespace vantorel::test
