/*
 * Pins how a ClashConfig is read from JSON, written back, compared and changed by copying. Most
 * tests pass a short JSON text through readPatch and look at the fields or at the JsonError.
 * Reading has three degrees of strictness: some fields accept whatever they get, the tun, dns and
 * geox-url objects fall back to their defaults as a whole, and elsewhere a wrong kind fails the
 * entire read. The last tests cover two helpers outside the record, one for tun routing and one
 * for the mixed port of a session.
 */
#include "model/config/ClashConfig.h"

#include <gtest/gtest.h>

using namespace vantorel;

namespace {

Json parsed(const char* text)
{
    return json::parse(QByteArray(text));
}

// Parsing and reading both throw JsonError, so a test that expects one should use well-formed text
// to be sure that the reader raised it.
ClashConfig readPatch(const char* text)
{
    return ClashConfig::fromJson(parsed(text));
}

// Prints both records through toString on failure. The arguments appear twice in the expansion, so
// pass expressions without side effects.
#define EXPECT_RECORD_EQ(a, b) EXPECT_TRUE((a) == (b)) << (a).toString().toStdString() << "\n vs \n" << (b).toString().toStdString()

// Moves fields away from their defaults, because a field lost in writing or reading would
// otherwise come back with the same value and go unnoticed. When a field is added to the record,
// give it a non-default value here too.
ClashConfig customPatch()
{
    ClashConfig c;
    c.mixedPort = 7890;
    c.socksPort = 7891;
    c.port = 7892;
    c.redirPort = 7893;
    c.tproxyPort = 7894;
    c.mode = Mode::direct;
    c.allowLan = true;
    c.logLevel = LogLevel::debug;
    c.ipv6 = true;
    c.findProcessMode = FindProcessMode::off;
    c.keepAliveInterval = 15;
    c.unifiedDelay = false;
    c.tcpConcurrent = false;
    c.tun.enable = true;
    c.tun.stack = TunStack::gvisor;
    c.tun.routeAddress = { QStringLiteral("0.0.0.0/1") };
    c.dns.listen = QStringLiteral("0.0.0.0:1053");
    c.dns.enhancedMode = DnsMode::redirHost;
    c.dns.nameserverPolicy = { { QStringLiteral("+.corp"), QStringLiteral("10.1.1.1") } };
    c.dns.fallbackFilter.geoip = false;
    c.geoXUrl.asn = QStringLiteral("https://mirror.example/asn.mmdb");
    c.geodataLoader = GeodataLoader::standard;
    ProxyGroup group;
    group.name = QStringLiteral("Auto");
    group.type = GroupType::URLTest;
    // A present but empty list, which must not come back as absent. The same goes for hidden,
    // which is set to false below.
    group.proxies = QList<QString> {};
    group.interval = 300;
    group.excludeFilter = QStringLiteral("(?i)expired");
    // This field takes any JSON value; here it is text, and another test gives it a number.
    group.expectedStatus = AnyValue(Json("200/204"));
    group.hidden = false;
    c.proxyGroups = { group };
    c.rule = { QStringLiteral("DOMAIN,example.com,DIRECT") };
    c.globalUa = QStringLiteral("agent/1");
    c.externalController = ExternalControllerStatus::open;
    c.hosts = { { QStringLiteral("router.lan"), QStringLiteral("192.168.1.1") } };
    return c;
}

} // namespace

