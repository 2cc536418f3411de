#pragma once

#include "common/Json.h"

#include <QDateTime>
#include <QString>

namespace vantorel {

// One message of a support ticket's conversation.
struct TicketMessage final {
    QString text;
    QDateTime createdAt;
    // Written by the user; false for the staff's.
    bool mine = false;

    friend bool operator==(const TicketMessage&, const TicketMessage&) = default;
};

// A message object of the account service. "id" and "user_id" must be numbers
// when present; a member of the wrong kind throws AccountRecordError.
TicketMessage ticketMessageFromJson(const Json& json);
// A ticket time sent with a zone is held (and shown) in UTC.
QDateTime heldInUtcWhenZoned(const QDateTime& time);
// One entry of a ticket's "message" list, which must be an object.
TicketMessage ticketMessageFromJsonEntry(const Json& entry);

} // namespace vantorel
