/*
 * Checks how a profile's configuration and the app's settings are merged into the configuration
 * for the core, with no core running. Most tests build a state from settings(), change a few
 * fields, pass it with a small JSON profile to patchConfigWithSettings and compare single
 * sections. The helpers for bypass rules, the rules key and provider paths are also tested on
 * their own. Key order is part of the result, so some tests compare lists of keys and not just
 * values.
 */
#include "core/RealConfig.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

// The baseline state. Fields not set here keep their defaults, and the three that are set reappear
// in results: the path and the id in provider paths, the user agent as global-ua.
MakeRealProfileState settings()
{
    MakeRealProfileState state;
    state.profilesPath = u"/home/u/profiles"_s;
    state.profileId = 42;
    state.defaultUA = u"ua/1"_s;
    return state;
}

// Lists the keys in the order the object yields them, so comparing two lists also compares order.
QList<std::string> keys(const Json& map)
{
    QList<std::string> result;
    for (const auto& [key, value] : map.items())
        result.append(key);
    return result;
}

// Every rule made here has the id 1, so tests that need distinct ids must get them from the code
// under test.
Rule rule(const char* value)
{
    return Rule { 1, QString::fromUtf8(value), std::nullopt };
}

} // namespace

TEST(RealConfigTest, BypassRules)
{
    // An address becomes a rule for that single host, /32 for IPv4 and /128 for IPv6. A name
    // becomes a suffix rule, which covers its subdomains too.
    EXPECT_EQ(bypassRuleFor(u"1.2.3.4"_s), u"IP-CIDR,1.2.3.4/32,DIRECT,no-resolve"_s);
    EXPECT_EQ(bypassRuleFor(u"2001:db8::1"_s), u"IP-CIDR6,2001:db8::1/128,DIRECT,no-resolve"_s);
    EXPECT_EQ(bypassRuleFor(u"api.example.com"_s), u"DOMAIN-SUFFIX,api.example.com,DIRECT"_s);
}

TEST(RealConfigTest, AccountHostsKeepOrderAndRejectWhatIsNoHost)
{
    // The URL gives its host in lower case without port and path, so the first list entry is a
    // duplicate and is dropped. Commas and line breaks must be refused because they separate
    // fields and rules: evil.com,DIRECT with a second line would otherwise write rules of its own.
    // The space, the empty text and the leading hyphen are refused too, while an underscore
    // passes.
    const QList<QString> hosts = accountBypassHosts(u"https://API.Example.com:8443/v1"_s,
        { u"api.example.com"_s, u"10.0.0.1"_s, u"evil.com,DIRECT\nMATCH"_s, u"a b"_s, u"x.com,REJECT"_s,
            u"::1"_s, u"cdn_1.example.org"_s, u""_s, u"-bad.com"_s });
    EXPECT_EQ(hosts, (QList<QString> { u"api.example.com"_s, u"10.0.0.1"_s, u"::1"_s, u"cdn_1.example.org"_s }));
    // Text without a usable host adds nothing, and neither does a missing URL; the listed hosts
    // still count.
    EXPECT_EQ(accountBypassHosts(u"not a url"_s, {}), QList<QString> {});
    EXPECT_EQ(accountBypassHosts(std::nullopt, { u"1.2.3.4"_s }), QList<QString> { u"1.2.3.4"_s });

    // Four hosts and one existing rule make five. The bypass rules go in front because the core
    // takes the first rule that matches.
    const QList<Rule> rules = withBypassRules({ rule("DOMAIN,a.com,Proxy") }, hosts);
    ASSERT_EQ(rules.size(), 5);
    EXPECT_EQ(rules[0].value, u"DOMAIN-SUFFIX,api.example.com,DIRECT"_s);
    EXPECT_EQ(rules[1].value, u"IP-CIDR,10.0.0.1/32,DIRECT,no-resolve"_s);
    EXPECT_EQ(rules[4].value, u"DOMAIN,a.com,Proxy"_s);
    // Inserted rules need ids of their own, as two rules with one id could not be told apart.
    EXPECT_NE(rules[0].id, rules[1].id);
}

