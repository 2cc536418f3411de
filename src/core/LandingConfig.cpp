/*
 * Keeps the user's own exit proxies in the secure store and splices the active one into a core
 * configuration. injectLandingProxy loads the settings, takes the usable active entry and hands it
 * to applyLandingProxy. That function picks an entry group, replaces a proxy of the same name left
 * from before and retargets the rules that pointed at the group. The new proxy dials through the
 * entry group, so traffic passes the profile's own proxies first. Loading must come before saving:
 * until `loaded` is true, a save does nothing.
 */
#include "core/LandingConfig.h"

#include "common/DebugLogFile.h"
#include "store/SecureStore.h"

#include <QRegularExpression>
#include <QStringList>

namespace vantorel {

namespace {

// Null reads as empty text and other non-strings as their JSON form, so the number 443 gives
// "443".
QString textOf(const Json& value)
{
    if (value.is_string())
        return json::toQString(value.get_ref<const std::string&>());
    if (value.is_null())
        return QString();
    return json::toQString(value.dump());
}

// Expects a name already in upper case, since the lookup is case-sensitive.
bool isBuiltInTarget(const QString& upper)
{
    static const QStringList builtIns{QStringLiteral("DIRECT"), QStringLiteral("REJECT"),
        QStringLiteral("REJECT-DROP"), QStringLiteral("PASS"), QStringLiteral("COMPATIBLE")};
    return builtIns.contains(upper);
}

// The index of a rule's target among its comma parts, or -1 when it has none:
// the second part of MATCH, the last part before the options of AND, OR and
// NOT (their payloads hold commas), none for SUB-RULE (its last part names a
// sub-rule), the third part otherwise.
qsizetype targetIndex(const QStringList& parts)
{
    // split() yields at least one part even for an empty rule, so first() has something to return.
    const QString type = parts.first().trimmed().toUpper();
    if (type == u"MATCH")
        return parts.size() > 1 ? 1 : -1;
    if (type == u"SUB-RULE")
        return -1;
    if (type == u"AND" || type == u"OR" || type == u"NOT") {
        // "AND,((DOMAIN,a.com),(NETWORK,UDP)),Proxy,no-resolve" splits into seven parts; the walk
        // starts at index 6, skips no-resolve and stops at 5, the target.
        qsizetype last = parts.size() - 1;
        while (last > 0 && (parts[last] == u"src" || parts[last] == u"no-resolve"))
            --last;
        // An index below 2 would be the rule type or its payload, so such a rule has no target.
        return last >= 2 ? last : -1;
    }
    return parts.size() > 2 ? 2 : -1;
}

} // namespace

LandingConfig::LandingConfig(SecureStore& store)
    : m_store(store)
{
}

QCoro::Task<> LandingConfig::loadLandingConfig()
{
    // Reading again would undo edits made in memory since the first load.
    if (loaded)
        co_return;
    const SecureRead entry = co_await m_store.readEntry(kStoreKey);
    // A store that cannot be read is not an empty one: not loaded, so no
    // save replaces what it holds, and the next load reads again.
    if (entry.failed())
        co_return;
    const std::optional<QString>& text = entry.value;
    if (text && !text->isEmpty()) {
        try {
            readJson(Json::parse(json::toStdString(*text)));
        } catch (const std::exception&) {
            // An unreadable entry leaves what was read before it.
        }
    }
    // A missing, empty or unparsable entry also counts as loaded; only a failed store read does
    // not.
    loaded = true;
}

// Reads in the order enabled, activeId, list and stops at the first part of the wrong kind. A list
// item that is not an object makes fromJson throw into loadLandingConfig's catch: of [object, 5,
// object] only the first is kept.
void LandingConfig::readJson(const Json& json)
{
    if (!json.is_object())
        return;
    // A missing key reads as null, so it takes the same path as an explicit null.
    const auto value = [&](const char* key) { return json.contains(key) ? json.at(key) : Json(); };
    enabled = value("enabled") == Json(true);
    const Json id = value("activeId");
    if (id.is_string())
        activeId = json::toQString(id.get<std::string>());
    else if (id.is_null())
        activeId.reset();
    else
        return;
    const Json entries = value("list");
    if (!entries.is_array())
        return;
    for (const Json& entry : entries)
        list.append(LandingProxy::fromJson(entry));
}

Json LandingConfig::toJson() const
{
    Json json = Json::object();
    json["enabled"] = enabled;
    // No active id is written as null, which readJson turns back into an empty optional.
    json["activeId"] = activeId ? Json(json::toStdString(*activeId)) : Json();
    Json entries = Json::array();
    for (const LandingProxy& proxy : list)
        entries.push_back(proxy.toJson());
    json["list"] = std::move(entries);
    return json;
}

QCoro::Task<> LandingConfig::saveLandingConfig()
{
    if (!loaded)
        co_return;
    co_await m_store.write(kStoreKey, json::toQString(toJson().dump()));
}

std::optional<LandingProxy> LandingConfig::activeLandingProxy() const
{
    if (!enabled || !activeId)
        return std::nullopt;
    // The first entry with the active id decides; when it is unusable, no other entry takes its
    // place.
    for (const LandingProxy& proxy : list) {
        if (proxy.id == *activeId)
            return isLandingProxyUsable(proxy) ? std::optional(proxy) : std::nullopt;
    }
    return std::nullopt;
}

// For the rules "DOMAIN,a.com,X", "MATCH,DIRECT" and "MATCH,Proxy" the answer is "Proxy": the
// first is no MATCH and the second targets a built-in. The groups are looked at only when no rule
// gives a target.
std::optional<QString> findEntryGroup(const Json& config)
{
    const auto rules = config.find("rules");
    if (rules != config.end() && rules->is_array()) {
        for (const Json& rule : *rules) {
            if (!rule.is_string())
                continue;
            const QStringList parts = textOf(rule).split(u',');
            if (parts.size() < 2 || parts[0].trimmed().toUpper() != u"MATCH")
                continue;
            const QString target = parts[1].trimmed();
            // The landing proxy itself, after an earlier injection, would dial through itself.
            if (target.isEmpty() || isBuiltInTarget(target.toUpper()) || target == kLandingProxyName)
                continue;
            return target;
        }
    }
    const auto groups = config.find("proxy-groups");
    if (groups == config.end() || !groups->is_array())
        return std::nullopt;
    // Gives the landing proxy's own name as empty, so both loops below pass over a group of that
    // name.
    const auto nameOf = [](const Json& group) {
        const auto name = group.find("name");
        const QString text = name == group.end() ? QString() : textOf(*name);
        return text == kLandingProxyName ? QString() : text;
    };
    for (const Json& group : *groups) {
        if (group.is_object() && group.contains("type") && textOf(group.at("type")) == u"select"
            && !nameOf(group).isEmpty())
            return nameOf(group);
    }
    for (const Json& group : *groups) {
        if (group.is_object() && !nameOf(group).isEmpty())
            return nameOf(group);
    }
    return std::nullopt;
}

QString maskServerAddress(const QString& server)
{
    // Tests the shape only, not the range of each number.
    static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    if (ipv4.match(server).hasMatch()) {
        const QStringList parts = server.split(u'.');
        return parts[0] % u'.' % parts[1] % u".*.*";
    }
    const QStringList labels = server.split(u'.');
    // a.b.example.com becomes *.example.com; an address without dots, such as 2001:db8::1, goes on
    // to the last line and becomes 20***.
    if (labels.size() >= 2)
        return u"*." % labels[labels.size() - 2] % u'.' % labels.last();
    // Two leading characters would be half or more of so short a name.
    if (server.size() < 5)
        return QStringLiteral("***");
    return server.left(2) % u"***";
}

// Both checks that can give up come before the first change, so an empty answer means the
// configuration is untouched. An answer of 0 means the proxy was added but no rule pointed at the
// entry group.
std::optional<int> applyLandingProxy(Json& config, const LandingProxy& proxy)
{
    // This iterator is used again at the end of the list rebuild, so no key may be added to or
    // removed from config in between.
    auto proxies = config.find("proxies");
    if (proxies == config.end() || !proxies->is_array()) {
        logWarning(QStringLiteral("[landing] proxies 非列表，跳过注入"));
        return std::nullopt;
    }
    const std::optional<QString> entryGroup = findEntryGroup(config);
    if (!entryGroup) {
        logWarning(QStringLiteral("[landing] 未找到可用入口组，跳过注入"));
        return std::nullopt;
    }
    const std::string landingName = json::toStdString(kLandingProxyName);
    Json landing = Json::object();
    landing["name"] = landingName;
    landing["type"] = json::toStdString(enumWireName(proxy.type));
    landing["server"] = json::toStdString(proxy.server);
    landing["port"] = proxy.port;
    landing["udp"] = true;
    // Makes the core reach the landing server through the entry group instead of directly.
    landing["dialer-proxy"] = json::toStdString(*entryGroup);
    if (!proxy.username.isEmpty())
        landing["username"] = json::toStdString(proxy.username);
    if (!proxy.password.isEmpty())
        landing["password"] = json::toStdString(proxy.password);

    // Dropping an earlier landing entry first keeps repeated injections from leaving two proxies
    // of one name. Items are moved out, so the old array is unusable until it is replaced below.
    Json kept = Json::array();
    for (Json& item : *proxies) {
        const bool isLanding = item.is_object() && item.contains("name") && item.at("name") == Json(landingName);
        if (!isLanding)
            kept.push_back(std::move(item));
    }
    kept.push_back(std::move(landing));
    *proxies = std::move(kept);

    int rewritten = 0;
    const auto rules = config.find("rules");
    if (rules != config.end() && rules->is_array()) {
        for (Json& rule : *rules) {
            if (!rule.is_string())
                continue;
            QStringList parts = textOf(rule).split(u',');
            const qsizetype target = targetIndex(parts);
            // With the entry group "Proxy", "DOMAIN-SUFFIX,a.com,Proxy" gets the landing name as
            // its third part, while "DOMAIN,b.com,DIRECT" stays as it is. Options after the target
            // keep their place.
            if (target < 0 || parts[target].trimmed() != *entryGroup)
                continue;
            parts[target] = kLandingProxyName;
            rule = json::toStdString(parts.join(u','));
            ++rewritten;
        }
    }
    // The server goes in masked and the credentials not at all.
    debugLogInfo(u"[landing] 已注入 type=" % enumWireName(proxy.type) % u" server=" % maskServerAddress(proxy.server)
        % u" 入口组=" % *entryGroup % u" 改写规则=" % QString::number(rewritten) % u" 条");
    return rewritten;
}

// Both references must outlive the task, because the load can suspend before config is changed.
QCoro::Task<> injectLandingProxy(Json& config, LandingConfig& landing)
{
    co_await landing.loadLandingConfig();
    const std::optional<LandingProxy> proxy = landing.activeLandingProxy();
    if (proxy)
        applyLandingProxy(config, *proxy);
}

} // namespace vantorel
