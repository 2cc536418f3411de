/*
 * Gives core tests a connection and a service wired together, plus helpers that write an encoded
 * configuration and read back the log. A test calls makeConnection first, since service() and
 * connection() dereference pointers that are null until then, and next startAndInit when it needs
 * a running core. The key fixed in SetUp links the two sides: the core receives it as hex, and
 * writeConfig encodes with the same bytes.
 */
#pragma once

// Json.h (and with it Hashing.h) before anything that declares our qHash overloads.
#include "common/Json.h"

#include "TempHome.h"
#include "AwaitTask.h"
#include "common/DebugLogFile.h"
#include "core/CoreConnection.h"
#include "core/CoreService.h"
#include "core/DataCodec.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace vantorel::test {

// A core link over a real socket in the test's home, with the stand-in core
// QlxCore as the real child process and short time limits.
class CoreLinkTest : public TempHome {
protected:
    void SetUp() override
    {
        TempHome::SetUp();
        m_log = std::make_unique<DebugLogFile>([this] { return path(QStringLiteral("debug.log")); });
        m_key = QByteArray::fromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    }

    void TearDown() override
    {
        // The order follows who depends on whom: the service was built on the connection, and the
        // connection was given a raw pointer to the log. Shutdown is awaited while the connection
        // still exists, and a test that never made one skips it.
        m_service.reset();
        if (m_connection)
            waitForTask(m_connection->shutdownCoreConnection());
        m_connection.reset();
        m_log.reset();
        TempHome::TearDown();
    }

    static QString standInPath() { return QStringLiteral(VANTOREL_BIN_DIR "/QlxCore"); }

    CoreLimits shortLimits() const
    {
        CoreLimits limits;
        limits.connectionWait = std::chrono::milliseconds(3000);
        limits.launchWait = std::chrono::milliseconds(5000);
        limits.defaultTimeout = std::chrono::milliseconds(5000);
        limits.bindRetryDelay = std::chrono::milliseconds(20);
        return limits;
    }

    CoreConnection& makeConnection(CoreLimits limits, QString executable = standInPath(),
                                   CoreService::Limits serviceLimits = {})
    {
        CoreConnection::Options options;
        options.socketPath = path(QStringLiteral("core.sock"));
        options.executablePath = std::move(executable);
        options.limits = limits;
        options.debugLog = m_log.get();
        m_connection = std::make_unique<CoreConnection>(options);
        m_service = std::make_unique<CoreService>(*m_connection, std::move(serviceLimits));
        return *m_connection;
    }

    CoreService& service() { return *m_service; }
    CoreConnection& connection() { return *m_connection; }

    // Starts the stand-in and initialises it with the test's home and key.
    void startAndInit()
    {
        // An empty string is the success answer of startCore, so any text fails the assertion and
        // is printed with it.
        ASSERT_EQ(waitForTask(service().startCore()), QString());
        ASSERT_TRUE(waitForTask(service().initClash({home(), 13, QString::fromLatin1(m_key.toHex())})));
    }

    void writeConfig(const QByteArray& yaml)
    {
        QFile file(path(QStringLiteral("config.yaml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(DataCodec::encodeWithKey(yaml, m_key));
    }

    void setBehaviour(const QByteArray& rules)
    {
        QFile file(path(QStringLiteral("qlxcore-behaviour")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rules);
    }

    QString debugLogText()
    {
        // Pending lines must be written before the file is read, or a test could miss its latest
        // entries. A file that cannot be opened reads as empty text.
        m_log->waitForWrites();
        QFile file(path(QStringLiteral("debug.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    QByteArray m_key;
    std::unique_ptr<DebugLogFile> m_log;
    std::unique_ptr<CoreConnection> m_connection;
    std::unique_ptr<CoreService> m_service;
};

} // namespace vantorel::test
