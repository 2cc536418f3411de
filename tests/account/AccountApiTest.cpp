/*
 * Runs AccountApi's request tasks against a loopback AccountServer and checks both ends: the
 * request as the server recorded it, and the answer or AccountError the caller gets. The fixture
 * points the process-wide base URL at that server and adds one user. Tests that need a session
 * call token(), whose login precedes the requests they count. Behaviours set per action bring
 * about failures, delays and pending orders, while helpers such as normalizeOrderResponse() and
 * isTradePaid() are also fed JSON directly. The last test talks to the separate AccountServer
 * program instead.
 */
#include "AccountTestSupport.h"
#include "ScopedLanguage.h"

#include "account/AccountApi.h"
#include "account/AccountError.h"
#include "account/AccountHttpClient.h"

#include <QNetworkProxy>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>

namespace vantorel {
namespace {

using Json = AccountApi::Json;
using Mode = standin::AccountServer::Mode;
using namespace std::chrono_literals;

class AccountApiTest : public test::AccountTest {
protected:
    void SetUp() override
    {
        // Has to run first: it creates the server used below and clears the base URL, which would
        // undo the one set here.
        AccountTest::SetUp();
        ApiHelper::setBaseURL(server().baseUrl());
        server().addUser(QStringLiteral("demo@example.com"), QStringLiteral("s3cret-pass"));
    }

    // Logs in anew on each call, so every use adds a "login" entry to server().received(); indexes
    // and counts in the tests allow for it.
    QString token() { return QString::fromStdString(loginAnswer()["token"].get<std::string>()); }
    Json loginAnswer() { return test::waitForTask(m_api.login(QStringLiteral("demo@example.com"), QStringLiteral("s3cret-pass"))); }

    // Waits for the task and turns an AccountError into its message. A task that succeeds gives an
    // empty string; any other exception passes through and fails the test.
    template <class Task>
    QString errorOf(Task&& task)
    {
        try {
            test::waitForTask(std::forward<Task>(task));
        } catch (const AccountError& error) {
            return error.message();
        }
        return {};
    }

    AccountHttpClient m_shared{AccountHttpClient::Kind::Shared};
    AccountApi m_api{m_shared};
};

TEST_F(AccountApiTest, RequestWithoutBaseUrlSendsNothing)
{
    ApiHelper::clearBaseURL();
    EXPECT_EQ(errorOf(m_api.sync(QStringLiteral("t"))), u"ApiHelper not initialized with baseURL");
    EXPECT_TRUE(server().received().isEmpty());
}

TEST_F(AccountApiTest, LoginSendsEncryptedFormThroughTheSignInClient)
{
    const Json answer = loginAnswer();
    EXPECT_EQ(answer["status"], 1);
    // token() logs in a second time, so the match also needs both logins to yield the same token.
    // That extra request is why the size check below asks for at least one entry, not exactly one.
    EXPECT_EQ(AccountApi::loginTokenOf(answer), server().userByToken(token())->token);
    ASSERT_GE(server().received().size(), 1);
    const auto& received = server().received().first();
    EXPECT_EQ(received.action, u"login");
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.params, (Json{{"email", "demo@example.com"}, {"password", "s3cret-pass"}, {"safeVersion", "3.0"}}));
    EXPECT_EQ(received.userAgent, "QLX-Client/3.0");
    EXPECT_EQ(received.accept, "application/json");
}

TEST_F(AccountApiTest, SameActionTwiceHasTwoUrls)
{
    // Only the part up to "/newapi/" is stable. The rest differs between two calls for the same
    // action, so a URL can't be recognised by building it again.
    EXPECT_NE(ApiHelper::buildApiUrl(QStringLiteral("sync")), ApiHelper::buildApiUrl(QStringLiteral("sync")));
    EXPECT_TRUE(ApiHelper::buildApiUrl(QStringLiteral("sync")).startsWith(server().baseUrl() + QStringLiteral("/newapi/")));
}

TEST_F(AccountApiTest, ActionsSendTheirFields)
{
    const QString t = token();
    test::waitForTask(m_api.registerAccount(QStringLiteral("new@example.com"), QStringLiteral("pw"), std::nullopt,
                                         std::nullopt));
    test::waitForTask(m_api.inviteDetails(t, 2));
    test::waitForTask(m_api.transfer(t, 10));
    test::waitForTask(m_api.ticket(t, 42));
    test::waitForTask(m_api.config());
    test::waitForTask(m_api.notice());
    const auto& r = server().received();
    // Entry 0 is the login made by token(); entries 1 to 6 are the calls above in their order,
    // from registerAccount() to notice(). Asserting the size keeps the indexes below within the
    // list.
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r[1].params, (Json{{"email", "new@example.com"}, {"password", "pw"}})) << "no email_code member";
    EXPECT_EQ(r[2].params, (Json{{"token", t.toStdString()}, {"safeVersion", "3.0"}, {"current", "2"}, {"page_size", "10"}}));
    EXPECT_TRUE(r[3].params["transfer_amount"].is_number_float());
    // The amount 10 has to travel as a floating-point number: dump() writes "10.0" for it but "10"
    // for an integer.
    EXPECT_EQ(r[3].params["transfer_amount"].dump(), "10.0");
    EXPECT_EQ(r[4].params["id"], "42");
    EXPECT_EQ(r[5].method, "GET");
    EXPECT_TRUE(r[5].params.is_null());
    EXPECT_EQ(r[6].method, "POST");
    EXPECT_TRUE(r[6].params.is_null()) << "notice carries no body";
}

