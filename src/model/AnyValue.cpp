/*
 * Compares, hashes and prints JSON trees by recursion over the value type. Equality and hash are a
 * pair: values that jsonDeepEquals holds equal must get one hash from jsonDeepHash, so numbers are
 * hashed by value and not by kind, and objects without regard to key order. A change to one side
 * needs the matching change in the other. jsonText stands apart and writes a readable form.
 */
#include "model/AnyValue.h"

#include "common/Hashing.h"
#include "model/Real.h"
#include "model/RecordText.h"

#include <cmath>
#include <string_view>
#include <unordered_map>

namespace vantorel {

namespace {

// Numbers of any kind compared by value; an unsigned beyond int64 only equals itself.
bool numbersEqual(const Json& a, const Json& b)
{
    if (a.is_number_float() || b.is_number_float()) {
        if (a.is_number_float() && b.is_number_float())
            return Real(a.get<double>()) == Real(b.get<double>());
        const Json& real = a.is_number_float() ? a : b;
        const Json& integer = a.is_number_float() ? b : a;
        const double value = real.get<double>();
        // A fraction, an infinity or NaN equals no integer: 1.5 fails here, 1.0 goes on.
        if (!std::isfinite(value) || std::trunc(value) != value)
            return false;
        if (integer.is_number_unsigned()) {
            // The bounds are 0 and 2^64; converting a double outside them to uint64 is undefined,
            // so the test comes before the cast.
            if (value < 0 || value >= 18446744073709551616.0)
                return false;
            return std::uint64_t(value) == integer.get<std::uint64_t>();
        }
        // The lower bound -2^63 fits int64 and is let through, while 2^63 does not fit and is
        // refused.
        if (value < -9223372036854775808.0 || value >= 9223372036854775808.0)
            return false;
        return std::int64_t(value) == integer.get<std::int64_t>();
    }
    // An unsigned above INT64_MAX would turn negative when read as int64: 18446744073709551615
    // would equal -1. Such values are therefore set apart and match only each other.
    const bool aBig = a.is_number_unsigned() && a.get<std::uint64_t>() > std::uint64_t(INT64_MAX);
    const bool bBig = b.is_number_unsigned() && b.get<std::uint64_t>() > std::uint64_t(INT64_MAX);
    if (aBig || bBig)
        return aBig && bBig && a.get<std::uint64_t>() == b.get<std::uint64_t>();
    return a.get<std::int64_t>() == b.get<std::int64_t>();
}

// Follows numbersEqual: a whole float is hashed as the integer it equals, so 3.0, signed 3 and
// unsigned 3 all go through qint64(3).
size_t numberHash(const Json& value, size_t seed)
{
    if (value.is_number_float()) {
        const double v = value.get<double>();
        if (std::isfinite(v) && std::trunc(v) == v && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
            return ::qHash(qint64(v), seed);
        // Whole floats from 2^63 up to 2^64 take the quint64 path, as a large unsigned of the same
        // value does below.
        if (std::isfinite(v) && std::trunc(v) == v && v >= 0 && v < 18446744073709551616.0)
            return ::qHash(quint64(v), seed);
        return qHash(Real(v), seed);
    }
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return ::qHash(quint64(value.get<std::uint64_t>()), seed);
    return ::qHash(qint64(value.get<std::int64_t>()), seed);
}

size_t stringHash(const std::string& text)
{
    return qHash(QByteArrayView(text.data(), qsizetype(text.size())));
}

} // namespace

bool jsonDeepEquals(const Json& a, const Json& b)
{
    if (&a == &b)
        return true;
    // Numbers come before the type test, because 1 and 1.0 have different JSON types yet count as
    // equal.
    if (a.is_number() && b.is_number())
        return numbersEqual(a, b);
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return true;
    case Json::value_t::boolean:
        return a.get<bool>() == b.get<bool>();
    case Json::value_t::string:
        return a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    case Json::value_t::binary:
        return a.get_binary() == b.get_binary();
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!jsonDeepEquals(a[i], b[i]))
                return false;
        }
        return true;
    }
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        // Walk both in step while their keys line up (the usual case); index the
        // rest of b only when the orders part.
        auto ia = a.begin();
        auto ib = b.begin();
        // Only the end of a is tested, since equal sizes put the end of b at the same step.
        for (; ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key())
                break;
            if (!jsonDeepEquals(ia.value(), ib.value()))
                return false;
        }
        if (ia == a.end())
            return true;
        // The views and pointers refer into b, which is not modified while the map lives. If a
        // runs x, y and b runs y, x, both entries of b are indexed here.
        std::unordered_map<std::string_view, const Json*> rest;
        for (; ib != b.end(); ++ib)
            rest.emplace(ib.key(), &ib.value());
        for (; ia != a.end(); ++ia) {
            const auto found = rest.find(ia.key());
            if (found == rest.end() || !jsonDeepEquals(ia.value(), *found->second))
                return false;
        }
        // Equal sizes and unique keys mean that b cannot hold a key that a lacks.
        return true;
    }
    default:
        return false;
    }
}

size_t jsonDeepHash(const Json& value, size_t seed)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return detail::mixHash(seed, kAbsentHash);
    case Json::value_t::boolean:
        return ::qHash(value.get<bool>(), seed);
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return numberHash(value, seed);
    case Json::value_t::string:
        return detail::mixHash(seed, stringHash(value.get_ref<const std::string&>()));
    case Json::value_t::array: {
        size_t h = detail::mixHash(seed, value.size());
        for (const auto& item : value)
            h = detail::mixHash(h, jsonDeepHash(item));
        return h;
    }
    case Json::value_t::object: {
        size_t sum = 0;
        // Addition gives the same sum in any order, and each entry binds its key to its value
        // before it is added.
        for (auto it = value.begin(); it != value.end(); ++it)
            sum += detail::mixHash(stringHash(it.key()), jsonDeepHash(it.value()));
        return detail::mixHash(detail::mixHash(seed, value.size() + 1), sum);
    }
    // Binary values arrive here and get the bare seed, which still agrees with equality.
    default:
        return seed;
    }
}

// Strings inside lists and maps stay unquoted, so the output is not JSON: a map from a to the list
// 1, "b", null prints as {a: [1, b, null]}.
QString jsonText(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return QStringLiteral("null");
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return QString::number(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return realText(value.get<double>());
    case Json::value_t::string:
        return json::toQString(value.get_ref<const std::string&>());
    case Json::value_t::array: {
        QString out = QStringLiteral("[");
        bool first = true;
        for (const auto& item : value) {
            if (!first)
                out += u", ";
            first = false;
            out += jsonText(item);
        }
        return out + u']';
    }
    case Json::value_t::object: {
        QString out = QStringLiteral("{");
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first)
                out += u", ";
            first = false;
            out += json::toQString(it.key()) % u": " % jsonText(it.value());
        }
        return out + u'}';
    }
    default:
        return QString::fromUtf8(value.dump());
    }
}

} // namespace vantorel
