#include "model/profile/RecordJson.h"

namespace vantorel::recordjson {

std::optional<DateTime> readDateTime(const JsonFields& in, std::string_view key)
{
    const std::optional<QString> text = in.get<QString>(key);
    if (!text)
        return std::nullopt;
    if (auto value = DateTime::parse(*text))
        return value;
    throw JsonError(u"not an ISO-8601 date and time: \"" % *text % u'"', {},
                    QString::fromUtf8(key.data(), qsizetype(key.size())));
}

Json writeDateTime(const std::optional<DateTime>& value)
{
    // Microseconds are written only when present, so every value reads back equal.
    return value ? vantorel::toJson(value->toIso8601()) : Json(nullptr);
}

} // namespace vantorel::recordjson
