#pragma once

#include "AccountServer.h"
#include "AwaitTask.h"

#include "account/AccountLog.h"
#include "account/ApiHelper.h"
#include "account/RequestCodec.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace vantorel::test {

// The codec key the account tests and their stand-in share.
inline const QString kTestKeyHex = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

inline QByteArray testKey()
{
    return QByteArray::fromHex(kTestKeyHex.toLatin1());
}

// A stand-in on a free loopback port, the codec key installed, no base URL,
// and every account log line captured.
class AccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RequestCodec::setCodecKey(kTestKeyHex);
        ApiHelper::clearBaseURL();
        m_server = std::make_unique<standin::AccountServer>(testKey());
        ASSERT_TRUE(m_server->listen());
        AccountLog::setDiagnosticSink([this](AccountLog::Level, const QString& line) { m_lines.append(line); });
        AccountLog::setAppSink([this](const QString& line) { m_appLines.append(line); });
    }
    void TearDown() override
    {
        AccountLog::setDiagnosticSink(nullptr);
        AccountLog::setAppSink(nullptr);
        ApiHelper::clearBaseURL();
    }

    standin::AccountServer& server() { return *m_server; }

    std::unique_ptr<standin::AccountServer> m_server;
    QStringList m_lines;
    QStringList m_appLines;
};

} // namespace vantorel::test
