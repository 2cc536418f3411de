/*
 * Converts a JSON number to qint64 by testing its unsigned, signed and floating forms in turn,
 * giving nullopt for whatever does not fit.
 */
#include "common/JsonNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vantorel::json {

std::optional<qint64> wholeNumberOf(const Json& value, Fraction fraction)
{
    // Asked first because is_number_integer() is also true for unsigned values: 2^63 read as a
    // signed integer would come out negative.
    if (value.is_number_unsigned()) {
        const auto whole = value.get<std::uint64_t>();
        if (whole > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(whole);
    }
    if (value.is_number_integer())
        return qint64(value.get<std::int64_t>());
    if (!value.is_number_float())
        return std::nullopt;
    const double number = value.get<double>();
    const double whole = std::trunc(number);
    // For 2.5, whole is 2, so refused gives nullopt and cutOff goes on with 2.
    if (!std::isfinite(whole) || (fraction == Fraction::refused && whole != number))
        return std::nullopt;
    // 2^63 is the first double past the range (max() as a double rounds up to it).
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(whole);
}

} // namespace vantorel::json
