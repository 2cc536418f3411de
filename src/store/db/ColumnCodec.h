#pragma once

#include "model/RecordSupport.h"
#include "model/profile/SubscriptionInfo.h"
#include "store/db/SqlValue.h"
#include "store/db/Statement.h"

#include <optional>

namespace vantorel::db {

// How app-side values are stored in columns: date-times as whole seconds since
// the epoch (fraction dropped; read back as local time), enumerations by name,
// structured values as compact JSON. Reading a value of the wrong shape throws
// DatabaseError naming the column.
namespace ColumnCodec {

SqlValue dateTime(const DateTime& value);
SqlValue dateTime(const std::optional<DateTime>& value);
DateTime readDateTime(const Statement& row, int column);
std::optional<DateTime> readOptionalDateTime(const Statement& row, int column);

template <NamedEnum E>
SqlValue enumeration(E value)
{
    return SqlValue(enumValueName(value));
}
template <NamedEnum E>
SqlValue enumeration(const std::optional<E>& value)
{
    return value ? enumeration(*value) : SqlValue();
}
[[noreturn]] void failEnum(const Statement& row, int column, const QString& text, const QString& typeName);
template <NamedEnum E>
E readEnum(const Statement& row, int column)
{
    const QString text = row.text(column);
    if (const auto value = enumFromName<E>(text))
        return *value;
    failEnum(row, column, text, enumTypeName<E>());
}
template <NamedEnum E>
std::optional<E> readOptionalEnum(const Statement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return readEnum<E>(row, column);
}

SqlValue subscriptionInfo(const std::optional<SubscriptionInfo>& value);
std::optional<SubscriptionInfo> readSubscriptionInfo(const Statement& row, int column);
SqlValue selectedMap(const OrderedMap<QString, QString>& value);
OrderedMap<QString, QString> readSelectedMap(const Statement& row, int column);
SqlValue unfoldSet(const OrderedSet<QString>& value);
OrderedSet<QString> readUnfoldSet(const Statement& row, int column);

} // namespace ColumnCodec

} // namespace vantorel::db
