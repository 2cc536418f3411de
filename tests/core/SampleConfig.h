/*
 * Builds an ordered JSON configuration from three counts and a seed. The random values come from
 * one SampleRandom in program order, so adding, removing or moving a draw changes what is
 * generated after it. Proxies are built first because the groups pick members from their names;
 * the rules then point at the first group and at the reject provider. Keys keep their insertion
 * order, which makes the order of the assignments part of the result.
 */
#pragma once

// A deterministic configuration of the shape subscription profiles have, with
// the awkward texts real ones carry (quotes, emoji, colons, scripts).
// Header-only so that the YAML benchmark builds the same data.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace vantorel::test {

// A linear congruential generator whose sequence depends only on the seed and 64-bit unsigned
// arithmetic. It is therefore the same on each platform, which the distributions of the standard
// library do not promise.
class SampleRandom final {
public:
    explicit SampleRandom(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint32_t next()
    {
        // Relies on unsigned overflow wrapping modulo 2^64; a signed state would make it
        // undefined.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // Keeps the top 31 bits, so results lie in 0 to 2^31 - 1. The low bits of such a generator
        // repeat quickly: with an odd factor and an odd increment the lowest one merely
        // alternates.
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    // Gives 0 to bound - 1. The bound must not be 0, as the remainder would be undefined.
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }

private:
    std::uint64_t m_state;
};

// Counts must not be negative. Two fixed rules follow the generated ones, so a ruleCount of 10
// gives 12 rules. They name the first group, which exists only when groupCount is at least 1.
inline nlohmann::ordered_json sampleConfig(int proxyCount, int groupCount, int ruleCount, std::uint64_t seed = 7)
{
    using Json = nlohmann::ordered_json;
    SampleRandom random(seed);
    // In YAML a colon before a blank ends a key and a # after a blank starts a comment, so several
    // of these need quoting. Array sizes are repeated as the bounds 7 and 9 below and must change
    // together with them.
    static const char* const regions[] = {"🇭🇰 Hong Kong", "🇯🇵 Tokyo", "🇺🇸 \"Los\" Angeles", "SG: Singapore",
        "DE #2 Frankfurt", "a\\b", "yes", "12", "Ünïcödé ☃"};
    static const char* const types[] = {"ss", "vmess", "trojan", "vless", "hysteria2", "http", "socks5"};

    Json config;
    config["mixed-port"] = 7890;
    config["allow-lan"] = false;
    config["mode"] = "rule";
    config["log-level"] = "info";
    config["ipv6"] = true;
    config["external-controller"] = "";
    config["unified-delay"] = true;
    config["tcp-concurrent"] = nullptr;
    config["keep-alive-interval"] = 1.5;
    // Nested braces become an object when each element is a pair that starts with a string;
    // Json::array keeps a list a list whatever it holds.
    config["tun"] = {{"enable", false}, {"stack", "mixed"}, {"dns-hijack", Json::array({"any:53", "tcp://any:53"})},
        {"route-exclude-address", Json::array()}};
    config["dns"] = {{"enable", true}, {"listen", "0.0.0.0:1053"}, {"enhanced-mode", "fake-ip"},
        {"fake-ip-range", "198.18.0.1/16"},
        {"fake-ip-filter", Json::array({"*.lan", "+.local", "+.msftconnecttest.com", "localhost.ptlogin2.qq.com"})},
        {"nameserver", Json::array({"https://doh.pub/dns-query", "tls://223.5.5.5:853"})},
        {"nameserver-policy", {{"geosite:cn", Json::array({"223.5.5.5"})}, {"+.example.org", "1.1.1.1"}}},
        {"fallback-filter", {{"geoip", true}, {"geoip-code", "CN"}, {"ipcidr", Json::array({"240.0.0.0/4"})}}}};
    config["hosts"] = {{"*.corp.example", "10.0.0.1"}, {"router.lan", "192.168.1.1"}, {"+.dev.test", "::1"}};
    config["geox-url"] = Json::object();
    config["profile"] = {{"store-selected", true}, {"store-fake-ip", true}};
    config["script"] = {{"code", "def main(ctx, metadata):\n    # pick\n    return \"DIRECT\"\n"}};

    Json proxies = Json::array();
    for (int i = 0; i < proxyCount; ++i) {
        Json proxy;
        const std::string type = types[random.below(7)];
        // Regions repeat, but the index makes each name unique, so a group member refers to
        // exactly one proxy.
        proxy["name"] = std::string(regions[random.below(9)]) + " " + std::to_string(i);
        proxy["type"] = type;
        proxy["server"] = "node" + std::to_string(random.below(100000)) + ".example.net";
        proxy["port"] = 1000 + random.below(60000);
        proxy["udp"] = random.below(2) == 0;
        if (type == "ss") {
            proxy["cipher"] = "aes-256-gcm";
            proxy["password"] = "p@ss:" + std::to_string(random.next()) + "\"q";
            proxy["plugin-opts"] = {{"mode", "websocket"}, {"host", "cdn.example.com"}, {"path", "/ws?ed=2048"}};
        } else if (type == "vmess" || type == "vless") {
            // Adding 1000 to a draw below 9000 gives 1000 to 9999, always four digits, so the last
            // block of the id keeps its twelve.
            proxy["uuid"] = "b831381d-6324-4d53-ad4f-8cda48b3" + std::to_string(1000 + random.below(9000));
            proxy["alterId"] = 0;
            proxy["network"] = "ws";
            proxy["ws-opts"] = {{"path", "/"}, {"headers", {{"Host", "a.example.com"}}}};
            proxy["skip-cert-verify"] = true;
        } else {
            proxy["password"] = std::to_string(random.next());
            proxy["sni"] = "sni.example.com";
            proxy["alpn"] = Json::array({"h2", "http/1.1"});
        }
        proxies.push_back(std::move(proxy));
    }
    config["proxies"] = proxies;

    Json groups = Json::array();
    static const char* const groupTypes[] = {"select", "url-test", "fallback", "load-balance"};
    for (int g = 0; g < groupCount; ++g) {
        Json group;
        // The first group has a fixed name because the rules use it as their target. The others
        // walk through the regions: g = 3 gives "Group 3: SG: Singapore".
        group["name"] = g == 0 ? std::string("🚀 Proxy") : "Group " + std::to_string(g) + ": " + regions[g % 9];
        group["type"] = g == 0 ? "select" : groupTypes[random.below(4)];
        Json members = Json::array();
        if (g > 0)
            members.push_back("DIRECT");
        // Gives 5 to 44 members, drawn with repetition, so a group may list a proxy twice. The
        // test for 0 keeps below from dividing by zero.
        const int memberCount = proxyCount == 0 ? 0 : 5 + static_cast<int>(random.below(40));
        for (int m = 0; m < memberCount; ++m)
            members.push_back(proxies[random.below(static_cast<std::uint32_t>(proxyCount))]["name"]);
        group["proxies"] = members;
        if (group["type"] != "select") {
            group["url"] = "https://www.gstatic.com/generate_204";
            group["interval"] = 300;
            group["tolerance"] = 50;
            group["lazy"] = true;
        }
        groups.push_back(std::move(group));
    }
    config["proxy-groups"] = groups;

    config["rule-providers"] = {{"reject", {{"type", "http"}, {"behavior", "domain"},
                                               {"url", "https://rules.example.com/reject.txt"},
                                               {"path", "./ruleset/reject.yaml"}, {"interval", 86400}}}};

    Json rules = Json::array();
    static const char* const kinds[] = {"DOMAIN-SUFFIX", "DOMAIN", "DOMAIN-KEYWORD", "IP-CIDR", "GEOIP", "PROCESS-NAME"};
    for (int r = 0; r < ruleCount; ++r) {
        const std::string kind = kinds[random.below(6)];
        std::string rule = kind + ",";
        if (kind == "IP-CIDR")
            rule += "10." + std::to_string(random.below(256)) + ".0.0/16,DIRECT,no-resolve";
        else if (kind == "GEOIP")
            rule += "CN,DIRECT";
        else
            rule += "site" + std::to_string(random.below(100000)) + ".com,🚀 Proxy";
        rules.push_back(rule);
    }
    rules.push_back("RULE-SET,reject,REJECT");
    // Stays last: rules are tried from the top and this one matches everything.
    rules.push_back("MATCH,🚀 Proxy");
    config["rules"] = rules;
    return config;
}

} // namespace vantorel::test
