/*
 * Converts, compares and hashes a number held as a 64-bit integer or a double, with mixed equality
 * and hashing both going through exactInteger so that equal numbers hash alike.
 */
#include "model/Number.h"

#include "model/Real.h"
#include "model/RecordText.h"

#include <cmath>
#include <limits>

namespace vantorel {

namespace {
// The integer a real stands for exactly, when there is one.
std::optional<qint64> exactInteger(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value)
        return std::nullopt;
    // The upper bound is exclusive: 2^63 is a double but one past the largest qint64.
    if (value < -9223372036854775808.0 || value >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(value);
}
} // namespace

qint64 Number::toInteger() const
{
    if (!m_isReal)
        return m_integer;
    // NaN fails both range checks below, so it must leave before the cast.
    if (std::isnan(m_real))
        return 0;
    if (m_real >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (m_real <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(m_real));
}

QString Number::toString() const
{
    return m_isReal ? realText(m_real) : QString::number(m_integer);
}

bool Number::equals(const Number& other) const
{
    const Number& a = *this;
    const Number& b = other;
    if (!a.m_isReal && !b.m_isReal)
        return a.m_integer == b.m_integer;
    if (a.m_isReal && b.m_isReal)
        return Real(a.m_real) == Real(b.m_real);
    const Number& real = a.m_isReal ? a : b;
    const Number& integer = a.m_isReal ? b : a;
    // The real is turned into an integer, not the reverse: 2^53 + 1 as a double would round to
    // 2^53 and falsely match.
    const auto exact = exactInteger(real.m_real);
    return exact && *exact == integer.m_integer;
}

size_t Number::hash(size_t seed) const
{
    const Number& n = *this;
    if (!n.m_isReal)
        return ::qHash(n.m_integer, seed);
    if (const auto exact = exactInteger(n.m_real))
        return ::qHash(*exact, seed);
    // Fractions, NaN, infinities and out-of-range reals equal no integer.
    return qHash(Real(n.m_real), seed);
}

} // namespace vantorel
