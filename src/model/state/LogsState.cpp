/*
 * Renders the logs page state as text: the entries first, then the keywords, query and scroll
 * flag.
 */
#include "model/state/LogsState.h"

namespace vantorel {

QString LogsState::toString() const
{
    return RecordText(u"LogsState")
        .field(u"logs", logs)
        .field(u"keywords", keywords)
        .field(u"query", query)
        .field(u"autoScrollToEnd", autoScrollToEnd)
        .finish();
}

} // namespace vantorel
