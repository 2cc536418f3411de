#pragma once

// Reading the records the account service answers (orders, tickets, commission
// logs): members are looked up by name, absent or null ones take the given
// fallback, and a member of the wrong kind throws AccountRecordError, which
// the pages treat like a failed request.

#include "account/AccountRecordError.h"
#include "common/Json.h"

#include <QDateTime>
#include <QString>

namespace vantorel::answerrecord {

// A text as it stands, anything else as its JSON text (12, 1.5, true).
QString textForm(const Json& value);

// The member's text form; the fallback when it is absent or null.
QString textMember(const Json& object, const char* key, const QString& fallback);
// A number; the fallback when absent or null; another kind throws.
double numberMember(const Json& object, const char* key, double fallback);
// A number taken as an integer (a fraction is cut off); as numberMember, and
// one beyond a 64-bit integer throws too.
qint64 integerMember(const Json& object, const char* key, qint64 fallback);
// true or false; the fallback when absent or null; another kind throws.
bool boolMember(const Json& object, const char* key, bool fallback);

// The value itself when it is an object; otherwise throws, naming `what`.
const Json& requireObject(const Json& value, const QString& what);

// A record's time: an integer counts seconds since the epoch (local time);
// anything else is read as an ISO 8601 text (one with a zone keeps it); an
// absent member or a text that does not parse gives `now`.
QDateTime timeMember(const Json& object, const char* key, const QDateTime& now = QDateTime::currentDateTime());

} // namespace vantorel::answerrecord

namespace vantorel {

// A long trade number as its first 8 characters, "…" and its last 4; one of
// at most 12 characters as it stands.
QString shortTradeNo(const QString& tradeNo);
// The day of a record as year/month/day, "2024/03/07".
QString formatOrderDate(const QDateTime& time);

} // namespace vantorel
