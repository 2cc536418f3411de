/*
 * Renders the home shell's navigation as text, with the page given both by label and by index.
 */
#include "model/state/NavigationState.h"

namespace vantorel {

QString NavigationState::toString() const
{
    return RecordText(u"NavigationState")
        .field(u"pageLabel", pageLabel)
        .field(u"navigationItems", navigationItems)
        .field(u"viewMode", viewMode)
        .field(u"locale", locale)
        .field(u"currentIndex", currentIndex)
        .finish();
}

} // namespace vantorel