TEST_F(AccountApiTest, AnswersAndFailuresAsTheCallerSeesThem)
{
    // In the behaviours below, the last number says how many requests are affected: 1 covers just
    // the next one for that action, -1 sets no limit. The second number delays the answer, in
    // milliseconds.
    const QString t = token();
    // Plain answer (nothing encrypted) is read as it came.
    server().setBehaviour(QStringLiteral("shop"), {Mode::Plain, 0, {}, 1});
    EXPECT_EQ(test::waitForTask(m_api.shop(t))["data"].size(), 2u);
    // Undecryptable payload: an ordinary failure with "error".
    server().setBehaviour(QStringLiteral("shop"), {Mode::Undecryptable, 0, {}, 1});
    EXPECT_EQ(test::waitForTask(m_api.shop(t)), (Json{{"status", 0}, {"msg", "error"}}));
    // Every status counts for "shop": a 500 with a JSON object is decoded.
    server().setBehaviour(QStringLiteral("shop"), {Mode::HttpError, 0, {}, 1});
    EXPECT_EQ(test::waitForTask(m_api.shop(t))["msg"], "server error");
    // "sync" as well: what the service says under 500 reaches the caller.
    server().setBehaviour(QStringLiteral("sync"), {Mode::HttpError, 0, {}, 1});
    EXPECT_EQ(test::waitForTask(m_api.sync(t))["msg"], "server error");
    server().setBehaviour(QStringLiteral("sync"), {Mode::NotJson, 0, {}, 1});
    EXPECT_EQ(errorOf(m_api.sync(t)), u"Answer is not a JSON object");
    server().setBehaviour(QStringLiteral("sync"), {Mode::Drop, 0, {}, -1});
    { const QString e = errorOf(m_api.sync(t)); EXPECT_TRUE(e.startsWith(u"Network error")) << e.toStdString(); }
    server().clearBehaviours();
    // A slow answer passes the flow's whole-request limit.
    server().setBehaviour(QStringLiteral("sync"), {Mode::Normal, 2000, {}, 1});
    EXPECT_EQ(errorOf(m_api.sync(t, 200ms)), u"Request timed out");
    // An expired session answers with the message the account page reacts to.
    server().expireSession(QStringLiteral("demo@example.com"));
    // An expired session is not thrown. It arrives as an ordinary answer with status 0, so callers
    // must look at status and msg and can't rely on catching AccountError.
    const Json expired = test::waitForTask(m_api.sync(t));
    EXPECT_EQ(expired["status"], 0);
    EXPECT_EQ(expired["msg"], "User information error");
}

