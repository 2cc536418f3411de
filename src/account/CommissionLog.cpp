/*
 * Turns one commission record into a CommissionLog, checking an integer time's range before
 * timeMember converts it.
 */
#include "account/CommissionLog.h"

#include "account/AnswerRecords.h"

namespace vantorel {

namespace {

// The largest time in milliseconds that a record may carry, either way.
constexpr qint64 kMaxMilliseconds = 8'640'000'000'000'000;

} // namespace

CommissionLog commissionLogFromJson(const Json& record)
{
    using namespace answerrecord;
    requireObject(record, QStringLiteral("Commission record"));
    CommissionLog log;
    log.tradeNo = textMember(record, "trade_no", QStringLiteral("-"));
    // Hundredths become units: 1250 gives 12.5, and a missing amount stays 0.
    log.orderAmount = numberMember(record, "order_amount", 0) / 100;
    log.commissionAmount = numberMember(record, "get_amount", 0) / 100;
    const auto created = record.find("created_at");
    if (created != record.end() && created->is_number_integer()) {
        constexpr qint64 limit = kMaxMilliseconds / 1000;
        // Unsigned values are compared as unsigned, because one above the signed maximum would
        // turn negative in a qint64 and could pass as in range.
        const bool beyond = created->is_number_unsigned()
            ? created->get<quint64>() > quint64(limit)
            : created->get<qint64>() > limit || created->get<qint64>() < -limit;
        if (beyond)
            throw AccountRecordError(QStringLiteral("Commission record time is out of range"));
    }
    log.createdAt = timeMember(record, "created_at");
    return log;
}

} // namespace vantorel
