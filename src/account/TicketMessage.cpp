/*
 * Reads one conversation message and holds its time in UTC when it came with an offset, a rule the
 * ticket's own time shares.
 */
#include "account/TicketMessage.h"

#include "account/AnswerRecords.h"

namespace vantorel {

QDateTime heldInUtcWhenZoned(const QDateTime& time)
{
    // 10:00+08:00 becomes 02:00 UTC; a time of another spec passes unchanged.
    return time.timeSpec() == Qt::OffsetFromUTC ? time.toUTC() : time;
}

TicketMessage ticketMessageFromJson(const Json& json)
{
    using namespace answerrecord;
    requireObject(json, QStringLiteral("Ticket message"));
    // Both ids are checked for their kind, then dropped.
    integerMember(json, "id", 0);
    integerMember(json, "user_id", 0);
    TicketMessage message;
    message.text = textMember(json, "message", QString());
    message.createdAt = heldInUtcWhenZoned(timeMember(json, "created_at"));
    message.mine = boolMember(json, "is_me", false);
    return message;
}

TicketMessage ticketMessageFromJsonEntry(const Json& entry)
{
    return ticketMessageFromJson(answerrecord::requireObject(entry, QStringLiteral("Ticket message")));
}

} // namespace vantorel
