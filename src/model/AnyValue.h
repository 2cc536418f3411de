#pragma once

// An "any value" field: whatever a decoded JSON document holds, kept as
// decoded. Equality is deep: maps compare regardless of key order, numbers by
// value whatever their kind (1 equals 1.0); the hash agrees. A null value is
// the absent value.

#include "common/Json.h"

#include <QHashFunctions>
#include <QString>

namespace vantorel {

// Deep equality and hash of JSON values, for code that holds a Json directly.
bool jsonDeepEquals(const Json& a, const Json& b);
size_t jsonDeepHash(const Json& value, size_t seed = 0);
// The text form of a JSON value: strings as they are, lists [a, b], maps {k: v}, null.
QString jsonText(const Json& value);

class AnyValue final {
public:
    AnyValue() = default;
    AnyValue(Json value)
        : m_value(std::move(value))
    {
    }

    const Json& json() const { return m_value; }
    bool isNull() const { return m_value.is_null(); }
    QString toString() const { return jsonText(m_value); }

    friend bool operator==(const AnyValue& a, const AnyValue& b) { return jsonDeepEquals(a.m_value, b.m_value); }
    friend size_t qHash(const AnyValue& v, size_t seed = 0) { return jsonDeepHash(v.m_value, seed); }

private:
    Json m_value;
};

template <> struct JsonCodec<AnyValue> {
    static AnyValue read(const Json& json) { return AnyValue(json); }
    static Json write(const AnyValue& value) { return value.json(); }
};

} // namespace vantorel
