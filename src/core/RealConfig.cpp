/*
 * Turns a profile's parsed configuration into the one for the core. Plain settings overwrite the
 * profile's keys, tun and hosts are merged into its maps, dns is either kept or replaced as a
 * whole, and the rules are rebuilt with the added ones in front. The dns section has to be final
 * before its ipv6 flag is read back into the top level. Before that step, withRulesKey settles the
 * name of the rules key, and the bypass functions turn hosts into DIRECT rules to go ahead of the
 * added ones. Sections that must be maps or lists raise ConfigTypeError when they are of another
 * kind.
 */
#include "core/RealConfig.h"

#include "common/SnowflakeGenerator.h"
#include "core/Rules.h"

#include <QDir>
#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

#include <openssl/evp.h>

namespace vantorel {

namespace {

const QRegularExpression& dottedIpv4()
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return pattern;
}

// The lookahead limits the whole name to 253 characters. A label is one character, up to 61 in the
// middle and one at the end, so a hyphen can stand neither first nor last.
const QRegularExpression& hostName()
{
    // Labels of at most 63 characters; underscores occur in real service names.
    static const QRegularExpression pattern(QStringLiteral(
        "^(?=.{1,253}$)[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?(?:\\.[A-Za-z0-9_](?:[A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?)*$"));
    return pattern;
}

// Gives 32 lowercase hex digits for the text's UTF-8 bytes. The result is checked because OpenSSL
// can be set up without MD5, as in FIPS mode.
QString md5Hex(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 unavailable");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

std::string str(const QString& text)
{
    return json::toStdString(text);
}

// The section under key as a map: set to {} when absent or null; a value of
// another kind fails.
Json& mapSection(Json& parent, const char* key)
{
    auto it = parent.find(key);
    if (it == parent.end() || it->is_null()) {
        // The reference given back points into parent, and the callers finish with it before they
        // add another key there.
        parent[key] = Json::object();
        return parent[key];
    }
    if (!it->is_object())
        throw ConfigTypeError(std::string("type error: \"") + key + "\" is not a map");
    return *it;
}

// "a, b;c" -> ["a","b","c"] when there are two or more parts, else the text.
Json splitList(const QString& value)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s;]+"));
    const QStringList parts = value.split(separators, Qt::SkipEmptyParts);
    // A single part gives the value back unchanged, separators included: "a," stays "a,".
    if (parts.size() < 2)
        return str(value);
    Json list = Json::array();
    for (const QString& part : parts)
        list.push_back(str(part));
    return list;
}

// Gives the providers of a section the file path that belongs to their URL, in place of any path
// from the profile. A missing or null section is left as it is.
void setProviderPaths(Json& config, const char* section, const QString& kind, const MakeRealProfileState& state)
{
    auto it = config.find(section);
    if (it == config.end() || it->is_null())
        return;
    if (!it->is_object())
        throw ConfigTypeError(std::string("type error: \"") + section + "\" is not a map");
    for (auto& [name, provider] : it->items()) {
        if (!provider.is_object())
            throw ConfigTypeError(std::string("type error: provider \"") + name + "\" is not a map");
        const auto type = provider.find("type");
        const auto url = provider.find("url");
        // Providers of another type, or without a URL text, keep the path they came with.
        if (type == provider.end() || *type != "http" || url == provider.end() || !url->is_string())
            continue;
        provider["path"] = str(providerFilePath(
            state.profilesPath, state.profileId, kind, json::toQString(url->get_ref<const std::string&>())));
    }
}

// A text is passed on as it is, since a JSON dump would put quotes around it; the number 443
// becomes "443".
QString elementText(const Json& value)
{
    if (value.is_string())
        return json::toQString(value.get_ref<const std::string&>());
    return json::dump(value);
}

