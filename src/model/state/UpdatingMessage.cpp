/*
 * Prints a profile update's label and its status or error text.
 */
#include "model/state/UpdatingMessage.h"

namespace vantorel {

QString UpdatingMessage::toString() const
{
    return RecordText(u"UpdatingMessage")
        .field(u"label", label)
        .field(u"message", message)
        .finish();
}

} // namespace vantorel
