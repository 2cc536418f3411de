/*
 * Stores optional date-times in JSON as milliseconds, with null for an absent one.
 */
#include "store/db/RowJson.h"

namespace vantorel::db::rowjson {

Json writeDateTime(const std::optional<DateTime>& value)
{
    if (!value)
        return nullptr;
    return value->millisecondsSinceEpoch();
}

std::optional<DateTime> readDateTime(const JsonFields& in, std::string_view key)
{
    const auto millis = in.get<qint64>(key);
    if (!millis)
        return std::nullopt;
    // The factory takes microseconds, so 1500 milliseconds are passed as 1500000.
    return DateTime::fromMicrosecondsSinceEpoch(*millis * 1000, false);
}

} // namespace vantorel::db::rowjson
