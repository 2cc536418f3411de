/*
 * Converts values between their application types and the form kept in a column. Writers give an
 * SqlValue for binding, readers take a Statement row and a column index, and the optional variants
 * map a missing value to NULL and back. The JSON readers share readJson, which turns a parsing or
 * conversion error into a DatabaseError.
 */
#include "store/db/ColumnCodec.h"

#include "store/db/DatabaseError.h"

namespace vantorel::db::ColumnCodec {

namespace {

constexpr qint64 microsPerSecond = 1000000;

// Being noreturn, it lets readJson end in its catch blocks without a return value.
[[noreturn]] void failJson(const Statement& row, int column, const QString& reason)
{
    throw DatabaseError(QStringLiteral("column \"%1\" holds unreadable JSON: %2").arg(row.columnName(column), reason));
}

template <class T>
T readJson(const Statement& row, int column)
{
    const QString text = row.text(column);
    try {
        return vantorel::fromJson<T>(json::parse(text));
    } catch (const JsonError& error) {
        failJson(row, column, QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        // Catches what the conversion to T may throw besides JsonError, so that these errors name
        // the column too.
        failJson(row, column, QString::fromUtf8(error.what()));
    }
}

} // namespace

SqlValue dateTime(const DateTime& value)
{
    // The division cuts toward zero: 1999999 microseconds become 1 second, and -1500000 become -1,
    // not -2.
    return SqlValue(qint64 {value.microsecondsSinceEpoch() / microsPerSecond});
}

SqlValue dateTime(const std::optional<DateTime>& value)
{
    return value ? dateTime(*value) : SqlValue();
}

DateTime readDateTime(const Statement& row, int column)
{
    // A stored 1 comes back as 1000000 microseconds, so a value with a fraction does not compare
    // equal after a round trip.
    return DateTime::fromMicrosecondsSinceEpoch(row.integer(column) * microsPerSecond, false);
}

std::optional<DateTime> readOptionalDateTime(const Statement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return readDateTime(row, column);
}

void failEnum(const Statement& row, int column, const QString& text, const QString& typeName)
{
    throw DatabaseError(
        QStringLiteral("column \"%1\" holds \"%2\", which is no %3").arg(row.columnName(column), text, typeName));
}

SqlValue subscriptionInfo(const std::optional<SubscriptionInfo>& value)
{
    // A missing value is stored as NULL, not as the JSON text "null"; the reader checks for NULL
    // before it parses.
    if (!value)
        return SqlValue();
    return SqlValue(json::dump(value->toJson()));
}

std::optional<SubscriptionInfo> readSubscriptionInfo(const Statement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return readJson<SubscriptionInfo>(row, column);
}

SqlValue selectedMap(const OrderedMap<QString, QString>& value)
{
    return SqlValue(json::dump(vantorel::toJson(value)));
}

OrderedMap<QString, QString> readSelectedMap(const Statement& row, int column)
{
    return readJson<OrderedMap<QString, QString>>(row, column);
}

SqlValue unfoldSet(const OrderedSet<QString>& value)
{
    return SqlValue(json::dump(vantorel::toJson(value)));
}

OrderedSet<QString> readUnfoldSet(const Statement& row, int column)
{
    return readJson<OrderedSet<QString>>(row, column);
}

} // namespace vantorel::db::ColumnCodec
