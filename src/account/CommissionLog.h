#pragma once

#include "common/Json.h"

#include <QDateTime>
#include <QString>

namespace vantorel {

// One commission record: what an invited user's order earned. Amounts in
// currency units (the service sends hundredths).
struct CommissionLog final {
    // "-" when the service sent none.
    QString tradeNo;
    double orderAmount = 0;
    double commissionAmount = 0;
    QDateTime createdAt;

    friend bool operator==(const CommissionLog&, const CommissionLog&) = default;
};

// A record map of "inviteDetails"; an amount of another kind than a number,
// or a time in seconds beyond the representable range, throws
// AccountRecordError.
CommissionLog commissionLogFromJson(const Json& record);

} // namespace vantorel
