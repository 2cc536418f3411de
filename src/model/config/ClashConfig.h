#pragma once

#include "model/RecordSupport.h"
#include "model/config/Dns.h"
#include "model/config/GeoXUrl.h"
#include "model/config/ProxyGroup.h"
#include "model/config/Tun.h"

namespace vantorel {

// The patch that the app lays over every profile's core configuration. Its JSON
// form uses the core's kebab-case keys.
struct ClashConfig final {
    qint64 mixedPort = 26800;
    qint64 socksPort = 0;
    qint64 port = 0;
    qint64 redirPort = 0;
    qint64 tproxyPort = 0;
    Mode mode = Mode::rule;
    bool allowLan = false;
    LogLevel logLevel = LogLevel::error;
    bool ipv6 = false;
    FindProcessMode findProcessMode = FindProcessMode::always;
    qint64 keepAliveInterval = 30;
    bool unifiedDelay = true;
    bool tcpConcurrent = true;
    Tun tun;
    Dns dns;
    GeoXUrl geoXUrl;
    GeodataLoader geodataLoader = GeodataLoader::memconservative;
    // Never changed by the app: read, carried through every copy and written back.
    QList<ProxyGroup> proxyGroups;
    QList<QString> rule;
    std::optional<QString> globalUa;
    ExternalControllerStatus externalController = ExternalControllerStatus::close;
    OrderedMap<QString, QString> hosts;

    friend bool operator==(const ClashConfig&, const ClashConfig&) = default;
    QString toString() const;

    ClashConfig withTun(Tun value) const
    {
        ClashConfig copy = *this;
        copy.tun = std::move(value);
        return copy;
    }
    ClashConfig withDns(Dns value) const
    {
        ClashConfig copy = *this;
        copy.dns = std::move(value);
        return copy;
    }
    ClashConfig withGeoXUrl(GeoXUrl value) const
    {
        ClashConfig copy = *this;
        copy.geoXUrl = std::move(value);
        return copy;
    }

    // Every key, always, in order; null for an absent field.
    Json toJson() const;
    // "tun", "dns" and "geox-url" take their default when unreadable inside;
    // "find-process-mode" and "external-controller" never fail on their value;
    // any other error throws JsonError.
    static ClashConfig fromJson(const Json& json);
};

inline size_t qHash(const ClashConfig& r, size_t seed = 0)
{
    return hashRecord(seed, u"ClashConfig", r.mixedPort, r.socksPort, r.port, r.redirPort, r.tproxyPort, r.mode,
        r.allowLan, r.logLevel, r.ipv6, r.findProcessMode, r.keepAliveInterval, r.unifiedDelay, r.tcpConcurrent,
        r.tun, r.dns, r.geoXUrl, r.geodataLoader, r.proxyGroups, r.rule, r.globalUa, r.externalController, r.hosts);
}

// The mixed port in force: the session's replacement port when the start-up
// port check set one, else the stored one.
inline qint64 effectiveMixedPort(std::optional<qint64> sessionMixedPort, const ClashConfig& patch)
{
    return sessionMixedPort.value_or(patch.mixedPort);
}

// The session's replacement port after the patch changed from previous to next:
// it is dropped when the stored mixed port changes to another value.
inline std::optional<qint64> sessionMixedPortAfterChange(
    std::optional<qint64> sessionMixedPort, const ClashConfig& previous, const ClashConfig& next)
{
    return previous.mixedPort == next.mixedPort ? sessionMixedPort : std::nullopt;
}

} // namespace vantorel
