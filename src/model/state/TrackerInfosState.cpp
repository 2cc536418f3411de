/*
 * Prints the tracker list with its filter words, query and scroll flag, in the order the header
 * declares them.
 */
#include "model/state/TrackerInfosState.h"

namespace vantorel {

QString TrackerInfosState::toString() const
{
    return RecordText(u"TrackerInfosState")
        .field(u"trackerInfos", trackerInfos)
        .field(u"keywords", keywords)
        .field(u"query", query)
        .field(u"autoScrollToEnd", autoScrollToEnd)
        .finish();
}

} // namespace vantorel
