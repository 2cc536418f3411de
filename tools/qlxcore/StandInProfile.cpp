/*
 * Turns a YAML configuration into lists of proxies, groups and providers, and answers questions
 * about them. fromYaml() reads proxies, then groups, checks group members against the names
 * collected on the way, and finally adds the built-in entries. From then on a group's now field is
 * what changes: select() sets it, proxiesJson() reports it and resolve() follows it to a concrete
 * proxy. yamlToJson() stands apart and converts a node tree without building a profile.
 */
#include "StandInProfile.h"

#include <yaml-cpp/yaml.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace vantorel::qlxcore {

namespace {

// Yields an empty string for a missing key as well as for a list or mapping, so callers test for
// emptiness alone.
QString text(const YAML::Node& node)
{
    return node && node.IsScalar() ? QString::fromStdString(node.Scalar()) : QString();
}

QString proxyTypeName(const QString& type)
{
    static const QMap<QString, QString> names = {
        {u"ss"_s, u"Shadowsocks"_s}, {u"ssr"_s, u"ShadowsocksR"_s}, {u"vmess"_s, u"Vmess"_s},
        {u"vless"_s, u"Vless"_s}, {u"trojan"_s, u"Trojan"_s}, {u"http"_s, u"Http"_s},
        {u"socks5"_s, u"Socks5"_s}, {u"snell"_s, u"Snell"_s}, {u"hysteria"_s, u"Hysteria"_s},
        {u"hysteria2"_s, u"Hysteria2"_s}, {u"tuic"_s, u"Tuic"_s}, {u"wireguard"_s, u"WireGuard"_s},
        {u"direct"_s, u"Direct"_s}, {u"reject"_s, u"Reject"_s},
    };
    if (const auto it = names.find(type.toLower()); it != names.end())
        return *it;
    // A type outside the table keeps its spelling apart from a capital first letter: "anytls"
    // becomes "Anytls".
    return type.isEmpty() ? type : type.left(1).toUpper() + type.mid(1);
}

// Unlike proxy types, group types are matched with exact case and have no fallback: nullopt makes
// fromYaml() reject the configuration.
std::optional<QString> groupTypeName(const QString& type)
{
    static const QMap<QString, QString> names = {
        {u"select"_s, u"Selector"_s}, {u"url-test"_s, u"URLTest"_s}, {u"fallback"_s, u"Fallback"_s},
        {u"load-balance"_s, u"LoadBalance"_s}, {u"relay"_s, u"Relay"_s},
    };
    if (const auto it = names.find(type); it != names.end())
        return *it;
    return std::nullopt;
}

Json scalarToJson(const YAML::Node& node)
{
    const std::string& value = node.Scalar();
    // Quoted scalars are texts whatever they look like.
    if (node.Tag() == "!")
        return value;
    if (value == "~" || value == "null" || value.empty())
        return nullptr;
    if (value == "true" || value == "false")
        return value == "true";
    // stoll and stod stop at the first character they can't use, so a number counts only if it
    // spans the whole text. For "1.5" stoll uses 1 of 3 characters and stod all 3, giving a real;
    // "12ab" stops at 2 of 4 both times and stays text. An integer too large for long long throws
    // and stays text too.
    try {
        size_t used = 0;
        const long long integer = std::stoll(value, &used, 10);
        if (used == value.size())
            return integer;
        const double real = std::stod(value, &used);
        if (used == value.size())
            return real;
    } catch (const std::exception&) {
    }
    return value;
}

} // namespace

Json StandInProfile::yamlToJson(const YAML::Node& node)
{
    switch (node.Type()) {
    case YAML::NodeType::Map: {
        Json out = Json::object();
        for (const auto& entry : node)
            out[entry.first.as<std::string>()] = yamlToJson(entry.second);
        return out;
    }
    case YAML::NodeType::Sequence: {
        Json out = Json::array();
        for (const auto& item : node)
            out.push_back(yamlToJson(item));
        return out;
    }
    case YAML::NodeType::Scalar:
        return scalarToJson(node);
    // Null and undefined nodes both become JSON null.
    default:
        return nullptr;
    }
}

