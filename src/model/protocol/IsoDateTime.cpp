/*
 * Reads a required point in time from a JSON record.
 */
#include "model/protocol/IsoDateTime.h"

namespace vantorel::protocoljson {

DateTime requireDateTime(const JsonFields& in, const char* record, std::string_view key)
{
    const QString text = in.require<QString>(key);
    if (const auto value = DateTime::parse(text))
        return *value;
    // Reached only for text that does not parse; a missing key has thrown above.
    throw JsonError(u"not an ISO-8601 date-time: \"" % text % u'"', QString::fromLatin1(record),
        QString::fromUtf8(key.data(), qsizetype(key.size())));
}

} // namespace vantorel::protocoljson
