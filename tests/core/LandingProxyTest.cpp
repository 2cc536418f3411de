/*
 * Tests how a landing proxy is put into a JSON configuration and how its settings are kept.
 * findEntryGroup picks the group to dial through, and applyLandingProxy appends the proxy and
 * points that group's rules at it; injectLandingProxy does the same with the active entry of a
 * LandingConfig. LandingConfig loads from and saves to a secure store, here one in memory that can
 * be told to fail. Log checks read the file of the shared DebugLogFile instance.
 */
#include "core/LandingConfig.h"

#include "TempHome.h"
#include "common/DebugLogFile.h"
#include "store/SecureStore.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

// The name and the socks5 type are fixed. Leaving out user and password gives the case in which
// the injected proxy carries no credentials.
LandingProxy entry(QString id, QString server, int port, QString user = {}, QString password = {})
{
    return LandingProxy{id, QStringLiteral("Home"), LandingProxyType::socks5, server, port, user, password};
}

// Holds an old "🛬 Landing" of another type that must be replaced, a proxy entry that is no object
// and must survive, and rules that name Proxy in different positions and spellings.
Json profile()
{
    return Json::parse(R"({
        "proxies": [{"name": "hk-1", "type": "ss"}, {"name": "🛬 Landing", "type": "http"}, "odd"],
        "proxy-groups": [{"name": "Auto", "type": "url-test"}, {"name": "Proxy", "type": "select"}],
        "rules": [
            "DOMAIN-SUFFIX,example.com,Proxy",
            "IP-CIDR,10.0.0.0/8,Proxy,no-resolve",
            "DOMAIN,other.com,Auto",
            "AND,((DOMAIN,a.com),(NETWORK,UDP)),Proxy",
            "SUB-RULE,(NETWORK,TCP),Proxy",
            "DOMAIN, spaced.com , Proxy ",
            "GEOIP,CN,DIRECT",
            "MATCH,Proxy"
        ]
    })");
}

