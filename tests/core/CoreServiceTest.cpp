/*
 * Drives CoreService calls through a live core process and checks the decoded answers, then checks
 * the answers given when no core is connected. The live tests share one order: make the
 * connection, start and initialise the core, write the configuration, then call setupConfig or
 * read the file by path. Local ports opened by the fixture make the delay results predictable. The
 * last two tests need no core, as they call static functions and read default limits.
 */
#include "CoreLinkFixture.h"

#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace vantorel::test {
namespace {

class CoreServiceTest : public CoreLinkTest {
protected:
    // A profile whose proxy "Near" points at a listening local port and "Far" at a closed one.
    QByteArray profileYaml()
    {
        // Port 0 lets the system pick a free port. The listener is a member, so the port stays
        // open for the whole test. Call this once per test: listen() on a server that is already
        // listening returns false and fails the expectation.
        EXPECT_TRUE(m_listener.listen(QHostAddress::LocalHost, 0));
        QTcpServer closed;
        EXPECT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        // The port must be read before close(), because a server that is not listening reports
        // port 0.
        const quint16 closedPort = closed.serverPort();
        closed.close();
        return "mixed-port: 7890\n"
               "proxies:\n"
               "  - {name: Near, type: ss, server: 127.0.0.1, port: "
            + QByteArray::number(m_listener.serverPort())
            + ", cipher: aes-128-gcm, password: x}\n"
              "  - {name: Far, type: trojan, server: 127.0.0.1, port: "
            + QByteArray::number(closedPort)
            + ", password: x}\n"
              "proxy-groups:\n"
              "  - {name: Proxy, type: select, proxies: [Near, Far, DIRECT]}\n"
              "  - {name: Auto, type: url-test, proxies: [Far, Near], url: 'http://t/204', hidden: true}\n"
              "proxy-providers:\n"
              "  sub: {type: http, url: 'http://example.invalid/p', path: ./p.yaml}\n"
              "rules:\n"
              "  - MATCH,Proxy\n";
    }