// Null counts as no rules, which is what withRulesKey leaves for a profile without any. One entry
// that is not a text fails the whole list, since dropping it silently would change the routing.
QList<QString> ruleTexts(const Json& config)
{
    QList<QString> rules;
    const auto it = config.find("rules");
    if (it == config.end() || it->is_null())
        return rules;
    if (!it->is_array())
        throw ConfigTypeError("type error: \"rules\" is not a list");
    rules.reserve(qsizetype(it->size()));
    for (const Json& rule : *it) {
        if (!rule.is_string())
            throw ConfigTypeError("type error: \"rules\" holds a value that is not a text");
        rules.append(json::toQString(rule.get_ref<const std::string&>()));
    }
    return rules;
}

// Looks at the rule's target, not its action: "DOMAIN,example.com,MATCH" counts, in any letter
// case.
bool targetsMatch(const RuleParse& parse)
{
    return parse.isParsed() && parse.rule.ruleTarget && parse.rule.ruleTarget->toUpper() == u"MATCH";
}

// The added rules' texts, MATCH targets pointed at the profile's final target.
QList<QString> addedRuleTexts(const QList<Rule>& addedRules, const QList<QString>& profileRules)
{
    QList<RuleParse> parsed;
    parsed.reserve(addedRules.size());
    bool anyMatch = false;
    for (const Rule& rule : addedRules) {
        parsed.append(parseRule(rule.value));
        anyMatch = anyMatch || targetsMatch(parsed.last());
    }
    QList<QString> texts;
    texts.reserve(addedRules.size());
    std::optional<QString> matchTarget;
    // Goes backwards to find the last MATCH rule that names a target, and only if an added rule
    // needs one. With "MATCH,Proxy" at the profile's end, the added "DOMAIN,example.com,MATCH"
    // becomes "DOMAIN,example.com,Proxy".
    for (auto it = profileRules.crbegin(); anyMatch && it != profileRules.crend() && !matchTarget; ++it) {
        const RuleParse rule = parseRule(*it);
        if (rule.isParsed() && rule.rule.ruleAction == RuleAction::MATCH && rule.rule.ruleTarget
            && !rule.rule.ruleTarget->isEmpty())
            matchTarget = rule.rule.ruleTarget;
    }
    // Without a final rule to point at, "MATCH" stays as written.
    if (!matchTarget) {
        for (const Rule& rule : addedRules)
            texts.append(rule.value);
        return texts;
    }
    const QString target = *matchTarget;
    // Both lists were filled in step, so parsed[i] belongs to addedRules[i].
    for (qsizetype i = 0; i < addedRules.size(); ++i) {
        if (!targetsMatch(parsed[i])) {
            // Rules with another target keep their exact text instead of being formatted anew.
            texts.append(addedRules[i].value);
            continue;
        }
        ParsedRule rule = parsed[i].rule;
        rule.ruleTarget = target;
        texts.append(formatRule(rule).value_or(addedRules[i].value));
    }
    return texts;
}

} // namespace

// An address gets a rule for itself alone, a name gets one that covers its subdomains as well. A
// colon cannot occur in a host name, so it marks IPv6. With no-resolve, the core does not look up
// a name just to test it against the address rule.
QString bypassRuleFor(const QString& host)
{
    if (dottedIpv4().match(host).hasMatch())
        return u"IP-CIDR," % host % u"/32,DIRECT,no-resolve";
    if (host.contains(u':'))
        return u"IP-CIDR6," % host % u"/128,DIRECT,no-resolve";
    return u"DOMAIN-SUFFIX," % host % u",DIRECT";
}

bool isValidRuleHost(const QString& host)
{
    if (host.isEmpty())
        return false;
    if (dottedIpv4().match(host).hasMatch() || host.contains(u':')) {
        QHostAddress address;
        // setAddress accepts an IPv6 scope, as in fe80::1%eth0, which cannot be part of a CIDR
        // rule.
        return address.setAddress(host) && !host.contains(u'%');
    }
    return hostName().match(host).hasMatch();
}

