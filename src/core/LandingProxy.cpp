/*
 * Converts a landing proxy to and from its stored JSON and its log text, and judges whether it can
 * be dialled. Reading is lenient, so bad values become empty text or port 0, and
 * isLandingProxyUsable later keeps such an entry out of the configuration.
 */
#include "core/LandingProxy.h"

namespace vantorel {

namespace {

QString textOf(const Json& value)
{
    if (value.is_null())
        return QString();
    if (value.is_string())
        return json::toQString(value.get_ref<const std::string&>());
    return json::toQString(value.dump());
}

QString field(const Json& json, const char* key)
{
    const auto it = json.find(key);
    return it == json.end() ? QString() : textOf(*it);
}

} // namespace

QString LandingProxy::toString() const
{
    return RecordText(u"LandingProxy")
        .field(u"id", id)
        .field(u"name", name)
        .field(u"type", type)
        .field(u"server", server)
        .field(u"port", port)
        .field(u"username", username)
        .secret(u"password")
        .finish();
}

Json LandingProxy::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStdString(id);
    json["name"] = json::toStdString(name);
    json["type"] = json::toStdString(enumWireName(type));
    json["server"] = json::toStdString(server);
    json["port"] = port;
    json["username"] = json::toStdString(username);
    // Written in the clear, unlike in toString, so this JSON must not reach a log.
    json["password"] = json::toStdString(password);
    return json;
}

LandingProxy LandingProxy::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonError(QStringLiteral("not an object"), QStringLiteral("LandingProxy"));
    LandingProxy proxy;
    proxy.id = field(json, "id");
    proxy.name = field(json, "name");
    // The match is exact: "HTTP" or a missing type gives socks5, although a default-built record
    // is http.
    proxy.type = field(json, "type") == u"http" ? LandingProxyType::http : LandingProxyType::socks5;
    proxy.server = field(json, "server");
    // Going through text accepts both 1080 and "1080"; "1080.5" or a missing port gives 0, which
    // isLandingProxyUsable rejects.
    bool ok = false;
    const int port = field(json, "port").toInt(&ok);
    proxy.port = ok ? port : 0;
    proxy.username = field(json, "username");
    proxy.password = field(json, "password");
    return proxy;
}

bool isLandingProxyUsable(const LandingProxy& proxy)
{
    // A port past 65535 would make the core refuse the whole configuration.
    return !proxy.server.trimmed().isEmpty() && proxy.port > 0 && proxy.port <= 65535;
}

} // namespace vantorel
