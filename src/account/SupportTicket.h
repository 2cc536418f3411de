#pragma once

#include "account/TicketMessage.h"
#include "common/Json.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace vantorel {

// One support ticket as the account service reports it.
struct SupportTicket final {
    qint64 id = 0;
    QString subject;
    // 0 is open, every other value closed.
    qint64 status = 0;
    // 1: waiting for the staff; any other value: waiting for the user.
    qint64 replyStatus = 0;
    QDateTime createdAt;
    QList<TicketMessage> messages;

    bool isOpen() const { return status == 0; }
    bool waitsForStaff() const { return replyStatus == 1; }

    friend bool operator==(const SupportTicket&, const SupportTicket&) = default;
};

// A ticket object of the account service; "level" must be a number when
// present. A member of the wrong kind, or a message entry that is not an
// object, throws AccountRecordError.
SupportTicket ticketFromJson(const Json& json);

} // namespace vantorel

Q_DECLARE_METATYPE(vantorel::SupportTicket)