// The API host comes first, then the candidates in their order without repeats. An unusable URL or
// host is left out without an error.
QList<QString> accountBypassHosts(const std::optional<QString>& apiBaseUrl, const QList<QString>& candidateHosts)
{
    QList<QString> hosts;
    if (apiBaseUrl) {
        const QUrl url(*apiBaseUrl);
        // QUrl gives an IPv6 host without its brackets, the form that isValidRuleHost and the rule
        // text need.
        const QString host = url.isValid() ? url.host().toLower() : QString();
        if (!host.isEmpty() && isValidRuleHost(host))
            hosts.append(host);
    }
    for (const QString& host : candidateHosts) {
        if (!hosts.contains(host) && isValidRuleHost(host))
            hosts.append(host);
    }
    return hosts;
}

QList<Rule> withBypassRules(QList<Rule> addedRules, const QList<QString>& hosts)
{
    QList<Rule> rules;
    rules.reserve(hosts.size() + addedRules.size());
    // The bypass rules go first because the first matching rule decides; an added rule in front
    // could send these hosts through a proxy.
    for (const QString& host : hosts)
        rules.append(Rule { nextSnowflakeId(), bypassRuleFor(host), std::nullopt });
    rules.append(std::move(addedRules));
    return rules;
}

// A "rule" key replaces any "rules" already there. With neither, "rules" becomes null, which
// ruleTexts reads as an empty list.
Json withRulesKey(Json config)
{
    if (!config.is_object())
        throw ConfigTypeError("type error: the profile's configuration is not a map");
    const auto it = config.find("rule");
    if (it == config.end()) {
        // A parse that already names them "rules" keeps them.
        if (!config.contains("rules"))
            config["rules"] = nullptr;
        return config;
    }
    // Moved out before the erase, which makes the iterator invalid.
    Json rule = std::move(*it);
    config.erase("rule");
    config["rules"] = std::move(rule);
    return config;
}

// The hash makes a file name of fixed length from any URL, and the same URL leads to the same file
// again. The id folder keeps profiles that share a URL apart, as in providers/7/proxies/ followed
// by the hash.
QString providerFilePath(const QString& profilesPath, qint64 profileId, const QString& kind, const QString& url)
{
    const QChar sep = QDir::separator();
    return profilesPath % sep % u"providers" % sep % QString::number(profileId) % sep % kind % sep % md5Hex(url);
}

