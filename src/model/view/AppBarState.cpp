/*
 * Prints the app bar state, with the button builders joined into one bracketed list from their own
 * toString texts.
 */
#include "model/view/AppBarState.h"

namespace vantorel {

QString AppBarState::toString() const
{
    QString actionsText = QStringLiteral("[");
    // The separator precedes each element but the first, so an empty list gives [].
    for (qsizetype i = 0; i < actions.size(); ++i)
        actionsText += (i ? QStringLiteral(", ") : QString()) + actions[i].toString();
    actionsText += u']';
    return RecordText(u"AppBarState")
        .raw(u"actions", actionsText)
        .field(u"searchState", searchState)
        .field(u"editState", editState)
        .finish();
}

} // namespace vantorel
