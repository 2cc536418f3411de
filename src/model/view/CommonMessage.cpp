/*
 * Creates toast messages with an identifier of their own and prints them.
 */
#include "model/view/CommonMessage.h"

#include "common/Identifiers.h"

namespace vantorel {

CommonMessage CommonMessage::make(const QString& text)
{
    // The duration keeps its member default of three seconds, and actionState stays unset.
    CommonMessage message;
    message.id = generateUuidV4();
    message.text = text;
    return message;
}

QString CommonMessage::toString() const
{
    return RecordText(u"CommonMessage")
        .field(u"id", id)
        .field(u"text", text)
        .field(u"duration", duration)
        .field(u"actionState", actionState)
        .finish();
}

} // namespace vantorel
