#pragma once

#include "model/RecordSupport.h"

#include <optional>

namespace vantorel::db::rowjson {

// Date-times of the row records' JSON forms: milliseconds since the epoch, read
// back as local time.
Json writeDateTime(const std::optional<DateTime>& value);
std::optional<DateTime> readDateTime(const JsonFields& in, std::string_view key);

} // namespace vantorel::db::rowjson