TEST(RealConfigTest, RuleKeyMovesToRules)
{
    // The value under rule moves to rules and the old key disappears.
    EXPECT_EQ(withRulesKey(Json::parse(R"({"a":1,"rule":["MATCH,X"],"b":2})")),
        Json::parse(R"({"a":1,"b":2,"rules":["MATCH,X"]})"));
    // With both keys present, the value under rule wins over the one under rules.
    EXPECT_EQ(withRulesKey(Json::parse(R"({"rules":["old"],"a":1,"rule":["new"]})")),
        Json::parse(R"({"rules":["new"],"a":1})"));
    // With neither key, rules is still created, holding null.
    EXPECT_EQ(withRulesKey(Json::parse(R"({"a":1})")), Json::parse(R"({"a":1,"rules":null})"));
    EXPECT_EQ(withRulesKey(Json::parse(R"({"rules":["MATCH,X"],"a":1})")), Json::parse(R"({"rules":["MATCH,X"],"a":1})"));
}

TEST(RealConfigTest, MissingSectionsAreAppendedInStepOrderAndRulesComeLast)
{
    // The input has rules first and the output has it last. Keys the profile already has, such as
    // mode, keep their place even when their value is replaced; missing ones follow in a fixed
    // order.
    const Json patched = patchConfigWithSettings(
        Json::parse(R"({"rules":["MATCH,Proxy"],"port":7890,"proxies":[],"mode":"global"})"), settings());
    EXPECT_EQ(keys(patched),
        (QList<std::string> { "port", "proxies", "mode", "external-controller", "external-ui", "interface-name",
            "external-ui-url", "tcp-concurrent", "unified-delay", "ipv6", "log-level", "socks-port",
            "keep-alive-interval", "mixed-port", "redir-port", "tproxy-port", "find-process-mode", "allow-lan", "tun",
            "geodata-loader", "profile", "geox-url", "global-ua", "hosts", "dns", "rules" }));
    // Supplies the expected ports from the defaults, since settings() leaves the patch
    // configuration untouched.
    const ClashConfig c;
    EXPECT_EQ(patched["port"], c.port);
    // The profile asked for global, so this shows the app's setting winning.
    EXPECT_EQ(patched["mode"], "rule");
    EXPECT_EQ(patched["mixed-port"], c.mixedPort);
    EXPECT_EQ(patched["external-controller"], "");
    EXPECT_EQ(patched["log-level"], "error");
    EXPECT_EQ(patched["find-process-mode"], "always");
    EXPECT_EQ(patched["geodata-loader"], "memconservative");
    EXPECT_EQ(patched["profile"], Json::parse(R"({"store-selected":false})"));
    // No user agent is set in the patch configuration, so the default one is used.
    EXPECT_EQ(patched["global-ua"], "ua/1");
    EXPECT_EQ(keys(patched["tun"]),
        (QList<std::string> { "enable", "device", "dns-hijack", "stack", "route-address", "auto-route" }));
    EXPECT_EQ(keys(patched["geox-url"]), (QList<std::string> { "mmdb", "asn", "geoip", "geosite" }));
    EXPECT_EQ(patched["rules"], Json::parse(R"(["MATCH,Proxy"])"));
}

TEST(RealConfigTest, ProfileTunKeysStayAndPatchKeysWin)
{
    // The tun section is merged key by key: mtu is unknown to the patch and survives, while enable
    // and stack are overwritten.
    const Json patched = patchConfigWithSettings(
        Json::parse(R"({"tun":{"mtu":9000,"enable":true,"stack":"gvisor"}})"), settings());
    EXPECT_EQ(patched["tun"]["mtu"], 9000);
    EXPECT_EQ(patched["tun"]["enable"], false);
    EXPECT_EQ(patched["tun"]["stack"], "mixed");
}

