#pragma once

// Points in time travel in JSON as ISO-8601 text (DateTime::toIso8601, so a
// value reads back equal). With this codec a record reads and writes DateTime
// fields like any other: in.get<DateTime>(key), in.require<DateTime>(key),
// toJson(value).

#include "common/Json.h"
#include "model/DateTime.h"

namespace vantorel {

template <> struct JsonCodec<DateTime> {
    // A text that is not ISO-8601 throws JsonError; the field reading it adds the location.
    static DateTime read(const Json& json);
    static Json write(const DateTime& value);
};

} // namespace vantorel
