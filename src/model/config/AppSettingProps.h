#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

namespace appsettingdefaults {
inline const QString kTestUrl = QStringLiteral("https://www.gstatic.com/generate_204");
// The dashboard's default cards, in display order.
inline const QList<DashboardWidget> kDashboardWidgets = { DashboardWidget::networkSpeed,
    DashboardWidget::systemProxyButton, DashboardWidget::tunButton, DashboardWidget::outboundMode,
    DashboardWidget::networkDetection, DashboardWidget::trafficUsage, DashboardWidget::intranetIp };
} // namespace appsettingdefaults

// Application settings.
struct AppSettingProps final {
    // A locale tag; absent follows the system.
    std::optional<QString> locale;
    QList<DashboardWidget> dashboardWidgets = appsettingdefaults::kDashboardWidgets;
    bool onlyStatisticsProxy = false;
    bool autoLaunch = false;
    bool silentLaunch = false;
    bool autoRun = false;
    bool openLogs = false;
    bool closeConnections = true;
    QString testUrl = appsettingdefaults::kTestUrl;
    bool isAnimateToPage = true;
    bool autoCheckUpdate = false;
    bool showLabel = false;
    bool minimizeOnExit = true;
    bool hidden = false;
    bool developerMode = false;
    RestoreStrategy restoreStrategy = RestoreStrategy::compatible;
    bool showTrayTitle = true;

    friend bool operator==(const AppSettingProps&, const AppSettingProps&) = default;
    QString toString() const;

    AppSettingProps withDashboardWidgets(QList<DashboardWidget> widgets) const
    {
        AppSettingProps copy = *this;
        copy.dashboardWidgets = std::move(widgets);
        return copy;
    }

    Json toJson() const;
    static AppSettingProps fromJson(const Json& json);
};

inline size_t qHash(const AppSettingProps& r, size_t seed = 0)
{
    return hashRecord(seed, u"AppSettingProps", r.locale, r.dashboardWidgets, r.onlyStatisticsProxy, r.autoLaunch,
        r.silentLaunch, r.autoRun, r.openLogs, r.closeConnections, r.testUrl, r.isAnimateToPage, r.autoCheckUpdate,
        r.showLabel, r.minimizeOnExit, r.hidden, r.developerMode, r.restoreStrategy, r.showTrayTitle);
}

// The "dashboardWidgets" array: absent, or any element that is not a known card
// name, gives the default list. A value that is not an array throws.
QList<DashboardWidget> dashboardWidgetsFromJsonOrDefault(const Json* json);

} // namespace vantorel
