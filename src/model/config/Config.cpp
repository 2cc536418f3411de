/*
 * Gathers the parts of the stored configuration into one JSON object and splits them out again,
 * leaving each part's layout to its own class. Reading is strict at this level except for the
 * theme, though some parts are lenient about their own content.
 */
#include "model/config/Config.h"

#include "model/config/GuardedRead.h"

namespace vantorel {

QString Config::toString() const
{
    return RecordText(u"Config")
        .field(u"currentProfileId", currentProfileId)
        .field(u"overrideDns", overrideDns)
        .field(u"hotKeyActions", hotKeyActions)
        .field(u"appSettingProps", appSettingProps)
        .field(u"davProps", davProps)
        .field(u"networkProps", networkProps)
        .field(u"vpnProps", vpnProps)
        .field(u"themeProps", themeProps)
        .field(u"proxiesStyleProps", proxiesStyleProps)
        .field(u"windowProps", windowProps)
        .field(u"patchClashConfig", patchClashConfig)
        .finish();
}

Json Config::toJson() const
{
    Json json = Json::object();
    json["currentProfileId"] = vantorel::toJson(currentProfileId);
    json["overrideDns"] = vantorel::toJson(overrideDns);
    json["hotKeyActions"] = vantorel::toJson(hotKeyActions);
    json["appSettingProps"] = appSettingProps.toJson();
    // This part is optional, so it has no member to call directly when absent; the free overload
    // takes the optional itself.
    json["davProps"] = vantorel::toJson(davProps);
    json["networkProps"] = networkProps.toJson();
    json["vpnProps"] = vpnProps.toJson();
    json["themeProps"] = themeProps.toJson();
    json["proxiesStyleProps"] = proxiesStyleProps.toJson();
    json["windowProps"] = windowProps.toJson();
    json["patchClashConfig"] = patchClashConfig.toJson();
    return json;
}

Config Config::fromJson(const Json& json)
{
    const JsonFields in(json, "Config");
    Config c;
    in.read("currentProfileId", c.currentProfileId);
    in.read("overrideDns", c.overrideDns);
    in.read("hotKeyActions", c.hotKeyActions);
    in.read("appSettingProps", c.appSettingProps);
    in.read("davProps", c.davProps);
    in.read("networkProps", c.networkProps);
    in.read("vpnProps", c.vpnProps);
    // The fallback is passed explicitly so that an unreadable theme gives the same value as the
    // member's initializer in Config.
    c.themeProps = guardedField<ThemeProps>(in, "Config", "themeProps", defaultThemeProps());
    in.read("proxiesStyleProps", c.proxiesStyleProps);
    in.read("windowProps", c.windowProps);
    in.read("patchClashConfig", c.patchClashConfig);
    return c;
}

Config configFromJsonOrDefault(const std::optional<Json>& json)
{
    // Only an empty optional means nothing stored. An optional that holds a JSON null still goes
    // to fromJson.
    if (!json)
        return Config {};
    return Config::fromJson(*json);
}

} // namespace vantorel
