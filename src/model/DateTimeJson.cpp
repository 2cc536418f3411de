/*
 * Goes through the QString codec both ways, so a JSON value is first read as text and only then
 * handed to DateTime::parse.
 */
#include "model/DateTimeJson.h"

namespace vantorel {

DateTime JsonCodec<DateTime>::read(const Json& json)
{
    const QString text = JsonCodec<QString>::read(json);
    if (const auto value = DateTime::parse(text))
        return *value;
    throw JsonError(u"not an ISO-8601 date and time: \"" % text % u'"');
}

Json JsonCodec<DateTime>::write(const DateTime& value)
{
    return JsonCodec<QString>::write(value.toIso8601());
}

} // namespace vantorel
