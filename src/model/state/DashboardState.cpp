/*
 * Renders the dashboard layout as text, with the cards before the width.
 */
#include "model/state/DashboardState.h"

namespace vantorel {

QString DashboardState::toString() const
{
    return RecordText(u"DashboardState")
        .field(u"dashboardWidgets", dashboardWidgets)
        .field(u"contentWidth", contentWidth)
        .finish();
}

} // namespace vantorel