// A text or boolean status is rewritten: "success" and true become 1, "fail" becomes 0, the
// message ends up in msg as text (5 turns into "5"), and missing data becomes null. A numeric
// status such as -1 passes unchanged with nothing added, so a pending order stays distinct from a
// failed one.
TEST_F(AccountApiTest, OrderAnswersInBothShapes)
{
    struct Case {
        const char* name;
        Json raw;
        Json expected;
    };
    const Case cases[] = {
        {"success text", {{"status", "success"}, {"message", "done"}, {"data", "T1"}},
         {{"status", 1}, {"msg", "done"}, {"data", "T1"}}},
        {"fail text", {{"status", "fail"}, {"msg", "no"}}, {{"status", 0}, {"msg", "no"}, {"data", nullptr}}},
        {"message with true", {{"status", true}, {"message", 5}}, {{"status", 1}, {"msg", "5"}, {"data", nullptr}}},
        {"neither shape, not decodable", Json(), {{"status", 0}, {"msg", "Response parse failed"}}},
        {"first shape", {{"status", -1}}, {{"status", -1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountApi::normalizeOrderResponse(c.raw), c.expected) << c.name;
    {
        test::ScopedLanguage language(QStringLiteral("ja"));
        const Json failed = AccountApi::normalizeOrderResponse(Json());
        EXPECT_EQ(failed["msg"], "応答の解析に失敗しました") << "in the user's language";
    }
    const QString t = token();
    server().setBehaviour(QStringLiteral("saveOrder"), {Mode::OrderShape, 0, {}, 1});
    const Json order = test::waitForTask(m_api.saveOrder(t, 1, QStringLiteral("month_price"), std::nullopt));
    EXPECT_EQ(order["status"], 1);
    EXPECT_TRUE(order["data"].is_string());
    // A body that is not a map fails like the network: the pages show their network error.
    server().setBehaviour(QStringLiteral("orderDetail"), {Mode::NotJson, 0, {}, 1});
    EXPECT_FALSE(errorOf(m_api.orderDetail(t, QStringLiteral("x"))).isEmpty());
}

TEST_F(AccountApiTest, SaveOrderResendsOnMinusOneWithABound)
{
    const QString t = token();
    server().setBehaviour(QStringLiteral("saveOrder"), {Mode::Pending, 0, {}, 2});
    const Json order = test::waitForTask(m_api.saveOrder(t, 2, QStringLiteral("year_price"), QStringLiteral("HALF")));
    EXPECT_EQ(order["status"], 1);
    EXPECT_EQ(server().count(QStringLiteral("saveOrder")), 3);
    const auto& r = server().received();
    // The list holds the login and three orders here, so this compares entry 3 with entry 1, the
    // last attempt with the first.
    EXPECT_EQ(r[r.size() - 1].params, r[r.size() - 3].params) << "the same request, built again";

    // The service never stops answering -1: the resending ends at its bound.
    m_api.setSaveOrderResend(3, 10ms);
    server().setBehaviour(QStringLiteral("saveOrder"), {Mode::Pending, 0, {}, -1});
    EXPECT_EQ(test::waitForTask(m_api.saveOrder(t, 2, QStringLiteral("year_price"), std::nullopt))["status"], -1);
    // The bound of 3 counts resends, not requests: one first attempt and 3 resends make 4, on top
    // of the 3 counted before. The caller then gets the last -1 as an answer, not as an exception.
    EXPECT_EQ(server().count(QStringLiteral("saveOrder")), 3 + 4);
    // Leaving the page ends it too.
    test::waitForTask(m_api.saveOrder(t, 2, QStringLiteral("year_price"), std::nullopt, [] { return true; }));
    // The callback reports at once that the page is gone, yet the first request still goes out.
    // Only the resending after its -1 is skipped, so the count grows by 1 to 8.
    EXPECT_EQ(server().count(QStringLiteral("saveOrder")), 3 + 4 + 1);
}

TEST_F(AccountApiTest, OrderFlowToPaidTrade)
{
    const QString t = token();
    const QString trade = QString::fromStdString(
        test::waitForTask(m_api.saveOrder(t, 1, QStringLiteral("month_price"), std::nullopt))["data"].get<std::string>());
    EXPECT_EQ(test::waitForTask(m_api.orderDetail(t, trade))["data"]["total_amount"], 1000);
    EXPECT_EQ(test::waitForTask(m_api.checkout(t, trade, QStringLiteral("1")))["status"], 1);
    EXPECT_FALSE(AccountApi::isTradePaid(test::waitForTask(m_api.checkTrade(t, trade))));
    server().markPaid(trade);
    EXPECT_TRUE(AccountApi::isTradePaid(test::waitForTask(m_api.checkTrade(t, trade))));
    EXPECT_FALSE(AccountApi::isTradePaid({{"status", "3"}}));
}

TEST_F(AccountApiTest, ASealedTradeCountsByTheStatusInside)
{
    // Builds an answer whose outer status is 1 in every case and whose data is the inner JSON
    // encrypted with the given key. The result can then depend only on the inner status and on
    // whether the key fits.
    const auto sealed = [](const char* inner, const QByteArray& key) {
        const QString data = RequestCodec::encryptText(QString::fromLatin1(inner), key).value_or(QString());
        return AccountApi::Json{{"status", 1}, {"data", data.toStdString()}};
    };
    // The one true case also shows that the helper seals correctly; without it the false ones
    // below could pass for the wrong reason.
    EXPECT_TRUE(AccountApi::isTradePaid(sealed(R"({"status":3})", test::testKey())));
    EXPECT_FALSE(AccountApi::isTradePaid(sealed(R"({"status":"3"})", test::testKey())));
    EXPECT_FALSE(AccountApi::isTradePaid(sealed(R"({"status":0})", test::testKey())));
    EXPECT_FALSE(AccountApi::isTradePaid(sealed(R"({"status":3})", QByteArray(32, 'x'))));
    EXPECT_FALSE(AccountApi::isTradePaid({{"status", 1}, {"data", "not sealed"}}));
}

// The token may be the data text itself, data.auth_data or data.token. An empty top-level token is
// passed over, so the third case yields "b"; with no source at all the result holds no value.
TEST_F(AccountApiTest, LoginTokenSources)
{
    EXPECT_EQ(AccountApi::loginTokenOf({{"status", 1}, {"data", "tok"}}), u"tok");
    EXPECT_EQ(AccountApi::loginTokenOf({{"data", {{"auth_data", "a"}}}}), u"a");
    EXPECT_EQ(AccountApi::loginTokenOf({{"token", ""}, {"data", {{"token", "b"}}}}), u"b");
    EXPECT_FALSE(AccountApi::loginTokenOf({{"status", 1}, {"msg", "ok"}}));
}

TEST_F(AccountApiTest, AccountClientsConnectDirectWhateverTheAppProxy)
{
    // This setting is global to the process, so the last line of the test resets it; later tests
    // in the same run would otherwise inherit the proxy.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("10.0.0.1"), 3128));
    const QUrl remote(QStringLiteral("https://api.example.com/newapi/x"));
    for (const auto kind : {AccountHttpClient::Kind::Login, AccountHttpClient::Kind::Discovery,
                            AccountHttpClient::Kind::Manifest, AccountHttpClient::Kind::Doh}) {
        AccountHttpClient client(kind);
        const auto proxies = client.proxiesFor(remote);
        ASSERT_EQ(proxies.size(), 1);
        EXPECT_EQ(proxies.first().type(), QNetworkProxy::NoProxy);
    }
    EXPECT_EQ(m_shared.proxiesFor(remote).value(0).type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(loginAnswer()["status"], 1);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

TEST_F(AccountApiTest, StandInProgramServesTheDemoAccount)
{
    QProcess process;
    // The program gets the same key that SetUp() gave RequestCodec, since each side has to decrypt
    // what the other one sends.
    process.start(QStringLiteral(VANTOREL_BIN_DIR "/AccountServer"),
                  {QStringLiteral("--key"), test::kTestKeyHex, QStringLiteral("--demo"), QStringLiteral("a@b.c:pw")});
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForReadyRead(5000));
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    ASSERT_TRUE(line.startsWith(u"listening ")) << line.toStdString();
    // "listening " is 10 characters long, so mid(10) leaves the port: "listening 40123" gives
    // "40123". From here on requests go to the child process, not to the fixture's server.
    ApiHelper::setBaseURL(QStringLiteral("http://127.0.0.1:") + line.mid(10));
    const Json answer = test::waitForTask(m_api.login(QStringLiteral("a@b.c"), QStringLiteral("pw")));
    EXPECT_EQ(answer["status"], 1);
    const std::optional<QString> clash
        = RequestCodec::decryptApiText(QString::fromStdString(answer["clash"].get<std::string>()));
    ASSERT_TRUE(clash);
    // Every node of the demo takes a connection, so its delay is real.
    QList<quint16> ports;
    for (const QRegularExpressionMatch& node :
        QRegularExpression(QStringLiteral("server: 127\\.0\\.0\\.1, port: (\\d+)")).globalMatch(*clash))
        ports.append(quint16(node.captured(1).toUInt()));
    EXPECT_EQ(ports.size(), 2) << clash->toStdString();
    for (const quint16 port : ports) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(socket.waitForConnected(3000)) << port;
    }
    // Waiting after the kill lets the process end before the QProcess object is destroyed, which
    // would otherwise warn that it is still running.
    process.kill();
    process.waitForFinished();
}

} // namespace
} // namespace vantorel