TEST(ClashConfig, EmptyObjectIsTheDefault)
{
    const ClashConfig c = readPatch("{}");
    EXPECT_RECORD_EQ(c, ClashConfig {});
    EXPECT_EQ(c.mixedPort, 26800);
    EXPECT_EQ(c.socksPort + c.port + c.redirPort + c.tproxyPort, 0);
    EXPECT_EQ(c.mode, Mode::rule);
    EXPECT_EQ(c.logLevel, LogLevel::error);
    EXPECT_EQ(c.findProcessMode, FindProcessMode::always);
    EXPECT_EQ(c.keepAliveInterval, 30);
    EXPECT_TRUE(c.unifiedDelay && c.tcpConcurrent);
    EXPECT_FALSE(c.allowLan || c.ipv6);
    EXPECT_EQ(c.geodataLoader, GeodataLoader::memconservative);
    EXPECT_TRUE(c.proxyGroups.isEmpty() && c.rule.isEmpty() && c.hosts.isEmpty());
    EXPECT_FALSE(c.globalUa.has_value());
    EXPECT_EQ(c.externalController, ExternalControllerStatus::close);

    EXPECT_EQ(c.tun.toString().toStdString(),
        "Tun(enable: false, device: Vantorel, autoRoute: false, stack: TunStack.mixed, dnsHijack: [any:53], "
        "routeAddress: [])");
    EXPECT_TRUE(c.dns.enable && c.dns.useHosts && c.dns.useSystemHosts);
    EXPECT_FALSE(c.dns.preferH3 || c.dns.respectRules || c.dns.ipv6);
    EXPECT_EQ(c.dns.defaultNameserver, QList<QString> { QStringLiteral("223.5.5.5") });
    EXPECT_EQ(c.dns.enhancedMode, DnsMode::fakeIp);
    EXPECT_EQ(c.dns.fakeIpRange, QStringLiteral("198.18.0.1/16"));
    EXPECT_EQ(c.dns.fakeIpFilter.size(), 2);
    EXPECT_EQ(c.dns.fakeIpFilter.first(), QStringLiteral("*.lan"));
    ASSERT_EQ(c.dns.nameserverPolicy.size(), 3);
    // entries() follows insertion order, so the positions are fixed by the default's own list.
    EXPECT_EQ(c.dns.nameserverPolicy.entries()[0].second, QStringLiteral("114.114.114.114"));
    EXPECT_TRUE(c.dns.nameserverPolicy.entries()[1].first.startsWith(QStringLiteral("+.internal.")));
    // This policy entry and proxyServerNameserver both repeat the first nameserver, so changing
    // that default means changing it in three places.
    EXPECT_EQ(c.dns.nameserverPolicy.value(QStringLiteral("geosite:cn")), c.dns.nameserver.first());
    ASSERT_EQ(c.dns.nameserver.size(), 2);
    for (const QString& doh : c.dns.nameserver)
        EXPECT_TRUE(doh.startsWith(QStringLiteral("https://")) && doh.endsWith(QStringLiteral("/dns-query")));
    ASSERT_EQ(c.dns.fallback.size(), 2);
    for (const QString& dot : c.dns.fallback)
        EXPECT_TRUE(dot.startsWith(QStringLiteral("tls://")));
    EXPECT_EQ(c.dns.proxyServerNameserver, QList<QString> { c.dns.nameserver.first() });
    EXPECT_EQ(c.dns.fallbackFilter.geoipCode, QStringLiteral("CN"));
    EXPECT_EQ(c.dns.fallbackFilter.domain.size(), 3);
    EXPECT_TRUE(c.geoXUrl.mmdb.endsWith(QStringLiteral("/geoip.metadb")));
    EXPECT_TRUE(c.geoXUrl.asn.endsWith(QStringLiteral("/GeoLite2-ASN.mmdb")));
    EXPECT_TRUE(c.geoXUrl.geoip.endsWith(QStringLiteral("/geoip.dat")));
    EXPECT_TRUE(c.geoXUrl.geosite.endsWith(QStringLiteral("/geosite.dat")));
}

// The DNS server listens on loopback by default: with allow-LAN off nothing on the
// network may reach it. A stored address is kept as stored.
TEST(ClashConfig, DnsListensOnLoopbackByDefault)
{
    EXPECT_EQ(Dns {}.listen, QStringLiteral("127.0.0.1:26053"));
    EXPECT_EQ(readPatch(R"({"dns":{"listen":"0.0.0.0:26053"}})").dns.listen, QStringLiteral("0.0.0.0:26053"));
}

