/*
 * Converts the application settings to text and JSON and reads them back. Reading starts from a
 * record holding its defaults and overwrites it field by field. The card list alone takes a
 * separate path: its raw JSON value goes to a helper that tolerates bad elements but not a wrong
 * outer type, and an error from there is labelled with its place before it travels on.
 */
#include "model/config/AppSettingProps.h"

namespace vantorel {

QString AppSettingProps::toString() const
{
    return RecordText(u"AppSettingProps")
        .field(u"locale", locale)
        .field(u"dashboardWidgets", dashboardWidgets)
        .field(u"onlyStatisticsProxy", onlyStatisticsProxy)
        .field(u"autoLaunch", autoLaunch)
        .field(u"silentLaunch", silentLaunch)
        .field(u"autoRun", autoRun)
        .field(u"openLogs", openLogs)
        .field(u"closeConnections", closeConnections)
        .field(u"testUrl", testUrl)
        .field(u"isAnimateToPage", isAnimateToPage)
        .field(u"autoCheckUpdate", autoCheckUpdate)
        .field(u"showLabel", showLabel)
        .field(u"minimizeOnExit", minimizeOnExit)
        .field(u"hidden", hidden)
        .field(u"developerMode", developerMode)
        .field(u"restoreStrategy", restoreStrategy)
        .field(u"showTrayTitle", showTrayTitle)
        .finish();
}

Json AppSettingProps::toJson() const
{
    Json json = Json::object();
    json["locale"] = vantorel::toJson(locale);
    json["dashboardWidgets"] = vantorel::toJson(dashboardWidgets);
    json["onlyStatisticsProxy"] = vantorel::toJson(onlyStatisticsProxy);
    json["autoLaunch"] = vantorel::toJson(autoLaunch);
    json["silentLaunch"] = vantorel::toJson(silentLaunch);
    json["autoRun"] = vantorel::toJson(autoRun);
    json["openLogs"] = vantorel::toJson(openLogs);
    json["closeConnections"] = vantorel::toJson(closeConnections);
    json["testUrl"] = vantorel::toJson(testUrl);
    json["isAnimateToPage"] = vantorel::toJson(isAnimateToPage);
    json["autoCheckUpdate"] = vantorel::toJson(autoCheckUpdate);
    json["showLabel"] = vantorel::toJson(showLabel);
    json["minimizeOnExit"] = vantorel::toJson(minimizeOnExit);
    json["hidden"] = vantorel::toJson(hidden);
    json["developerMode"] = vantorel::toJson(developerMode);
    json["restoreStrategy"] = vantorel::toJson(restoreStrategy);
    json["showTrayTitle"] = vantorel::toJson(showTrayTitle);
    return json;
}

QList<DashboardWidget> dashboardWidgetsFromJsonOrDefault(const Json* json)
{
    // A null pointer, meaning no such key, and an explicit JSON null are treated alike. This test
    // must come first, since the next one dereferences the pointer and would reject null as not
    // being an array.
    if (!json || json->is_null())
        return appsettingdefaults::kDashboardWidgets;
    // Before the double colon, name lookup skips variables, so json here names the outer scope and
    // not the parameter.
    if (!json->is_array())
        json::throwWrongKind("array", *json);
    QList<DashboardWidget> widgets;
    for (const Json& item : *json) {
        // The type check guards get_ref, which throws on a non-string. A number thus becomes an
        // empty optional and shares the path of an unknown name.
        const auto widget = item.is_string()
            ? enumFromWireName<DashboardWidget>(json::toQString(item.get_ref<const std::string&>()))
            : std::nullopt;
        // One bad element discards the cards already collected: a valid name followed by 5 gives
        // the seven default cards, not one.
        if (!widget)
            return appsettingdefaults::kDashboardWidgets;
        widgets.append(*widget);
    }
    // An empty array never enters the loop and gives an empty list, so a dashboard with no cards
    // stays distinct from an absent list.
    return widgets;
}

AppSettingProps AppSettingProps::fromJson(const Json& json)
{
    const JsonFields in(json, "AppSettingProps");
    AppSettingProps p;
    in.read("locale", p.locale);
    // The helper sees only the value, not the record or key it came from, so that context is added
    // here.
    try {
        p.dashboardWidgets = dashboardWidgetsFromJsonOrDefault(in.find("dashboardWidgets"));
    } catch (const JsonError& error) {
        throw error.placedAt(QStringLiteral("AppSettingProps"), QStringLiteral("dashboardWidgets"));
    }
    in.read("onlyStatisticsProxy", p.onlyStatisticsProxy);
    in.read("autoLaunch", p.autoLaunch);
    in.read("silentLaunch", p.silentLaunch);
    in.read("autoRun", p.autoRun);
    in.read("openLogs", p.openLogs);
    in.read("closeConnections", p.closeConnections);
    in.read("testUrl", p.testUrl);
    in.read("isAnimateToPage", p.isAnimateToPage);
    in.read("autoCheckUpdate", p.autoCheckUpdate);
    in.read("showLabel", p.showLabel);
    in.read("minimizeOnExit", p.minimizeOnExit);
    in.read("hidden", p.hidden);
    in.read("developerMode", p.developerMode);
    in.read("restoreStrategy", p.restoreStrategy);
    in.read("showTrayTitle", p.showTrayTitle);
    return p;
}

} // namespace vantorel