    QTcpServer m_listener;
};

QStringList names(const QList<Proxy>& proxies)
{
    QStringList out;
    for (const auto& proxy : proxies)
        out.append(proxy.name);
    return out;
}

TEST_F(CoreServiceTest, SetUpListChangeAndTestDelays)
{
    makeConnection(shortLimits());
    startAndInit();
    EXPECT_TRUE(waitForTask(service().getIsInit()));
    // setupConfig is given no path, so the file has to be in the home directory before that call.
    writeConfig(profileYaml());

    bool started = false;
    // The first argument pairs a map of group to chosen member with the test URL. The callback
    // only sets a flag, which shows below that it ran by the time the task finished.
    EXPECT_EQ(waitForTask(service().setupConfig({{{u"Proxy"_s, u"Far"_s}}, u"http://t"_s}, [&] { started = true; })),
              QString());
    EXPECT_TRUE(started);

    const ProxiesData data = waitForTask(service().getProxies());
    const QList<Group> groups = data.groups();
    // The profile declares two groups, Proxy and Auto. The third is GLOBAL, which the core adds
    // itself and which comes last here.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].name, u"Proxy"_s);
    EXPECT_EQ(groups[0].type, GroupType::Selector);
    EXPECT_EQ(groups[0].now, u"Far"_s); // from the selected map
    EXPECT_EQ(names(groups[0].all), (QStringList {u"Near"_s, u"Far"_s, u"DIRECT"_s}));
    EXPECT_EQ(groups[0].all[0].type, u"Shadowsocks"_s);
    EXPECT_EQ(groups[0].hidden, false);
    EXPECT_EQ(groups[1].type, GroupType::URLTest);
    EXPECT_EQ(groups[1].hidden, true);
    EXPECT_EQ(groups[1].testUrl, u"http://t/204"_s);
    EXPECT_EQ(groups[2].name, u"GLOBAL"_s);

    // This switch also matters further down: the delay test through the group Proxy follows its
    // current member, and with Far still selected it would give -1 instead of a positive delay.
    EXPECT_EQ(waitForTask(service().changeProxy({u"Proxy"_s, u"Near"_s})), QString());
    EXPECT_EQ(waitForTask(service().getProxies()).groups()[0].now, u"Near"_s);
    // Nowhere is not a member of the group, so the answer is a message rather than the empty
    // string of success.
    EXPECT_FALSE(waitForTask(service().changeProxy({u"Proxy"_s, u"Nowhere"_s})).isEmpty());

    const Delay near = waitForTask(service().asyncTestDelay(u"Near"_s, u"http://t"_s));
    EXPECT_EQ(near.name, u"Near"_s);
    EXPECT_EQ(near.url, u"http://t"_s);
    // Asserted before the dereference below, because the delay value is an optional.
    ASSERT_TRUE(near.value);
    EXPECT_GT(*near.value, 0);
    // Through the group's selection.
    EXPECT_GT(waitForTask(service().asyncTestDelay(u"Proxy"_s, u"http://t"_s)).value.value_or(-1), 0);
    // A failed test is still an answer: the value is present and holds -1, unlike an empty
    // optional.
    EXPECT_EQ(waitForTask(service().asyncTestDelay(u"Far"_s, u"http://t"_s)).value, -1);
    EXPECT_EQ(waitForTask(service().asyncTestDelay(u"DIRECT"_s, u"http://t"_s)).value, -1);
}

TEST_F(CoreServiceTest, ConfigurationFilesAreReadWithTheKey)
{
    makeConnection(shortLimits());
    startAndInit();
    writeConfig(profileYaml());
    const QString file = path(u"config.yaml"_s);

    // An empty string means the file is valid; otherwise the text says what is wrong, as with the
    // missing member Ghost below.
    EXPECT_EQ(waitForTask(service().validateConfig(file)), QString());
    const auto config = waitForTask(service().getConfig(file));
    ASSERT_TRUE(config.isSuccess()) << qPrintable(config.message);
    EXPECT_EQ(config.data->json()["mixed-port"], 7890);
    EXPECT_EQ(config.data->json()["rules"][0], "MATCH,Proxy");

    QFile broken(path(u"broken.yaml"_s));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(DataCodec::encodeWithKey("proxy-groups:\n  - {name: G, type: select, proxies: [Ghost]}\n", m_key));
    // close() flushes the buffered bytes. Without it the core, a separate process, could read an
    // empty or partial file.
    broken.close();
    EXPECT_TRUE(waitForTask(service().validateConfig(broken.fileName())).contains(u"Ghost"_s));

    // A file under another key fails to authenticate: an error, never garbage.
    QByteArray otherKey = m_key;
    // The first byte of the fixture's key is 0x00, so writing 'x' there surely yields a different
    // key of the same length.
    otherKey[0] = 'x';
    QFile foreign(path(u"foreign.yaml"_s));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(DataCodec::encodeWithKey("mixed-port: 1\n", otherKey));
    foreign.close();
    const auto failed = waitForTask(service().getConfig(foreign.fileName()));
    EXPECT_TRUE(failed.isError());
    EXPECT_TRUE(failed.message.contains(u"DataCodec: authentication failed"_s)) << qPrintable(failed.message);
}

TEST_F(CoreServiceTest, EventsFiguresAndProviders)
{
    makeConnection(shortLimits());
    startAndInit();
    writeConfig(profileYaml());
    ASSERT_EQ(waitForTask(service().setupConfig({})), QString());
    // The spy is attached after setup, so it does not count earlier events, and before startLog,
    // so none that follow are missed.
    QSignalSpy events(&connection(), &CoreConnection::coreEvent);

    service().startLog();
    ASSERT_GT(waitForTask(service().asyncTestDelay(u"Near"_s, u"http://t"_s)).value.value_or(-1), 0);
    // qWaitFor keeps the event loop running while it waits, which lets the signals arrive. Three
    // is the least that can cover the three kinds; the checks below use contains, so the order of
    // arrival and extra events do not matter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 3; }, 3000));
    QList<CoreEventType> types;
    for (const auto& args : events)
        types.append(args.at(0).value<CoreEvent>().type);
    EXPECT_TRUE(types.contains(CoreEventType::log));
    EXPECT_TRUE(types.contains(CoreEventType::request));
    EXPECT_TRUE(types.contains(CoreEventType::delay));
    for (const auto& args : events) {
        const auto event = args.at(0).value<CoreEvent>();
        if (event.type == CoreEventType::request) {
            // The host is the server address of Near in the profile, which ties the request to the
            // delay test above.
            EXPECT_EQ(TrackerInfo::fromJson(event.data.json()).metadata.host, u"127.0.0.1"_s);
        } else if (event.type == CoreEventType::delay) {
            EXPECT_EQ(Delay::fromJson(event.data.json()).name, u"Near"_s);
        }
    }
    service().stopLog();

    const Traffic total = waitForTask(service().getTotalTraffic(false));
    EXPECT_GT(total.up.toInteger(), 0);
    EXPECT_GT(total.down.toInteger(), 0);
    EXPECT_GT(waitForTask(service().getMemory()), 0);
    const auto connections = waitForTask(service().getConnections());
    // A present but empty list means that the core answered and nothing is open; no answer would
    // be nullopt.
    ASSERT_TRUE(connections);
    EXPECT_TRUE(connections->isEmpty());

    const auto providers = waitForTask(service().getExternalProviders());
    ASSERT_EQ(providers.size(), 1);
    EXPECT_EQ(providers[0].name, u"sub"_s);
    EXPECT_EQ(providers[0].vehicleType, u"HTTP"_s);
    EXPECT_TRUE(waitForTask(service().getExternalProvider(u"sub"_s)));
    EXPECT_FALSE(waitForTask(service().getExternalProvider(u"none"_s)));
    EXPECT_EQ(waitForTask(service().updateExternalProvider(u"sub"_s)), QString());
    EXPECT_FALSE(waitForTask(service().updateExternalProvider(u"none"_s)).isEmpty());
    EXPECT_TRUE(waitForTask(service().closeConnections()));
    EXPECT_TRUE(waitForTask(service().forceGc()));
    EXPECT_TRUE(waitForTask(service().startListener()));
    EXPECT_TRUE(waitForTask(service().stopListener()));
}

TEST_F(CoreServiceTest, LongLinesDecodeInTheBackgroundToTheSameResult)
{
    QByteArray yaml = "proxies:\n";
    QByteArray members;
    for (int i = 0; i < 800; ++i) {
        yaml += "  - {name: node-" + QByteArray::number(i) + ", type: vmess, server: 127.0.0.1, port: 1}\n";
        // The separator goes before each name but the first, giving "node-0, node-1" and so on
        // without a trailing comma.
        members += (i ? ", node-" : "node-") + QByteArray::number(i);
    }
    yaml += "proxy-groups:\n  - {name: All, type: select, proxies: [" + members + "]}\n";

    std::optional<ProxiesData> results[2];
    // Both rounds use the same home and socket path, so each one ends by shutting its connection
    // down before the next is made. Only the length limit differs: 1 << 30 is 1073741824, far
    // above any line here, while 1 is met by every line of a message.
    for (int round = 0; round < 2; ++round) {
        CoreLimits limits = shortLimits();
        // Round 0 decodes every line in place, round 1 every line in the background.
        limits.backgroundLineLength = round == 0 ? (1 << 30) : 1;
        makeConnection(limits);
        startAndInit();
        writeConfig(yaml);
        ASSERT_EQ(waitForTask(service().setupConfig({})), QString());
        results[round] = waitForTask(service().getProxies());
        waitForTask(connection().shutdownCoreConnection());
    }
    // Guards the premise of the test: the answer has to be really long, or equal results would say
    // little about long lines.
    EXPECT_GT(json::dump(results[0]->toJson()).size(), 51200);
    EXPECT_EQ(results[0]->groups().at(0).all.size(), 800);
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(CoreServiceTest, DisconnectedCoreGivesTheTableValues)
{
    CoreLimits limits = shortLimits();
    // No core is started here. If each of the seven calls waited out the usual 3000 ms, the test
    // would take 21 s; at 50 ms it is 0.35 s.
    limits.connectionWait = 50ms;
    makeConnection(limits);
    EXPECT_EQ(waitForTask(service().getTraffic(true)), Traffic());
    EXPECT_EQ(waitForTask(service().getMemory()), 0);
    EXPECT_EQ(waitForTask(service().getExternalProviders()), QList<ExternalProvider>());
    EXPECT_EQ(waitForTask(service().asyncTestDelay(u"A"_s, u"u"_s)), (Delay {u"A"_s, u"u"_s, -1}));
    // Unknown is kept apart from none: a missing answer gives nullopt, not an empty list.
    EXPECT_EQ(waitForTask(service().getConnections()), std::nullopt);
    EXPECT_FALSE(waitForTask(service().initClash({})));
    EXPECT_EQ(waitForTask(service().validateConfig(u"x"_s)), QString());
}

TEST(CoreServiceConnections, AnAnswerThatIsNotTheListIsNoListNeverAThrow)
{
    const char* one = R"({"connections":[{"id":"a","upload":1,"download":2,"start":"2024-05-01T10:00:00Z",)"
                      R"("metadata":{"network":"tcp"},"chains":["x"],"rule":"Match","rulePayload":""}]})";
    const auto decoded = CoreService::decodeConnections(QString::fromUtf8(one));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 1);
    EXPECT_EQ(decoded->first().id, u"a"_s);
    EXPECT_EQ(CoreService::decodeConnections(u"{\"downloadTotal\":0}"_s), QList<TrackerInfo>()) << "no key: none open";
    // The samples fail at different depths: text that does not parse, an array and a string where
    // an object is needed, and an entry whose id is a number. One bad entry rejects the whole list
    // instead of being dropped from it.
    for (const QString& bad : {u"{ not json"_s, u"[1,2]"_s, u"\"text\""_s, u"{\"connections\":[{\"id\":1}]}"_s})
        EXPECT_EQ(CoreService::decodeConnections(bad), std::nullopt) << bad.toStdString();
}

TEST(CoreServiceLimits, TableOfTimeLimits)
{
    const auto limits = CoreService::defaultLimits();
    EXPECT_EQ(limits.value(ActionMethod::initClash), 10s);
    EXPECT_EQ(limits.value(ActionMethod::getIsInit), 10s);
    EXPECT_EQ(limits.value(ActionMethod::getConfig), 10s);
    EXPECT_EQ(limits.value(ActionMethod::validateConfig), 10s);
    EXPECT_EQ(limits.value(ActionMethod::setupConfig), 30s);
    EXPECT_EQ(limits.value(ActionMethod::asyncTestDelay), 6s);
    EXPECT_EQ(limits.value(ActionMethod::getProxyExitCountry), 8s);
    // Methods without a limit of their own are absent from the table, so a lookup must allow for a
    // missing entry. value() would return a zero duration for them.
    EXPECT_FALSE(limits.contains(ActionMethod::getProxies));
    EXPECT_EQ(CoreLimits().defaultTimeout, 180s);
}

} // namespace
} // namespace vantorel::test
