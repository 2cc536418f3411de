#pragma once

// A "number" field: an integer or a real, whichever was decoded. Compares and
// hashes by value, so the integer 1 equals the real 1.0; the text form keeps
// the kind (1 and 1.0).

#include "common/Json.h"

#include <QHashFunctions>
#include <QString>

namespace vantorel {

class Number final {
public:
    constexpr Number() = default;
    constexpr Number(qint64 value)
        : m_integer(value)
    {
    }
    constexpr Number(int value)
        : m_integer(value)
    {
    }
    constexpr Number(double value)
        : m_isReal(true)
        , m_real(value)
    {
    }

    bool isReal() const { return m_isReal; }
    // The value as a double (exact for integers up to 2^53).
    double toDouble() const { return m_isReal ? m_real : double(m_integer); }
    // The value as an integer, a fraction cut off toward zero (saturating).
    qint64 toInteger() const;
    QString toString() const;

    bool equals(const Number& other) const;
    size_t hash(size_t seed) const;

    friend bool operator==(const Number& a, const Number& b) { return a.equals(b); }
    friend size_t qHash(const Number& n, size_t seed = 0) { return n.hash(seed); }

private:
    bool m_isReal = false;
    qint64 m_integer = 0;
    double m_real = 0.0;
};

template <> struct JsonCodec<Number> {
    static Number read(const Json& json)
    {
        if (json.is_number_float())
            return Number(json.get<double>());
        if (json.is_number_unsigned() && json.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return Number(json.get<double>());
        if (json.is_number())
            return Number(qint64(json.get<std::int64_t>()));
        json::throwWrongKind("number", json);
    }
    static Json write(const Number& value)
    {
        return value.isReal() ? Json(value.toDouble()) : Json(std::int64_t(value.toInteger()));
    }
};

} // namespace vantorel
