#pragma once

// What the dashboard knows of each card kind: its column span, its height in
// rows, where it is offered and the view that draws it; and the layout
// numbers of the page.

#include "model/Enums.h"

#include <QList>
#include <QString>

namespace vantorel {

struct DashboardCardKind final {
    DashboardWidget widget;
    // Columns the card spans (at most 8, the smallest column count).
    int span;
    // Height in rows of dashboardCardHeight.
    int rows;
    bool offeredOnMac;
    // The QML file of this module that draws the card.
    const char* view;
};

const QList<DashboardCardKind>& dashboardCardKinds();
const DashboardCardKind& dashboardCardKind(DashboardWidget widget);

// max(4 × ceil(contentWidth / 280), 8).
int dashboardColumns(double contentWidth);
// The stored list, in order, without values not offered here.
QList<DashboardWidget> shownDashboardWidgets(const QList<DashboardWidget>& stored);
// Every offered value, in declaration order, not in shown.
QList<DashboardWidget> addableDashboardWidgets(const QList<DashboardWidget>& shown);
// max(rows × (rowHeight + gap) − gap, 0).
double dashboardCardHeight(int rows, double rowHeight, double gap);

QStringList dashboardWidgetNames(const QList<DashboardWidget>& widgets);
QList<DashboardWidget> dashboardWidgetsFromNames(const QStringList& names);

} // namespace vantorel
