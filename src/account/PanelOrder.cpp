/*
 * Turns one order of the service's answer into a PanelOrder, reducing its status to an enum and
 * its amount to currency units.
 */
#include "account/PanelOrder.h"

#include "account/AnswerRecords.h"

namespace vantorel {

using namespace answerrecord;

OrderStatus orderStatusFromCode(const Json& value)
{
    if (!value.is_number())
        return OrderStatus::unknown;
    const double code = value.get<double>();
    // The negated range test also refuses NaN and comes before the cast, which is defined only for
    // values that fit. 2.5 casts to 2 and differs, so it is unknown.
    if (!(code >= 0 && code <= 4) || code != static_cast<double>(static_cast<qint64>(code)))
        return OrderStatus::unknown;
    return orderStatusFromNumber(static_cast<qint64>(code));
}

PanelOrder orderFromJson(const Json& order, double divisor, const QDateTime& now)
{
    requireObject(order, QStringLiteral("Order"));
    PanelOrder result;
    const QString dash = QStringLiteral("-");
    result.tradeNo = textMember(order, "trade_no", dash);
    const auto plan = order.find("plan");
    // Without a plan object the name keeps the "-" of the struct.
    if (plan != order.end() && plan->is_object())
        result.planName = textMember(*plan, "name", dash);
    result.period = textMember(order, "period", dash);
    result.amount = numberMember(order, "total_amount", 0) / divisor;
    const auto status = order.find("status");
    result.status = status == order.end() ? OrderStatus::unknown : orderStatusFromCode(*status);
    result.createdAt = timeMember(order, "created_at", now);
    return result;
}

} // namespace vantorel