TEST(ClashConfig, WritesEveryKeyInOrder)
{
    const Json json = ClashConfig {}.toJson();
    std::vector<std::string> keys;
    // Iteration follows the order of writing, so comparing the vectors finds a missing, an extra
    // and a moved key alike.
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected = { "mixed-port", "socks-port", "port", "redir-port", "tproxy-port", "mode",
        "allow-lan", "log-level", "ipv6", "find-process-mode", "keep-alive-interval", "unified-delay", "tcp-concurrent",
        "tun", "dns", "geox-url", "geodata-loader", "proxy-groups", "rule", "global-ua", "external-controller", "hosts" };
    EXPECT_EQ(keys, expected);
    // An absent value keeps its key and is written as null. A closed controller is different: it
    // is written as its wire name, the empty text.
    EXPECT_TRUE(json["global-ua"].is_null());
    EXPECT_EQ(json["external-controller"], Json(""));
    EXPECT_EQ(json::dump(json["tun"]).toStdString(),
        R"({"enable":false,"device":"Vantorel","auto-route":false,"stack":"mixed","dns-hijack":["any:53"],"route-address":[]})");
    std::vector<std::string> dnsKeys;
    for (auto it = json["dns"].begin(); it != json["dns"].end(); ++it)
        dnsKeys.push_back(it.key());
    const std::vector<std::string> expectedDns = { "enable", "listen", "prefer-h3", "use-hosts", "use-system-hosts",
        "respect-rules", "ipv6", "default-nameserver", "enhanced-mode", "fake-ip-range", "fake-ip-filter",
        "nameserver-policy", "nameserver", "fallback", "proxy-server-nameserver", "fallback-filter" };
    EXPECT_EQ(dnsKeys, expectedDns);
    EXPECT_EQ(json["dns"]["enhanced-mode"], Json("fake-ip"));
    // The prefix stops at the opening quote of the first domain, so the domains themselves are not
    // fixed here.
    EXPECT_TRUE(json["dns"]["fallback-filter"].dump().starts_with(
        R"({"geoip":true,"geoip-code":"CN","geosite":["gfw"],"ipcidr":["240.0.0.0/4"],"domain":[")"));
}

TEST(ClashConfig, RoundTrip)
{
    const ClashConfig c = customPatch();
    // Goes through text and not only the Json tree, so dump and parse are part of the round trip.
    const ClashConfig back = ClashConfig::fromJson(json::parse(json::dump(c.toJson())));
    EXPECT_RECORD_EQ(back, c);
    // The hash is compared as well, since equal records have to work as one key in hashed
    // containers.
    EXPECT_EQ(qHash(back), qHash(c));
    EXPECT_RECORD_EQ(ClashConfig::fromJson(ClashConfig {}.toJson()), ClashConfig {});
}

TEST(ClashConfig, ExternalControllerAndFindProcessModeNeverFail)
{
    struct Case {
        const char* text;
        ExternalControllerStatus controller;
        FindProcessMode find;
    };
    // The controller is closed for a missing key, null or empty text, and open for the other
    // values tried, even a number or a different address. The process mode is off for exactly
    // "off"; "Off", "strict" and false all give always.
    const Case cases[] = {
        { "{}", ExternalControllerStatus::close, FindProcessMode::always },
        { R"({"external-controller":null,"find-process-mode":null})", ExternalControllerStatus::close,
            FindProcessMode::always },
        { R"({"external-controller":"","find-process-mode":"off"})", ExternalControllerStatus::close,
            FindProcessMode::off },
        { R"({"external-controller":"127.0.0.1:26890","find-process-mode":"always"})", ExternalControllerStatus::open,
            FindProcessMode::always },
        { R"({"external-controller":"0.0.0.0:9090","find-process-mode":"strict"})", ExternalControllerStatus::open,
            FindProcessMode::always },
        { R"({"external-controller":9090,"find-process-mode":false})", ExternalControllerStatus::open,
            FindProcessMode::always },
        { R"({"find-process-mode":"Off"})", ExternalControllerStatus::close, FindProcessMode::always },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ClashConfig patch = readPatch(c.text);
        EXPECT_EQ(patch.externalController, c.controller);
        EXPECT_EQ(patch.findProcessMode, c.find);
    }
    EXPECT_EQ(readPatch(R"({"external-controller":"0.0.0.0:9090"})").toJson()["external-controller"],
        Json("127.0.0.1:26890"));
}

TEST(ClashConfig, GuardedSectionsTakeTheirDefault)
{
    enum Section { TunSection, DnsSection, GeoSection };
    struct Case {
        const char* text;
        Section section;
    };
    // The default replaces the whole section, not just the bad field. In the first case enable is
    // valid, but it is dropped together with the unknown stack. A fault deeper down counts too: a
    // bad geoip inside fallback-filter resets all of dns, including listen.
    const Case cases[] = {
        { R"({"mixed-port":1,"tun":{"enable":true,"stack":"lwip"}})", TunSection },
        { R"({"mixed-port":1,"tun":{"enable":true,"dns-hijack":["any:53",53]}})", TunSection },
        { R"({"mixed-port":1,"tun":{"enable":"yes"}})", TunSection },
        { R"({"mixed-port":1,"dns":{"listen":"x","enhanced-mode":"fakeIp"}})", DnsSection },
        { R"({"mixed-port":1,"dns":{"listen":"x","fallback-filter":{"geoip":"no"}}})", DnsSection },
        { R"({"mixed-port":1,"dns":{"listen":"x","fallback-filter":"none"}})", DnsSection },
        { R"({"mixed-port":1,"dns":{"listen":"x","nameserver-policy":{"a":1}}})", DnsSection },
        { R"({"mixed-port":1,"geox-url":{"mmdb":5,"asn":"https://keep"}})", GeoSection },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared outside the assertion because the checks below need it; ASSERT_NO_THROW ends
        // the test if the read fails.
        ClashConfig patch;
        ASSERT_NO_THROW(patch = readPatch(c.text));
        // The rest of the patch is read as usual.
        EXPECT_EQ(patch.mixedPort, 1);
        switch (c.section) {
        case TunSection:
            EXPECT_RECORD_EQ(patch.tun, Tun {});
            break;
        case DnsSection:
            EXPECT_RECORD_EQ(patch.dns, Dns {});
            break;
        case GeoSection:
            EXPECT_RECORD_EQ(patch.geoXUrl, GeoXUrl {});
            break;
        }
    }
    // A guarded section that reads keeps what it holds.
    const ClashConfig onlyAsn = readPatch(R"({"geox-url":{"asn":"https://keep"}})");
    // A section that holds only some of its keys is filled up field by field: asn is the given
    // text and mmdb stays at its default.
    EXPECT_EQ(onlyAsn.geoXUrl.asn, QStringLiteral("https://keep"));
    EXPECT_EQ(onlyAsn.geoXUrl.mmdb, GeoXUrl {}.mmdb);
    EXPECT_TRUE(readPatch(R"({"tun":{"enable":true}})").tun.enable);
}

TEST(ClashConfig, MalformedInputsFail)
{
    // The fallback for tun, dns and geox-url applies to faults inside the object. If the section
    // itself is text or a list, the read fails, as it does here for "on". Proxy groups have no
    // such fallback: one group without a name or a type, or with the wire spelling "Selector",
    // fails the whole config.
    const char* cases[] = {
        R"({"mode":"Rule"})",
        R"({"mode":"script"})",
        R"({"log-level":"warn"})",
        R"({"geodata-loader":"low"})",
        R"({"mixed-port":"7890"})",
        R"({"keep-alive-interval":true})",
        R"({"allow-lan":1})",
        R"({"rule":["DOMAIN,a,DIRECT",1]})",
        R"({"rule":"DOMAIN,a,DIRECT"})",
        R"({"hosts":{"a":["1.1.1.1"]}})",
        R"({"hosts":[]})",
        R"({"global-ua":5})",
        R"({"tun":"on"})",
        R"({"dns":[]})",
        R"({"geox-url":"https://x"})",
        R"({"proxy-groups":[{"type":"select"}]})",
        R"({"proxy-groups":[{"name":"G"}]})",
        R"({"proxy-groups":[{"name":"G","type":"Selector"}]})",
        R"({"proxy-groups":[{"name":"G","type":"select","proxies":"a"}]})",
        R"({"proxy-groups":[{"name":"G","type":"select","interval":"300"}]})",
        R"({"proxy-groups":["G"]})",
        R"({"proxy-groups":{"name":"G","type":"select"}})",
        R"([])",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readPatch(text), JsonError);
    }
}

TEST(ClashConfig, NumbersAndNulls)
{
    const ClashConfig c = readPatch(
        R"({"mixed-port":7890.9,"socks-port":-1.5,"mode":null,"hosts":null,"rule":null,"x-unknown":{"a":1}})");
    // Fractions are cut toward zero, 7890.9 to 7890 and -1.5 to -1. The reader does not refuse the
    // negative port.
    EXPECT_EQ(c.mixedPort, 7890);
    EXPECT_EQ(c.socksPort, -1);
    // Null counts as absent, so the default mode stays in place.
    EXPECT_EQ(c.mode, Mode::rule);
    EXPECT_TRUE(c.hosts.isEmpty());
    // Unknown keys are ignored in reading and not carried along, so a read followed by a write
    // drops them.
    EXPECT_FALSE(c.toJson().contains("x-unknown"));
}

TEST(ProxyGroup, TypeNamesAndOptionalFields)
{
    const ClashConfig c = readPatch(R"({"proxy-groups":[{"name":"Auto","type":"url-test","proxies":[],"lazy":true}]})");
    ASSERT_EQ(c.proxyGroups.size(), 1);
    const ProxyGroup& group = c.proxyGroups.first();
    EXPECT_EQ(group.type, GroupType::URLTest);
    // An empty list in the text stays a present, empty list, while use has no key and is absent.
    // The written form keeps them apart as [] and null.
    EXPECT_EQ(group.proxies, QList<QString> {});
    EXPECT_FALSE(group.use.has_value());
    EXPECT_TRUE(group.expectedStatus.isNull());
    EXPECT_EQ(json::dump(group.toJson()).toStdString(),
        R"({"name":"Auto","type":"url-test","proxies":[],"use":null,"interval":null,"lazy":true,"url":null,)"
        R"("timeout":null,"max-failed-times":null,"filter":null,"exclude-filter":null,"exclude-type":null,)"
        R"("expected-status":null,"hidden":null,"icon":null})");

    // Absent proxies differ from an empty list.
    ProxyGroup absent = group;
    // Whoever handles proxies has to tell nullopt from an empty list, because equality does.
    absent.proxies = std::nullopt;
    EXPECT_FALSE(absent == group);

    const char* names[] = { "select", "url-test", "fallback", "load-balance", "relay" };
    // The index is cast to GroupType, which ties this list to the order of declaration: index 1 is
    // url-test and must be URLTest. Reordering the enumeration breaks this test even if the names
    // still match.
    for (size_t i = 0; i < 5; ++i) {
        Json json = { { "name", "G" }, { "type", names[i] } };
        const ProxyGroup read = ProxyGroup::fromJson(json);
        EXPECT_EQ(read.type, GroupType(i));
        EXPECT_EQ(read.toJson()["type"], Json(names[i]));
    }
}

// Older versions kept excludeFilter under "expected-filter", where the core never
// looks; both are read, and the core's own key is written.
TEST(ProxyGroup, ExcludeFilterUnderEitherKey)
{
    const auto legacy = ProxyGroup::fromJson(parsed(R"({"name":"G","type":"select","expected-filter":"old"})"));
    EXPECT_EQ(legacy.excludeFilter, QStringLiteral("old"));
    const Json written = legacy.toJson();
    // Reading and writing once is enough to move the value over to the core's key.
    EXPECT_EQ(written["exclude-filter"], Json("old"));
    EXPECT_FALSE(written.contains("expected-filter"));
    const auto current = ProxyGroup::fromJson(parsed(R"({"name":"G","type":"select","exclude-filter":"new"})"));
    EXPECT_EQ(current.excludeFilter, QStringLiteral("new"));
    const auto both = ProxyGroup::fromJson(
        parsed(R"({"name":"G","type":"select","expected-filter":"old","exclude-filter":"new"})"));
    // With both keys present the value under exclude-filter wins, and the older one is discarded.
    EXPECT_EQ(both.excludeFilter, QStringLiteral("new"));
    EXPECT_THROW(ProxyGroup::fromJson(parsed(R"({"name":"G","type":"select","exclude-filter":1})")), JsonError);
}

TEST(ProxyGroup, ExpectedStatusIsKeptAsRead)
{
    const auto number = ProxyGroup::fromJson(parsed(R"({"name":"G","type":"select","expected-status":204})"));
    const auto real = ProxyGroup::fromJson(parsed(R"({"name":"G","type":"select","expected-status":204.0})"));
    // The value is kept as it was read, but numbers compare by value, so 204 and 204.0 give equal
    // groups with equal hashes. A text is never equal to a number.
    EXPECT_EQ(number, real);
    EXPECT_EQ(qHash(number), qHash(real));
    EXPECT_EQ(number.toJson()["expected-status"], Json(204));
    const auto text = ProxyGroup::fromJson(parsed(R"({"name":"G","type":"select","expected-status":"200/302"})"));
    EXPECT_FALSE(text == number);
}

TEST(Dns, PolicyMapOrderDoesNotMatter)
{
    Dns a;
    // Both maps hold the same pairs in opposite order. Equality and hash must ignore this, though
    // the order survives in the output.
    a.nameserverPolicy = { { QStringLiteral("x"), QStringLiteral("1") }, { QStringLiteral("y"), QStringLiteral("2") } };
    Dns b;
    b.nameserverPolicy = { { QStringLiteral("y"), QStringLiteral("2") }, { QStringLiteral("x"), QStringLiteral("1") } };
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // ... while the written order follows insertion.
    EXPECT_EQ(json::dump(b.toJson()["nameserver-policy"]).toStdString(), R"({"y":"2","x":"1"})");
}

TEST(ClashConfig, CopyHelpers)
{
    const ClashConfig base = customPatch();
    Tun tun = base.tun;
    tun.device = QStringLiteral("utun9");
    const ClashConfig withTun = base.withTun(tun);
    EXPECT_EQ(withTun.tun.device, QStringLiteral("utun9"));
    // Putting the original tun back gives a config equal to base, which shows that withTun changed
    // nothing else.
    EXPECT_EQ(withTun.withTun(base.tun), base);

    FallbackFilter filter;
    filter.geoipCode = QStringLiteral("US");
    // A nested change is built from the inside out: the filter goes into a copy of dns, and that
    // copy goes into a copy of the config. The custom listen address survives because base.dns is
    // the starting point, not a default Dns.
    const ClashConfig withDns = base.withDns(base.dns.withFallbackFilter(filter));
    EXPECT_EQ(withDns.dns.fallbackFilter.geoipCode, QStringLiteral("US"));
    EXPECT_EQ(withDns.dns.listen, base.dns.listen);

    // Changing one geodata address goes through the JSON form; null returns to the default.
    Json urls = base.geoXUrl.toJson();
    // The value is set to null and the JSON is read again; the reader treats null as absent and
    // leaves the default in place.
    urls["asn"] = nullptr;
    EXPECT_EQ(base.withGeoXUrl(GeoXUrl::fromJson(urls)).geoXUrl.asn, GeoXUrl {}.asn);

    ClashConfig cleared = base;
    cleared.globalUa = std::nullopt;
    EXPECT_FALSE(cleared.toJson()["global-ua"].is_string());
}

TEST(Tun, ForRouteMode)
{
    // enable, device and dnsHijack hold values that must survive, while autoRoute, stack and
    // routeAddress hold values that the function must replace.
    Tun tun;
    tun.enable = true;
    tun.device = QStringLiteral("utun7");
    tun.autoRoute = false;
    tun.stack = TunStack::gvisor;
    tun.dnsHijack = { QStringLiteral("198.18.0.2:53") };
    tun.routeAddress = { QStringLiteral("10.0.0.0/8") };
    for (RouteMode mode : { RouteMode::bypassPrivate, RouteMode::config }) {
        const Tun result = tunForRouteMode(tun, mode);
        EXPECT_TRUE(result.enable);
        EXPECT_EQ(result.device, QStringLiteral("utun7"));
        EXPECT_EQ(result.dnsHijack, tun.dnsHijack);
        EXPECT_TRUE(result.autoRoute);
        EXPECT_EQ(result.stack, TunStack::mixed);
        EXPECT_TRUE(result.routeAddress.isEmpty());
    }
    // For this tun the mode makes no difference to the result.
    EXPECT_EQ(tunForRouteMode(tun, RouteMode::bypassPrivate), tunForRouteMode(tun, RouteMode::config));
}

TEST(EffectiveMixedPort, SessionPortWinsUntilTheStoredPortChanges)
{
    ClashConfig patch;
    patch.mixedPort = 7890;
    // Without a session port the stored one is used.
    EXPECT_EQ(effectiveMixedPort(std::nullopt, patch), 7890);

    std::optional<qint64> session = 7891;
    EXPECT_EQ(effectiveMixedPort(session, patch), 7891);

    // Another change of the patch, or the same port again, keeps the session port.
    ClashConfig other = patch;
    other.allowLan = true;
    // What counts is whether mixedPort differs between the old and the new patch. Here only
    // allowLan changed and both hold 7890, so the session port 7891 stays.
    session = sessionMixedPortAfterChange(session, patch, other);
    EXPECT_EQ(session, 7891);

    ClashConfig moved = other;
    moved.mixedPort = 8000;
    // The stored port goes from 7890 to 8000, which clears the session port. The patch passed as
    // the old one must be the state just before this change, or the move would not be seen.
    session = sessionMixedPortAfterChange(session, other, moved);
    EXPECT_FALSE(session.has_value());
    EXPECT_EQ(effectiveMixedPort(session, moved), 8000);
}
