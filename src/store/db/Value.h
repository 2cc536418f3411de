#pragma once

#include "model/RecordSupport.h"

#include <utility>

namespace vantorel::db {

// One field of an insert or update record: absent, or present with a value
// (which is itself optional for a nullable column, so "present null" differs
// from "absent"). An insert writes the present fields, an update sets them.
template <class T>
class Value final {
public:
    Value() = default;
    Value(T value) : m_present(true), m_value(std::move(value)) {}
    static Value absent() { return Value(); }

    bool present() const { return m_present; }
    // Only meaningful when present.
    const T& value() const { return m_value; }

    friend bool operator==(const Value&, const Value&) = default;
    friend size_t qHash(const Value& v, size_t seed = 0)
    {
        return v.m_present ? hashOf(v.m_value, seed) : detail::mixHash(seed, kAbsentHash);
    }

    QString toString() const
    {
        return m_present ? QStringLiteral("Value(") + toText(m_value) + QLatin1Char(')') : QStringLiteral("Value.absent()");
    }

private:
    bool m_present = false;
    T m_value {};
};

} // namespace vantorel::db
