#pragma once

// The names that generic records (VM2, VM3, VM5) print for their type arguments:
// the C++ type without our namespace, such as "QList<Group>" or "long long".

#include "model/RecordSupport.h"

#include <QString>

#include <typeinfo>

namespace vantorel {

namespace detail {
QString typeArgumentName(const std::type_info& type);
} // namespace detail

template <class T> QString typeArgumentName()
{
    if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("String");
    else if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("bool");
    else if constexpr (NamedEnum<T>)
        return QString::fromLatin1(EnumInfo<T>::typeName.data(), qsizetype(EnumInfo<T>::typeName.size()));
    else
        return detail::typeArgumentName(typeid(T));
}

// "<A, B>" for the text form of a generic record.
template <class... Ts> QString typeArgumentList()
{
    QStringList names {typeArgumentName<Ts>()...};
    return u'<' + names.join(u", ") + u'>';
}

// Field equality of generic records: deep, and reals by the record rule.
template <class T> bool genericFieldEquals(const T& a, const T& b)
{
    if constexpr (std::is_floating_point_v<T>)
        return Real(a) == Real(b);
    else
        return fieldEquals(a, b);
}

template <class T> size_t genericFieldHash(const T& value)
{
    if constexpr (std::is_floating_point_v<T>)
        return hashOf(Real(value));
    else if constexpr (std::is_same_v<T, Json>)
        return jsonDeepHash(value);
    else
        return hashOf(value);
}

} // namespace vantorel
