/*
 * Builds toast messages and prints them as text.
 */
#include "components/CommonMessage.h"

#include "common/Identifiers.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

CommonMessage CommonMessage::make(QString text, std::optional<MessageActionState> actionState)
{
    // The values are matched to the members by position, so their order must follow the struct's
    // declaration.
    return CommonMessage { generateUuidV4(), std::move(text), std::chrono::milliseconds(3000), std::move(actionState) };
}

QString CommonMessage::toString() const
{
    // Only the label is printed, as the action is a function without a text form.
    const QString action = actionState ? u"MessageActionState(label: "_s + actionState->label + u")"_s : u"null"_s;
    return u"CommonMessage(id: "_s + id + u", text: "_s + text + u", duration: "_s
        + QString::number(duration.count()) + u"ms, actionState: "_s + action + u")"_s;
}

} // namespace vantorel