StandInProfile StandInProfile::fromYaml(const QByteArray& yaml)
{
    YAML::Node root;
    try {
        root = YAML::Load(yaml.toStdString());
    } catch (const YAML::Exception& error) {
        throw std::runtime_error(std::string("yaml: ") + error.what());
    }
    // An empty document loads as a null node and is turned down here as well.
    if (!root.IsMap())
        throw std::runtime_error("yaml: the configuration is not a mapping");

    StandInProfile profile;
    if (const auto level = text(root["log-level"]); !level.isEmpty())
        profile.m_logLevel = level;

    // Starting with the built-in names makes a proxy called DIRECT or REJECT fail as a duplicate,
    // and lets groups list both as members.
    QStringList known = {u"DIRECT"_s, u"REJECT"_s};
    if (const auto proxies = root["proxies"]; proxies && proxies.IsSequence()) {
        for (const auto& item : proxies) {
            Proxy proxy;
            proxy.name = text(item["name"]);
            if (proxy.name.isEmpty())
                throw std::runtime_error("proxy without a name");
            proxy.type = proxyTypeName(text(item["type"]));
            proxy.server = text(item["server"]);
            // A missing or non-numeric port becomes 0.
            proxy.port = text(item["port"]).toInt();
            if (known.contains(proxy.name))
                throw std::runtime_error("duplicate proxy name: " + proxy.name.toStdString());
            known.append(proxy.name);
            profile.m_proxies.append(proxy);
        }
    }
    if (const auto groups = root["proxy-groups"]; groups && groups.IsSequence()) {
        for (const auto& item : groups) {
            Group group;
            group.name = text(item["name"]);
            const auto type = groupTypeName(text(item["type"]));
            if (group.name.isEmpty() || !type)
                throw std::runtime_error("proxy group " + group.name.toStdString() + ": unsupported type "
                                         + text(item["type"]).toStdString());
            group.type = *type;
            if (const auto members = item["proxies"]; members && members.IsSequence())
                for (const auto& member : members)
                    group.members.append(text(member));
            group.hidden = text(item["hidden"]) == u"true"_s;
            group.testUrl = text(item["url"]);
            group.icon = text(item["icon"]);
            known.append(group.name);
            profile.m_groups.append(group);
        }
    }
    // Members are checked only once all group names are known, because a group may list one that
    // comes later in the file. The first member becomes the initial selection; value(0) gives an
    // empty string for a group without members, which resolve() treats as a dead end.
    for (auto& group : profile.m_groups) {
        for (const auto& member : std::as_const(group.members))
            if (!known.contains(member))
                throw std::runtime_error("proxy group " + group.name.toStdString() + ": unknown member "
                                         + member.toStdString());
        group.now = group.members.value(0);
    }
    for (const char* section : {"proxy-providers", "rule-providers"}) {
        const auto providers = root[section];
        if (!providers || !providers.IsMap())
            continue;
        for (const auto& entry : providers) {
            Provider provider;
            provider.name = QString::fromStdString(entry.first.as<std::string>());
            // The two section names differ in their first letter, which is enough to tell the
            // kinds apart.
            provider.kind = section[0] == 'p' ? u"Proxy"_s : u"Rule"_s;
            const QString type = text(entry.second["type"]);
            provider.vehicle = type.isEmpty() ? type : type.left(1).toUpper() + type.mid(1);
            if (type == u"http"_s)
                provider.vehicle = u"HTTP"_s;
            provider.path = text(entry.second["path"]);
            profile.m_providers.append(provider);
        }
    }

    // The core's own group over everything, as real cores report it.
    Group global;
    global.name = u"GLOBAL"_s;
    global.type = u"Selector"_s;
    global.members.append(u"DIRECT"_s);
    global.members.append(u"REJECT"_s);
    // Groups and proxies are copied into GLOBAL before it and the built-ins join the lists; done
    // later, GLOBAL would contain itself, and DIRECT and REJECT twice.
    for (const auto& group : std::as_const(profile.m_groups))
        global.members.append(group.name);
    for (const auto& proxy : std::as_const(profile.m_proxies))
        global.members.append(proxy.name);
    global.now = profile.m_groups.isEmpty() ? u"DIRECT"_s : profile.m_groups.first().name;
    profile.m_groups.append(global);
    // Prepending REJECT first leaves DIRECT at the front.
    profile.m_proxies.prepend({u"REJECT"_s, u"Reject"_s, {}, 0});
    profile.m_proxies.prepend({u"DIRECT"_s, u"Direct"_s, {}, 0});
    return profile;
}