Json patchConfigWithSettings(Json config, const MakeRealProfileState& state)
{
    if (!config.is_object())
        throw ConfigTypeError("type error: the profile's configuration is not a map");
    const ClashConfig& c = state.realPatchConfig;

    config["external-controller"] = toJson(c.externalController);
    config["external-ui"] = "";
    config["interface-name"] = "";
    config["external-ui-url"] = "";
    config["tcp-concurrent"] = c.tcpConcurrent;
    config["unified-delay"] = c.unifiedDelay;
    config["ipv6"] = c.ipv6;
    config["log-level"] = toJson(c.logLevel);
    // Placeholders first, so a profile without them gets them here and not last.
    config["port"] = 0;
    config["socks-port"] = 0;
    config["keep-alive-interval"] = c.keepAliveInterval;
    config["mixed-port"] = c.mixedPort;
    config["port"] = c.port;
    config["socks-port"] = c.socksPort;
    config["redir-port"] = c.redirPort;
    config["tproxy-port"] = c.tproxyPort;
    config["find-process-mode"] = toJson(c.findProcessMode);
    config["allow-lan"] = c.allowLan;
    config["mode"] = toJson(c.mode);

    {
        // Merged into the profile's own map, so its keys that are not set here stay.
        Json& tun = mapSection(config, "tun");
        tun["enable"] = c.tun.enable;
        tun["device"] = str(c.tun.device);
        tun["dns-hijack"] = toJson(c.tun.dnsHijack);
        tun["stack"] = toJson(c.tun.stack);
        tun["route-address"] = toJson(c.tun.routeAddress);
        tun["auto-route"] = c.tun.autoRoute;
    }
    config["geodata-loader"] = toJson(c.geodataLoader);

    // This section is optional, and parts of an unexpected shape are skipped instead of refused.
    // Ports become texts: [80, "8080-8880"] turns into ["80", "8080-8880"].
    if (auto sniffer = config.find("sniffer"); sniffer != config.end() && sniffer->is_object()) {
        if (auto sniff = sniffer->find("sniff"); sniff != sniffer->end() && sniff->is_object()) {
            for (auto& [protocol, entry] : sniff->items()) {
                if (!entry.is_object())
                    continue;
                auto ports = entry.find("ports");
                if (ports == entry.end() || !ports->is_array())
                    continue;
                Json texts = Json::array();
                for (const Json& port : *ports)
                    texts.push_back(str(elementText(port)));
                *ports = std::move(texts);
            }
        }
    }

    mapSection(config, "profile");
    setProviderPaths(config, "proxy-providers", QStringLiteral("proxies"), state);
    setProviderPaths(config, "rule-providers", QStringLiteral("rules"), state);
    mapSection(config, "profile")["store-selected"] = false;
    config["geox-url"] = c.geoXUrl.toJson();
    // A globalUa from the settings wins over defaultUA.
    config["global-ua"] = str(c.globalUa ? *c.globalUa : state.defaultUA.value_or(QString()));

    {
        Json& hosts = mapSection(config, "hosts");
        for (const auto& [host, value] : c.hosts)
            hosts[str(host)] = splitList(value);
    }

    {
        Json& profileDns = mapSection(config, "dns");
        const auto enable = profileDns.find("enable");
        // Only the boolean true counts as on; a missing key or the text "true" counts as off.
        const bool profileDnsOn = enable != profileDns.end() && *enable == true;
        // The profile's section is kept only when it is on and not overridden. Otherwise the
        // settings replace it whole, with nothing merged.
        if (state.overrideDns || !profileDnsOn) {
            Dns dns = c.dns;
            if (!profileDnsOn)
                dns.nameserver.append(QStringLiteral("system://"));
            Json section = dns.toJson();
            Json policy = Json::object();
            for (const auto& [domain, servers] : dns.nameserverPolicy)
                policy[str(domain)] = splitList(servers);
            // Set after toJson, so that an entry naming several servers ends up as a list.
            section["nameserver-policy"] = std::move(policy);
            config["dns"] = std::move(section);
        }
    }
    if (state.appendSystemDns) {
        Json& dns = config["dns"];
        Json nameservers = Json::array();
        if (const auto it = dns.find("nameserver"); it != dns.end() && !it->is_null()) {
            if (!it->is_array())
                throw ConfigTypeError("type error: \"dns.nameserver\" is not a list");
            nameservers = *it;
        }
        // The branch above may have added this server already, so it is looked for first. The list
        // is written back only when it has changed.
        if (std::find(nameservers.begin(), nameservers.end(), Json("system://")) == nameservers.end()) {
            nameservers.push_back("system://");
            dns["nameserver"] = std::move(nameservers);
        }
    }
    // Works in one direction: dns with ipv6 on turns it on at the top level even if the settings
    // have it off, while dns with it off changes nothing.
    if (const Json& dns = config["dns"]; dns.is_object()) {
        if (const auto ipv6 = dns.find("ipv6"); ipv6 != dns.end() && *ipv6 == true)
            config["ipv6"] = true;
    }

    QList<QString> rules = ruleTexts(config);
    config.erase("rules");
    // The profile's rules are needed as input here, to find their final target. The added ones go
    // in front because rules behind a MATCH are never reached.
    if (!state.addedRules.isEmpty())
        rules = addedRuleTexts(state.addedRules, rules) + rules;
    config["rules"] = toJson(rules);
    return config;
}

// Builds fresh JSON from rawConfig on each call, so the state stays unpatched and can be used
// again.
Json patchConfigWithSettings(const MakeRealProfileState& state)
{
    return patchConfigWithSettings(toJson(state.rawConfig), state);
}

} // namespace vantorel
