/*
 * Prints the search state; the callback gives its own text, which goes in through raw.
 */
#include "model/view/AppBarSearchState.h"

namespace vantorel {

QString AppBarSearchState::toString() const
{
    return RecordText(u"AppBarSearchState")
        .raw(u"onSearch", onSearch.toString())
        .field(u"autoAddSearch", autoAddSearch)
        .field(u"query", query)
        .finish();
}

} // namespace vantorel
