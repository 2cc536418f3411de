/*
 * Runs a session of discovery, login, a good sync and a failing one while collecting lines from
 * three channels: the diagnostic and app sinks captured by the fixture, and Qt's message handler.
 * Afterwards it searches every collected line for the token, the password, the decrypted
 * configuration and the server's address.
 */
#include "AccountTestSupport.h"

#include "account/AccountApi.h"
#include "account/HostDiscovery.h"

namespace vantorel {
namespace {

// Qt takes the message handler as a plain function pointer, which can't capture, so it reaches the
// test's local list through this global. While it is null, messages are dropped.
QStringList* g_qtLines = nullptr;

void captureQt(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_qtLines)
        g_qtLines->append(message);
}

class NoSecretsInLogTest : public test::AccountTest {};

TEST_F(NoSecretsInLogTest, FullSessionLeavesNoSecretInAnyLogLine)
{
    QStringList qtLines;
    g_qtLines = &qtLines;
    const auto previous = qInstallMessageHandler(captureQt);

    server().addUser(QStringLiteral("demo@example.com"), QStringLiteral("pa55-word-xyz"));
    server().setTxtCandidates(QStringLiteral("api.example.test"), {server().baseUrl()});
    // The broken manifest makes discovery go on to DNS, so both paths get to write their log
    // lines.
    server().setBehaviour(QStringLiteral("manifest"), {standin::AccountServer::Mode::HttpError, 0, {}, -1});
    const QString resolve = server().baseUrl() + QStringLiteral("/resolve");
    HostDiscovery discovery({{server().baseUrl() + QStringLiteral("/manifest"), QStringLiteral("dns://api.example.test")},
                             {resolve, resolve, resolve, resolve},
                             {},
                             std::chrono::seconds(5),
                             std::chrono::seconds(40)});
    ASSERT_TRUE(test::waitForTask(discovery.getApiBaseUrl(0)));

    AccountHttpClient shared(AccountHttpClient::Kind::Shared);
    AccountApi api(shared);
    const auto login = test::waitForTask(api.login(QStringLiteral("demo@example.com"), QStringLiteral("pa55-word-xyz")));
    const QString token = QString::fromStdString(login["token"].get<std::string>());
    const auto sync = test::waitForTask(api.sync(token));
    const QString clash = *RequestCodec::decryptApiText(QString::fromStdString(sync["clash"].get<std::string>()));
    server().setBehaviour(QStringLiteral("sync"), {standin::AccountServer::Mode::NotJson, 0, {}, 1});
    EXPECT_ANY_THROW(test::waitForTask(api.sync(token)));

    qInstallMessageHandler(previous);
    g_qtLines = nullptr;
    const QStringList all = m_lines + m_appLines + qtLines;
    // With no lines collected, the loop below would pass without checking anything.
    EXPECT_FALSE(all.isEmpty());
    for (const QString& line : all) {
        EXPECT_FALSE(line.contains(token)) << line.toStdString();
        EXPECT_FALSE(line.contains(u"pa55-word-xyz")) << line.toStdString();
        // Searching for the first 20 characters also catches a line that holds only the beginning
        // of the configuration.
        EXPECT_FALSE(line.contains(clash.left(20))) << line.toStdString();
        EXPECT_FALSE(line.contains(server().baseUrl())) << "hosts only masked: " << line.toStdString();
    }
}

} // namespace
} // namespace vantorel
