#pragma once

#include "common/Json.h"
#include "model/Enums.h"

#include <QDateTime>
#include <QString>

namespace vantorel {

// 0 to 4 as a number (4 and 4.0 alike) give the five states; anything else,
// a text "4" included, is unknown.
OrderStatus orderStatusFromCode(const Json& value);

// One order of the "orderList" answer.
struct PanelOrder final {
    QString tradeNo = QStringLiteral("-");
    QString planName = QStringLiteral("-");
    // A period key ("monthly") or a price key ("month_price").
    QString period = QStringLiteral("-");
    // In currency units.
    double amount = 0;
    OrderStatus status = OrderStatus::unknown;
    QDateTime createdAt;
};

// `divisor` is the panel's (1 for whole units, 100 for hundredths). Throws
// AccountRecordError when the order is not an object or "total_amount" is
// there but not a number.
PanelOrder orderFromJson(const Json& order, double divisor, const QDateTime& now = QDateTime::currentDateTime());

} // namespace vantorel
