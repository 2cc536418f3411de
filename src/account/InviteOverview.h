#pragma once

#include "common/Json.h"

#include <QString>
#include <QStringList>

namespace vantorel {

// The invitation overview of the signed-in user: the decoded "invite" answer.
// Amounts are in currency units (the service sends hundredths).
struct InviteOverview final {
    QStringList codes;
    qint64 invitedUsers = 0;
    // A percentage, as sent.
    double commissionRate = 0;
    double pendingCommission = 0;
    double totalCommission = 0;
    double commissionBalance = 0;

    friend bool operator==(const InviteOverview&, const InviteOverview&) = default;
};

// The codes from the list "codes" (an object gives its "code", null nothing,
// anything else its text form; empty ones dropped), and a "code" not yet
// listed first. A number member of another kind throws AccountRecordError.
InviteOverview inviteCodeFromJson(const Json& answer);

} // namespace vantorel
