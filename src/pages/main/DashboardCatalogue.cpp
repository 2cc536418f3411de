/*
 * Holds one fixed table of card kinds and answers the questions of the page from it: which stored
 * cards to show, which can still be added, and how large they are. Stored lists are filtered
 * first, and the addable list is then computed from the filtered one. Names and enum values are
 * converted both ways for QML.
 */
#include "pages/main/DashboardCatalogue.h"

#include "common/EnumInfo.h"

#include <algorithm>
#include <cmath>

namespace vantorel {

// Rows must stay in the declaration order of DashboardWidget, because dashboardCardKind() uses the
// enum value as index. The table is built once, so references into it stay valid.
const QList<DashboardCardKind>& dashboardCardKinds()
{
    // The desktop grid has 8 columns at its narrowest: a full-width card spans 8.
    static const QList<DashboardCardKind> kinds {
        { DashboardWidget::networkSpeed, 8, 2, true, "NetworkSpeedCard.qml" },
        { DashboardWidget::outboundModeV2, 8, 1, true, "OutboundModeBarCard.qml" },
        { DashboardWidget::outboundMode, 4, 2, true, "OutboundModeCard.qml" },
        { DashboardWidget::trafficUsage, 4, 2, true, "TrafficUsageCard.qml" },
        { DashboardWidget::networkDetection, 4, 1, true, "NetworkDetectionCard.qml" },
        { DashboardWidget::tunButton, 4, 1, true, "SwitchCard.qml" },
        // The VPN service of the mobile platforms has no desktop counterpart.
        { DashboardWidget::vpnButton, 4, 1, false, "SwitchCard.qml" },
        { DashboardWidget::systemProxyButton, 4, 1, true, "SwitchCard.qml" },
        { DashboardWidget::intranetIp, 4, 1, true, "IntranetIpCard.qml" },
        { DashboardWidget::memoryInfo, 4, 1, true, "MemoryInfoCard.qml" },
    };
    return kinds;
}

const DashboardCardKind& dashboardCardKind(DashboardWidget widget)
{
    return dashboardCardKinds()[int(widget)];
}

// Each started 280 of width adds 4 columns: 900 gives 4 blocks and 16 columns, while 280 gives 4,
// raised to 8. Negative widths count as 0.
int dashboardColumns(double contentWidth)
{
    const double blocks = std::ceil(std::max(contentWidth, 0.0) / 280.0);
    return std::max(4 * int(blocks), 8);
}

QList<DashboardWidget> shownDashboardWidgets(const QList<DashboardWidget>& stored)
{
    QList<DashboardWidget> shown;
    for (DashboardWidget widget : stored) {
        if (dashboardCardKind(widget).offeredOnMac)
            shown.append(widget);
    }
    return shown;
}

QList<DashboardWidget> addableDashboardWidgets(const QList<DashboardWidget>& shown)
{
    QList<DashboardWidget> addable;
    for (const DashboardCardKind& kind : dashboardCardKinds()) {
        if (kind.offeredOnMac && !shown.contains(kind.widget))
            addable.append(kind.widget);
    }
    return addable;
}

double dashboardCardHeight(int rows, double rowHeight, double gap)
{
    // The gap inside a tall card is included so that it lines up with its neighbours: 2 rows of 80
    // with gap 14 give 174, the same as two single cards and the gap between them. Zero rows would
    // give −14, hence the lower bound.
    return std::max(rows * (rowHeight + gap) - gap, 0.0);
}

QStringList dashboardWidgetNames(const QList<DashboardWidget>& widgets)
{
    QStringList names;
    for (DashboardWidget widget : widgets)
        names.append(enumValueName(widget));
    return names;
}

QList<DashboardWidget> dashboardWidgetsFromNames(const QStringList& names)
{
    QList<DashboardWidget> widgets;
    for (const QString& name : names) {
        // Unknown names are dropped; the order of the others is kept.
        if (auto widget = enumFromName<DashboardWidget>(name))
            widgets.append(*widget);
    }
    return widgets;
}

} // namespace vantorel
