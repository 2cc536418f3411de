#pragma once

// The text form of records and their values, for diagnostics:
//   Foo(name: a, id: null, mode: Mode.rule, tags: [x, y], hosts: {a: 1.1.1.1}, scale: 1.0)
// Texts print without quotes, reals in the shortest form that reads back (whole
// numbers with ".0"), absent as null, enumeration values as Enum.value, lists
// in [], maps and sets in {}. Secrets print as kSecretMask, whatever they hold.

#include "common/EnumInfo.h"
#include "common/OrderedMap.h"
#include "common/OrderedSet.h"
#include "model/AnyValue.h"
#include "model/DateTime.h"
#include "model/Duration.h"
#include "model/Number.h"
#include "model/Real.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringBuilder>

#include <concepts>
#include <optional>
#include <type_traits>

namespace vantorel {

// What a secret field prints instead of its value.
inline constexpr QStringView kSecretMask = u"******";

// Shortest round-trip text of a double; whole numbers get ".0"; NaN, Infinity, -Infinity.
QString realText(double value);

template <class T>
concept HasToString = requires(const T& value)
{
    {
        value.toString()
        } -> std::convertible_to<QString>;
};

namespace detail {
template <class T> struct IsOrderedMap : std::false_type {
};
template <class K, class V> struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {
};
template <class T> struct IsOrderedSet : std::false_type {
};
template <class U> struct IsOrderedSet<OrderedSet<U>> : std::true_type {
};
} // namespace detail

template <class T> QString toText(const T& value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return value;
    } else if constexpr (std::is_same_v<T, QByteArray>) {
        return QString::fromUtf8(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    } else if constexpr (std::is_integral_v<T>) {
        return QString::number(value);
    } else if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, Real>) {
        return realText(double(value));
    } else if constexpr (NamedEnum<T>) {
        return enumText(value);
    } else if constexpr (detail::IsStdOptional<T>::value) {
        return value ? toText(*value) : QStringLiteral("null");
    } else if constexpr (detail::IsQList<T>::value) {
        QString out = QStringLiteral("[");
        bool first = true;
        for (const auto& item : value) {
            if (!first)
                out += u", ";
            first = false;
            out += toText(item);
        }
        return out + u']';
    } else if constexpr (detail::IsOrderedMap<T>::value) {
        QString out = QStringLiteral("{");
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first)
                out += u", ";
            first = false;
            out += toText(key) % u": " % toText(item);
        }
        return out + u'}';
    } else if constexpr (detail::IsOrderedSet<T>::value) {
        QString out = QStringLiteral("{");
        bool first = true;
        for (const auto& item : value) {
            if (!first)
                out += u", ";
            first = false;
            out += toText(item);
        }
        return out + u'}';
    } else if constexpr (std::is_same_v<T, Json>) {
        return jsonText(value);
    } else if constexpr (HasToString<T>) {
        // Records, DateTime, Duration, Number, AnyValue.
        return value.toString();
    } else {
        static_assert(sizeof(T) == 0, "no text form for this type");
    }
}

// Builds "Name(field: value, ...)" in catalogue order.
class RecordText final {
public:
    explicit RecordText(QStringView recordName)
        : m_text(recordName.toString() + u'(')
    {
    }

    template <class T> RecordText& field(QStringView name, const T& value)
    {
        separate();
        m_text += name % u": " % toText(value);
        return *this;
    }
    // A secret: the mask, never the value (not even its length or presence).
    RecordText& secret(QStringView name)
    {
        separate();
        m_text += name % u": " % kSecretMask;
        return *this;
    }
    // A value printed by the caller (function values, toolkit values).
    RecordText& raw(QStringView name, const QString& text)
    {
        separate();
        m_text += name % u": " % text;
        return *this;
    }

    QString finish() const { return m_text + u')'; }

private:
    void separate()
    {
        if (m_any)
            m_text += u", ";
        m_any = true;
    }

    QString m_text;
    bool m_any = false;
};

} // namespace vantorel