// Besides the object keyed by name, "all" keeps the list order: DIRECT, REJECT, the configured
// proxies, the configured groups, then GLOBAL.
Json StandInProfile::proxiesJson() const
{
    Json proxies = Json::object();
    Json all = Json::array();
    for (const auto& proxy : m_proxies) {
        proxies[proxy.name.toStdString()] = {
            {"name", proxy.name.toStdString()}, {"type", proxy.type.toStdString()},
            {"udp", true}, {"alive", true}, {"history", Json::array()}};
        all.push_back(proxy.name.toStdString());
    }
    for (const auto& group : m_groups) {
        Json members = Json::array();
        for (const auto& member : group.members)
            members.push_back(member.toStdString());
        Json entry = {{"name", group.name.toStdString()}, {"type", group.type.toStdString()},
                      {"now", group.now.toStdString()}, {"all", members}, {"hidden", group.hidden},
                      {"icon", group.icon.toStdString()}, {"udp", true}, {"history", Json::array()}};
        if (!group.testUrl.isEmpty())
            entry["testUrl"] = group.testUrl.toStdString();
        proxies[group.name.toStdString()] = entry;
        all.push_back(group.name.toStdString());
    }
    return {{"proxies", proxies}, {"all", all}};
}

QString StandInProfile::select(const QString& groupName, const QString& proxy)
{
    for (auto& group : m_groups) {
        if (group.name != groupName)
            continue;
        if (group.type != u"Selector"_s)
            return u"group "_s + groupName + u" is not a selector"_s;
        // Keeps a selection within the group's own members, whose names fromYaml() has checked.
        if (!group.members.contains(proxy))
            return u"proxy "_s + proxy + u" not found in "_s + groupName;
        group.now = proxy;
        return {};
    }
    return u"group "_s + groupName + u" not found"_s;
}

// Each pass either finds a proxy or moves on to the selection of the group with that name. With
// GLOBAL set to "Auto" and "Auto" to "ss1", the third pass returns ss1. An unknown name or a group
// without a selection ends the search with nullopt.
std::optional<StandInProfile::Proxy> StandInProfile::resolve(const QString& name) const
{
    QString current = name;
    // Bounded: a loop of groups leads nowhere.
    for (int depth = 0; depth < 32; ++depth) {
        for (const auto& proxy : m_proxies)
            if (proxy.name == current)
                return proxy;
        const auto group = std::find_if(m_groups.begin(), m_groups.end(),
                                        [&](const Group& g) { return g.name == current; });
        if (group == m_groups.end() || group->now.isEmpty())
            return std::nullopt;
        current = group->now;
    }
    return std::nullopt;
}

// Proxy providers are stored before rule providers, so they win when a name occurs in both
// sections.
const std::optional<StandInProfile::Provider> StandInProfile::provider(const QString& name) const
{
    for (const auto& provider : m_providers)
        if (provider.name == name)
            return provider;
    return std::nullopt;
}

} // namespace vantorel::qlxcore