class LandingProxyTest : public test::TempHome {
protected:
    // The debug-log file as written so far.
    static QString logText()
    {
        // applyLandingProxy takes no log argument, so its lines go to the shared instance rather
        // than to one owned by the fixture. Waiting first makes sure that queued lines are in the
        // file.
        DebugLogFile::instance().waitForWrites();
        QFile file(DebugLogFile::instance().getDebugLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    MemorySecureStore m_store;
};

} // namespace

TEST_F(LandingProxyTest, EntryGroupComesFromTheMatchRuleThenTheGroups)
{
    struct Case {
        const char* json;
        // Empty when no entry group is to be found.
        std::optional<const char*> group;
    };
    // In the first case DIRECT is no group, so the select group Proxy wins over the earlier
    // url-test group. In the second the first MATCH rule counts, whatever its case and blanks. The
    // third passes over a number, missing and empty targets and the built-in reject-drop and Pass,
    // then takes the first group that has a name. Values that are not lists give no group.
    const Case cases[] = {
        {R"({"rules":["MATCH,DIRECT"],"proxy-groups":[{"name":"Auto","type":"url-test"},{"name":"Proxy","type":"select"}]})",
            "Proxy"},
        {R"({"rules":["DOMAIN,a.com,X","match , Auto ","MATCH,Later"]})", "Auto"},
        {R"({"rules":[1,"MATCH","MATCH,,","MATCH,reject-drop","MATCH,Pass"],"proxy-groups":[{"name":"","type":"select"},{"name":"First"}]})",
            "First"},
        {R"({"rules":"MATCH,Proxy","proxy-groups":"x"})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto group = findEntryGroup(Json::parse(c.json));
        EXPECT_EQ(group, c.group ? std::optional(QString::fromUtf8(*c.group)) : std::nullopt);
    }
}

TEST_F(LandingProxyTest, InjectsOneLandingProxyAndRetargetsTheEntryGroupsRules)
{
    Json config = profile();
    const auto rewritten = applyLandingProxy(config, entry(QStringLiteral("1"), QStringLiteral("203.0.113.9"), 1080));
    // Six rules name Proxy, but SUB-RULE is not counted: its last field names a set of rules, not
    // a proxy. That leaves DOMAIN-SUFFIX, IP-CIDR, AND, the spaced DOMAIN and MATCH.
    ASSERT_EQ(rewritten, 5);
    // Once more, on the configuration already injected: still exactly one, at
    // the end, and never dialing through itself.
    applyLandingProxy(config, entry(QStringLiteral("1"), QStringLiteral("203.0.113.9"), 1080, QStringLiteral("u"),
                                  QStringLiteral("s3cret")));

    const Json& proxies = config["proxies"];
    // The old http entry of the same name is gone, so hk-1, "odd" and the new proxy remain.
    ASSERT_EQ(proxies.size(), 3u);
    EXPECT_EQ(proxies[0]["name"], "hk-1");
    EXPECT_EQ(proxies[1], "odd");
    // Comparing the dumped text checks the key order as well as the values. By the second run
    // MATCH already names the landing proxy, yet dialer-proxy must still be Proxy, or the
    // connection would loop back into itself.
    EXPECT_EQ(proxies[2].dump(),
        R"({"name":"🛬 Landing","type":"socks5","server":"203.0.113.9","port":1080,"udp":true,"dialer-proxy":"Proxy","username":"u","password":"s3cret"})");

    // Only the target field changes. The no-resolve option after it stays, and commas inside the
    // brackets of AND do not count as field separators. In the spaced rule the blanks around the
    // target go, while those in the domain field stay.
    const Json expectedRules = Json::parse(R"([
        "DOMAIN-SUFFIX,example.com,🛬 Landing",
        "IP-CIDR,10.0.0.0/8,🛬 Landing,no-resolve",
        "DOMAIN,other.com,Auto",
        "AND,((DOMAIN,a.com),(NETWORK,UDP)),🛬 Landing",
        "SUB-RULE,(NETWORK,TCP),Proxy",
        "DOMAIN, spaced.com ,🛬 Landing",
        "GEOIP,CN,DIRECT",
        "MATCH,🛬 Landing"
    ])");
    EXPECT_EQ(config["rules"], expectedRules);

    const QString log = logText();
    // The line gives the type, the masked server, the entry group and the number of rewritten
    // rules. Neither the full address nor the password may reach the file.
    EXPECT_TRUE(log.contains(QStringLiteral("[landing] 已注入 type=socks5 server=203.0.*.* 入口组=Proxy 改写规则=5 条")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(log.contains(QStringLiteral("203.0.113.9")));
}

TEST_F(LandingProxyTest, WithoutGroupsOrProxiesNothingIsInjected)
{
    // An object in place of the proxies list cannot take a new entry, so the whole configuration
    // must come back unchanged.
    Json noProxies = Json::parse(R"({"proxies":{"a":1},"rules":["MATCH,Proxy"]})");
    const Json before = noProxies;
    EXPECT_EQ(applyLandingProxy(noProxies, entry(QStringLiteral("1"), QStringLiteral("h.example"), 80)), std::nullopt);
    EXPECT_EQ(noProxies, before);

    // DIRECT is not a usable target and there is no group to fall back on.
    Json noGroup = Json::parse(R"({"proxies":[],"rules":["MATCH,DIRECT"]})");
    EXPECT_EQ(applyLandingProxy(noGroup, entry(QStringLiteral("1"), QStringLiteral("h.example"), 80)), std::nullopt);
    EXPECT_TRUE(noGroup["proxies"].empty());

    // A profile with rules but no groups still has its MATCH target.
    Json rulesOnly = Json::parse(R"({"proxies":[],"rules":["MATCH,Node A"]})");
    // The result counts rewritten rules, here the single MATCH; nullopt is kept for the case in
    // which nothing was injected.
    EXPECT_EQ(applyLandingProxy(rulesOnly, entry(QStringLiteral("1"), QStringLiteral("h.example"), 80)), 1);
    EXPECT_FALSE(rulesOnly["proxies"][0].contains("username")) << "empty user and password add no keys";
    EXPECT_FALSE(rulesOnly["proxies"][0].contains("password"));

    const QString log = logText();
    // The first message says that proxies is not a list, the second that no usable entry group was
    // found.
    EXPECT_TRUE(log.contains(QStringLiteral("[landing] proxies 非列表，跳过注入")));
    EXPECT_TRUE(log.contains(QStringLiteral("[landing] 未找到可用入口组，跳过注入")));
}

TEST_F(LandingProxyTest, OnlyAnEnabledUsableActiveEntryIsInjected)
{
    LandingConfig landing(m_store);
    // Marked as loaded because the fields are filled by hand; a load leaves the fields of a loaded
    // configuration alone.
    landing.loaded = true;
    // Each of the first three entries breaks one rule: port 0, a server of blanks only, and a port
    // above 65535. Only d can be used.
    landing.list = {entry(QStringLiteral("a"), QStringLiteral("h.example"), 0),
        entry(QStringLiteral("b"), QStringLiteral("  "), 80), entry(QStringLiteral("c"), QStringLiteral("h.example"), 70000),
        entry(QStringLiteral("d"), QStringLiteral("h.example"), 8080)};
    landing.activeId = QStringLiteral("d");
    EXPECT_EQ(landing.activeLandingProxy(), std::nullopt) << "not enabled";
    landing.enabled = true;
    EXPECT_EQ(landing.activeLandingProxy(), landing.list[3]);
    // The id zz is in no entry, which must give no proxy rather than some other entry.
    for (const char* unusable : {"a", "b", "c", "zz"}) {
        landing.activeId = QString::fromUtf8(unusable);
        EXPECT_EQ(landing.activeLandingProxy(), std::nullopt) << unusable;
    }

    landing.activeId = QStringLiteral("a");
    Json config = profile();
    const Json before = config;
    QCoro::waitFor(injectLandingProxy(config, landing));
    EXPECT_EQ(config, before) << "port 0: nothing injected";
    landing.activeId = QStringLiteral("d");
    QCoro::waitFor(injectLandingProxy(config, landing));
    EXPECT_EQ(config["proxies"].back()["server"], "h.example");
}

TEST_F(LandingProxyTest, StoredUnderItsKeyAndReadBackOnce)
{
    {
        // This object ends with the block, so the second one can get its values only from the
        // store.
        LandingConfig landing(m_store);
        // Saving needs this flag: a configuration that was not loaded is not written.
        landing.loaded = true;
        landing.enabled = true;
        landing.activeId = QStringLiteral("7");
        landing.list = {entry(QStringLiteral("7"), QStringLiteral("proxy.example.org"), 1080, QStringLiteral("me"),
            QStringLiteral("pw"))};
        QCoro::waitFor(landing.saveLandingConfig());
    }
    const QString stored = m_store.values().value(LandingConfig::kStoreKey);
    // Pinned as text because settings saved under this key would no longer be found under another
    // one.
    EXPECT_EQ(LandingConfig::kStoreKey, QStringLiteral("vq_landing_proxy_v1"));
    // The exact text fixes the key order and the types too: the port is a number, the proxy type a
    // word.
    EXPECT_EQ(stored,
        QStringLiteral(R"({"enabled":true,"activeId":"7","list":[{"id":"7","name":"Home","type":"socks5",)"
                       R"("server":"proxy.example.org","port":1080,"username":"me","password":"pw"}]})"));

    LandingConfig again(m_store);
    QCoro::waitFor(again.loadLandingConfig());
    EXPECT_TRUE(again.loaded);
    EXPECT_TRUE(again.enabled);
    EXPECT_EQ(again.activeId, QStringLiteral("7"));
    ASSERT_EQ(again.list.size(), 1);
    EXPECT_EQ(again.list[0].password, QStringLiteral("pw"));

    // Later loads leave the fields alone, whatever the store holds now.
    QCoro::waitFor(m_store.write(LandingConfig::kStoreKey, QStringLiteral("{}")));
    again.enabled = false;
    QCoro::waitFor(again.loadLandingConfig());
    EXPECT_FALSE(again.enabled);
}

TEST_F(LandingProxyTest, ReadingKeepsWhatItCouldRead)
{
    struct Case {
        const char* stored;
        bool enabled;
        std::optional<const char*> activeId;
        int entries;
    };
    // Values of the wrong type fall back one by one: the text "true" does not enable, and the
    // number 5 is no active id, though enabled beside it is still read. List items that are not
    // objects are dropped, and so is an object with nothing but an id, which leaves one entry in
    // the fourth case.
    const Case cases[] = {
        {"not json", false, {}, 0},
        {R"({"enabled":"true","activeId":null})", false, {}, 0},
        {R"({"enabled":true,"activeId":5,"list":[{"id":"x"}]})", true, {}, 0},
        {R"({"enabled":true,"activeId":"a","list":[{"id":1,"port":"8080","type":"HTTP"},"bad",{"id":"c"}]})", true,
            "a", 1},
        {"", false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySecureStore store;
        QCoro::waitFor(store.write(LandingConfig::kStoreKey, QString::fromUtf8(c.stored)));
        LandingConfig landing(store);
        QCoro::waitFor(landing.loadLandingConfig());
        // Text that cannot be parsed still counts as loaded, unlike a store that cannot be read.
        EXPECT_TRUE(landing.loaded);
        EXPECT_EQ(landing.enabled, c.enabled);
        EXPECT_EQ(landing.activeId, c.activeId ? std::optional(QString::fromUtf8(*c.activeId)) : std::nullopt);
        EXPECT_EQ(landing.list.size(), c.entries);
    }
    // The lenient reading of one entry.
    const LandingProxy read = LandingProxy::fromJson(Json::parse(R"({"id":1,"port":"8080","type":"HTTP"})"));
    EXPECT_EQ(read.id, QStringLiteral("1"));
    EXPECT_EQ(read.port, 8080);
    EXPECT_EQ(read.type, LandingProxyType::socks5) << "only \"http\" is http";
    // The whole text must be a number: "80x" gives 0, not 80, and activeLandingProxy refuses an
    // entry with port 0.
    EXPECT_EQ(LandingProxy::fromJson(Json::parse(R"({"port":"80x","type":"http"})")).port, 0);

}

TEST_F(LandingProxyTest, AStoreThatCannotBeReadIsNeverOverwritten)
{
    QCoro::waitFor(m_store.write(LandingConfig::kStoreKey, QStringLiteral(R"({"enabled":true,"activeId":"7","list":[]})")));
    const QString stored = m_store.values().value(LandingConfig::kStoreKey);
    m_store.setFailing(true);
    LandingConfig landing(m_store);
    QCoro::waitFor(landing.loadLandingConfig());
    EXPECT_FALSE(landing.loaded);
    EXPECT_FALSE(landing.enabled);
    // The store takes writes again, so only the unset loaded flag holds back the save that
    // follows.
    m_store.setFailing(false);
    QCoro::waitFor(landing.saveLandingConfig());
    EXPECT_EQ(m_store.values().value(LandingConfig::kStoreKey), stored) << "the defaults replaced the stored settings";

    // Once the store answers, the next load reads it.
    QCoro::waitFor(landing.loadLandingConfig());
    EXPECT_TRUE(landing.loaded);
    EXPECT_TRUE(landing.enabled);
    EXPECT_EQ(landing.activeId, QStringLiteral("7"));
}

TEST_F(LandingProxyTest, PasswordsNeverInTheTextForm)
{
    // User and password are both set, so the checks can tell a text form that drops just the
    // password from one that drops both.
    const LandingProxy proxy = entry(QStringLiteral("1"), QStringLiteral("h"), 1, QStringLiteral("user"),
        QStringLiteral("hunter2"));
    EXPECT_FALSE(proxy.toString().contains(QStringLiteral("hunter2")));
    EXPECT_TRUE(proxy.toString().contains(QStringLiteral("user")));
}

TEST_F(LandingProxyTest, MasksServerAddresses)
{
    // A dotted IPv4 address keeps its first two numbers and a domain its last two labels.
    // 1234.1.1.1 is no valid address, so it is masked like a domain. A name without dots keeps two
    // characters when it is long, as longhost does, and none when it is as short as host.
    const std::pair<const char*, const char*> cases[] = {{"192.168.10.20", "192.168.*.*"},
        {"a.b.example.com", "*.example.com"}, {"example.com", "*.example.com"}, {"host", "***"},
        {"longhost", "lo***"}, {"1234.1.1.1", "*.1.1"}, {"", "***"}};
    for (const auto& [server, masked] : cases)
        EXPECT_EQ(maskServerAddress(QString::fromUtf8(server)), QString::fromUtf8(masked)) << server;
}