TEST(RealConfigTest, HostsSnifferAndProviders)
{
    MakeRealProfileState state = settings();
    // Both commas and semicolons separate addresses, blanks are trimmed and empty parts dropped,
    // so the c.lan text gives exactly two addresses. A single address stays a plain string instead
    // of becoming a list of one.
    state.realPatchConfig.hosts = { { u"a.lan"_s, u"1.1.1.1, 2.2.2.2"_s }, { u"b.lan"_s, u"3.3.3.3"_s },
        { u"c.lan"_s, u" ;4.4.4.4;; 5.5.5.5 "_s } };
    state.realPatchConfig.globalUa = u"mine"_s;
    const Json patched = patchConfigWithSettings(Json::parse(R"({
        "sniffer":{"sniff":{"TLS":{"ports":[443,"8443"]},"HTTP":{"override":true}}},
        "proxy-providers":{"p":{"type":"http","url":"https://x.test/sub","path":"./old"},"f":{"type":"file","path":"./f"}},
        "rule-providers":{"r":{"type":"http","url":"https://x.test/rules"}}})"),
        state);
    EXPECT_EQ(patched["hosts"], Json::parse(R"({"a.lan":["1.1.1.1","2.2.2.2"],"b.lan":"3.3.3.3","c.lan":["4.4.4.4","5.5.5.5"]})"));
    // Ports may be written as numbers or strings; all come out as strings, so 443 becomes "443".
    EXPECT_EQ(patched["sniffer"]["sniff"]["TLS"]["ports"], Json::parse(R"(["443","8443"])"));
    // A protocol without ports gets no ports key added.
    EXPECT_EQ(patched["sniffer"]["sniff"]["HTTP"], Json::parse(R"({"override":true})"));
    const QChar sep = QDir::separator();
    // MD5 of "https://x.test/sub", computed independently.
    EXPECT_EQ(json::toQString(patched["proxy-providers"]["p"]["path"]),
        u"/home/u/profiles"_s + sep + u"providers"_s + sep + u"42"_s + sep + u"proxies"_s + sep
            + u"e87d1bcd205b61510ab7ab411a588398"_s);
    // The path is built from the base, the profile id, the kind and the MD5 of the last argument,
    // here the text abc. Equal URLs in one profile and kind therefore share a file.
    EXPECT_EQ(providerFilePath(u"/p"_s, 7, u"rules"_s, u"abc"_s),
        u"/p"_s + sep + u"providers"_s + sep + u"7"_s + sep + u"rules"_s + sep + u"900150983cd24fb0d6963f7d28e17f72"_s);
    // This provider had no path at all, so one is added, not just replaced.
    EXPECT_TRUE(json::toQString(patched["rule-providers"]["r"]["path"]).contains(u"rules"_s));
    // Only the http providers get a computed path; a file provider keeps the one its profile
    // names.
    EXPECT_EQ(patched["proxy-providers"]["f"]["path"], "./f");
    EXPECT_EQ(patched["global-ua"], "mine");
}

