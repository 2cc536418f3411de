#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace vantorel::db {

// One value bound to or read from a statement. Every value that reaches SQL
// travels this way; nothing from a record is ever part of the SQL text.
class SqlValue final {
public:
    SqlValue() = default; // NULL
    SqlValue(std::nullptr_t) {}
    SqlValue(qint64 value) : m_value(value) {}
    SqlValue(int value) : m_value(qint64 {value}) {}
    SqlValue(bool value) : m_value(qint64 {value ? 1 : 0}) {}
    SqlValue(double value) : m_value(value) {}
    SqlValue(QString value) : m_value(std::move(value)) {}
    template <class T>
    SqlValue(const std::optional<T>& value)
    {
        if (value)
            *this = SqlValue(*value);
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    const std::variant<std::monostate, qint64, double, QString>& value() const { return m_value; }
    QString toString() const; // for messages and text forms

    bool operator==(const SqlValue&) const = default;

private:
    std::variant<std::monostate, qint64, double, QString> m_value;
};

} // namespace vantorel::db
