#pragma once

// Points in time of the core's replies travel as ISO-8601 text.

#include "common/Json.h"
#include "model/DateTime.h"

namespace vantorel::protocoljson {

// A required ISO-8601 text under key; absent, null, another kind or unparsable text throws.
DateTime requireDateTime(const JsonFields& in, const char* record, std::string_view key);

inline Json writeDateTime(const DateTime& value)
{
    return toJson(value.toIso8601());
}

} // namespace vantorel::protocoljson
