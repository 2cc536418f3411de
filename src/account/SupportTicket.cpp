/*
 * Turns a ticket answer into a SupportTicket, letting the first member or message entry of a wrong
 * kind throw, so no half-read ticket is returned.
 */
#include "account/SupportTicket.h"

#include "account/AnswerRecords.h"

namespace vantorel {

SupportTicket ticketFromJson(const Json& json)
{
    using namespace answerrecord;
    requireObject(json, QStringLiteral("Ticket"));
    SupportTicket ticket;
    ticket.id = integerMember(json, "id", 0);
    ticket.subject = textMember(json, "subject", QString());
    ticket.status = integerMember(json, "status", 0);
    ticket.replyStatus = integerMember(json, "reply_status", 0);
    // The value is dropped; the call stays for its kind check.
    integerMember(json, "level", 0);
    ticket.createdAt = heldInUtcWhenZoned(timeMember(json, "created_at"));
    const auto messages = json.find("message");
    // A missing or non-array list leaves the messages empty.
    if (messages != json.end() && messages->is_array()) {
        for (const Json& entry : *messages)
            ticket.messages.append(ticketMessageFromJsonEntry(entry));
    }
    return ticket;
}

} // namespace vantorel
