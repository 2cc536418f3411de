#pragma once

// A real field of a record. It behaves as a double everywhere (it converts both
// ways) but compares as records need: the same bit pattern or numerically
// equal, so a NaN equals the same NaN and 0.0 equals -0.0. Use it for every
// real field so that a defaulted operator== of the record is right.

#include "common/Json.h"

#include <QHashFunctions>

#include <bit>
#include <cstdint>

namespace vantorel {

struct Real final {
    double value = 0.0;

    constexpr Real() = default;
    constexpr Real(double v)
        : value(v)
    {
    }
    constexpr operator double() const { return value; }

    friend bool operator==(Real a, Real b)
    {
        return a.value == b.value || std::bit_cast<std::uint64_t>(a.value) == std::bit_cast<std::uint64_t>(b.value);
    }
    friend size_t qHash(Real r, size_t seed = 0)
    {
        // 0.0 and -0.0 are equal, so they must hash alike.
        const double v = r.value == 0.0 ? 0.0 : r.value;
        return ::qHash(std::bit_cast<std::uint64_t>(v), seed);
    }
};

template <> struct JsonCodec<Real> {
    static Real read(const Json& json) { return JsonCodec<double>::read(json); }
    static Json write(Real value) { return value.value; }
};

} // namespace vantorel