TEST(RealConfigTest, DnsOverrideRules)
{
    const Json enabledDns = Json::parse(R"({"dns":{"enable":true,"nameserver":["1.1.1.1"]}})");
    // The same state is changed step by step below, so each check builds on the switches set
    // before it.
    MakeRealProfileState state = settings();

    // The profile's own enabled DNS stays.
    EXPECT_EQ(patchConfigWithSettings(enabledDns, state)["dns"], enabledDns["dns"]);

    // Disabled in the profile: the app's DNS with system:// added.
    const Json replaced = patchConfigWithSettings(Json::parse(R"({"dns":{"enable":false}})"), state);
    EXPECT_EQ(replaced["dns"]["nameserver"].back(), "system://");
    EXPECT_EQ(replaced["dns"]["nameserver"].size(), state.realPatchConfig.dns.nameserver.size() + 1);
    EXPECT_EQ(replaced["dns"]["enhanced-mode"], "fake-ip");
    // A policy with one server stays a string; the two servers of geosite:cn further down become a
    // list.
    EXPECT_EQ(replaced["dns"]["nameserver-policy"]["www.baidu.com"], "114.114.114.114");
    EXPECT_EQ(keys(replaced["dns"]).front(), "enable");
    EXPECT_EQ(keys(replaced["dns"]).back(), "fallback-filter");

    // Override on: the app's DNS without system://.
    state.overrideDns = true;
    state.realPatchConfig.dns.nameserverPolicy = { { u"geosite:cn"_s, u"a.test,b.test"_s } };
    const Json overridden = patchConfigWithSettings(enabledDns, state);
    // The override wins even though the profile's own DNS is enabled.
    EXPECT_EQ(overridden["dns"]["nameserver"], toJson(state.realPatchConfig.dns.nameserver));
    EXPECT_EQ(overridden["dns"]["nameserver-policy"], Json::parse(R"({"geosite:cn":["a.test","b.test"]})"));

    // appendSystemDns adds it once, never twice.
    state.overrideDns = false;
    // The override is switched off first, because with it on the profile's name servers would not
    // be in the result.
    state.appendSystemDns = true;
    EXPECT_EQ(patchConfigWithSettings(enabledDns, state)["dns"]["nameserver"], Json::parse(R"(["1.1.1.1","system://"])"));
    // The entry is already in the profile, so the list must keep its length of one.
    EXPECT_EQ(patchConfigWithSettings(Json::parse(R"({"dns":{"enable":true,"nameserver":["system://"]}})"), state)["dns"]["nameserver"],
        Json::parse(R"(["system://"])"));

    // DNS ipv6 lifts the top-level switch.
    EXPECT_EQ(patchConfigWithSettings(Json::parse(R"({"dns":{"enable":true,"ipv6":true}})"), state)["ipv6"], true);
}

TEST(RealConfigTest, AddedRulesAndTheMatchTarget)
{
    // An added rule may name MATCH, in either case, as its target and then gets the target of the
    // profile's final MATCH rule. With MATCH,Proxy at the end, DOMAIN,example.com,MATCH becomes
    // DOMAIN,example.com,Proxy, and a trailing no-resolve stays. If that final rule is absent or
    // has an empty target, the added text is left as written.
    const struct {
        const char* name;
        const char* profileRules;
        QList<const char*> added;
        const char* expected;
    } cases[] = {
        { "match target found", R"(["DOMAIN,x.com,A","MATCH,Proxy"])", { "DOMAIN,example.com,MATCH", "DOMAIN,b.com,B" },
            R"(["DOMAIN,example.com,Proxy","DOMAIN,b.com,B","DOMAIN,x.com,A","MATCH,Proxy"])" },
        { "lower-case match", R"(["MATCH,Proxy"])", { "IP-CIDR,1.0.0.0/8,match,no-resolve" },
            R"(["IP-CIDR,1.0.0.0/8,Proxy,no-resolve","MATCH,Proxy"])" },
        { "no final rule: MATCH stays as written", R"(["DOMAIN,x.com,A"])",
            { "DOMAIN,example.com,MATCH", "DOMAIN,b.com,B" },
            R"(["DOMAIN,example.com,MATCH","DOMAIN,b.com,B","DOMAIN,x.com,A"])" },
        { "a final rule without a target", R"(["MATCH,"])", { "DOMAIN,example.com,match" },
            R"(["DOMAIN,example.com,match","MATCH,"])" },
        { "no match in the added rules: unchanged", R"(["MATCH,P"])", { "DOMAIN,a.com,DIRECT" },
            R"(["DOMAIN,a.com,DIRECT","MATCH,P"])" },
        { "no added rules", R"(["MATCH,P"])", {}, R"(["MATCH,P"])" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRealProfileState state = settings();
        // Added rules keep their order and come ahead of the profile's.
        for (const char* added : c.added)
            state.addedRules.append(rule(added));
        Json config = Json::object();
        config["rules"] = Json::parse(c.profileRules);
        EXPECT_EQ(patchConfigWithSettings(config, state)["rules"], Json::parse(c.expected));
    }
}

TEST(RealConfigTest, SectionsOfTheWrongKindFail)
{
    // Each text breaks one expectation about kinds, down to a provider that is no object, a rule
    // that is a number and a top level that is a list. Failing is required here, as a silent
    // default would hide a broken profile.
    for (const char* config : { R"({"tun":[]})", R"({"dns":"x"})", R"({"profile":1})", R"({"hosts":[]})",
             R"({"proxy-providers":{"p":"x"}})", R"({"rules":"MATCH,X"})", R"({"rules":[1]})", R"([])" }) {
        SCOPED_TRACE(config);
        EXPECT_THROW(patchConfigWithSettings(Json::parse(config), settings()), ConfigTypeError);
    }
}

TEST(RealConfigTest, RecordInputReadsItsRawConfig)
{
    // This overload takes no separate profile and reads the rawConfig of the state itself.
    MakeRealProfileState state = settings();
    state.rawConfig.insert(u"proxies"_s, AnyValue(Json::array()));
    const Json patched = patchConfigWithSettings(state);
    EXPECT_EQ(keys(patched).front(), "proxies");
    // A profile without rules ends with an empty list, not the null that withRulesKey leaves on
    // its own.
    EXPECT_EQ(patched["rules"], Json::array());
}
