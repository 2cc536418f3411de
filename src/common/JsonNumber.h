#pragma once

#include "common/Json.h"

#include <QtGlobal>

#include <optional>

namespace vantorel::json {

// How wholeNumberOf takes a number with a fraction.
enum class Fraction { cutOff, refused };

// A JSON number as a whole number: an integer as it stands, a fraction cut
// off toward zero (or refused); none for NaN, an infinity, a value outside
// qint64 or anything that is not a number. Servers' numbers are read so.
std::optional<qint64> wholeNumberOf(const Json& value, Fraction fraction = Fraction::cutOff);

} // namespace vantorel::json
