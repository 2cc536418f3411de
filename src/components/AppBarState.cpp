/*
 * Renders the app bar's state as one line of text, nesting the search state's own text when there
 * is one and printing null for absent values.
 */
#include "components/AppBarState.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

QString AppBarSearchState::toString() const
{
    return u"AppBarSearchState(onSearch: "_s + (onSearch ? u"Closure"_s : u"null"_s) + u", autoAddSearch: "_s
        + (autoAddSearch ? u"true"_s : u"false"_s) + u", query: "_s + (query ? *query : u"null"_s) + u")"_s;
}

QString AppBarState::toString() const
{
    return u"AppBarState(actions: [], searchState: "_s + (searchState ? searchState->toString() : u"null"_s)
        + u", editState: null)"_s;
}

} // namespace vantorel
