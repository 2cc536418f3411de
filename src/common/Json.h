#pragma once

// JSON glue: nlohmann's ordered_json (keys stay in the order we write them,
// 64-bit integers stay exact) joined to Qt types and to our value types.
//
// Writing a record: every key, always, in catalogue order; absent is null.
//
//   Json Foo::toJson() const
//   {
//       Json json = Json::object();
//       json["name"] = vantorel::toJson(name);          // QString -> string
//       json["id"] = vantorel::toJson(id);              // std::optional<qint64> -> number or null
//       json["mode"] = vantorel::toJson(mode);          // enum -> its wire name
//       json["tags"] = vantorel::toJson(tags);          // QList<QString> -> array
//       return json;
//   }
//
// Reading a record: look keys up by exact name, ignore unknown keys, null counts
// as absent (the field keeps its default), any number reads as an integer (a
// fraction is cut off), enumeration names match exactly, and a value of the
// wrong kind throws JsonError naming the record and the field.
//
//   Foo Foo::fromJson(const Json& json)
//   {
//       const JsonFields in(json, "Foo");               // throws unless an object
//       Foo foo;                                        // defaults
//       in.read("name", foo.name);                      // absent/null: keeps the default
//       in.read("id", foo.id);
//       foo.mode = in.require<Mode>("mode");            // absent/null: throws
//       in.read("tags", foo.tags);
//       return foo;
//   }
//
// A record type takes part in nested reading/writing (QList<Foo>, std::optional<Foo>,
// fields of type Foo) simply by having the two members above. Other types join
// by specialising JsonCodec<T> with static read(const Json&) and write(const T&).

#include "common/EnumInfo.h"
#include "common/OrderedMap.h"
#include "common/OrderedSet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace vantorel {

using Json = nlohmann::ordered_json;

// A JSON text that cannot be read into the record it is meant for.
class JsonError final : public std::runtime_error {
public:
    // record and field may be empty when the failing value is not yet placed.
    JsonError(const QString& message, QString record = {}, QString field = {});

    // The record kind whose field failed ("AppSettingProps").
    const QString& record() const { return m_record; }
    // The field, dotted through nested records ("appSettingProps.testUrl").
    const QString& field() const { return m_field; }
    // The reason alone, without the location.
    const QString& reason() const { return m_reason; }

    // This error placed at record.field (an inner location is kept below it).
    JsonError placedAt(const QString& record, const QString& field) const;

private:
    QString m_reason;
    QString m_record;
    QString m_field;
};

namespace json {
// Throws the wrong-kind error: "expected <kind>, got <actual kind>".
[[noreturn]] void throwWrongKind(const char* expected, const Json& actual);
// Parses UTF-8 JSON text; a syntax error throws JsonError.
Json parse(const QByteArray& utf8);
Json parse(const QString& text);
Json parse(const char* utf8);
// Compact JSON text; text that is not valid UTF-8 is written with replacement characters.
QString dump(const Json& json, int indent = -1);
QByteArray dumpUtf8(const Json& json, int indent = -1);

inline QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
inline std::string toStdString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}
} // namespace json

template <class T, class Enable = void> struct JsonCodec;

template <class T>
concept JsonRecord = requires(const Json& json, const T& value)
{
    {
        T::fromJson(json)
        } -> std::same_as<T>;
    {
        value.toJson()
        } -> std::convertible_to<Json>;
};

template <class T> Json toJson(const T& value)
{
    return JsonCodec<T>::write(value);
}
// Decodes a value; a wrong kind throws JsonError without a location.
template <class T> T fromJson(const Json& json)
{
    return JsonCodec<T>::read(json);
}

template <> struct JsonCodec<bool> {
    static bool read(const Json& json)
    {
        if (!json.is_boolean())
            json::throwWrongKind("boolean", json);
        return json.get<bool>();
    }
    static Json write(bool value) { return value; }
};

// Integers: any JSON number, a fraction cut off toward zero; outside the type's range fails.
template <class T> struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T read(const Json& json)
    {
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value > std::uint64_t(std::numeric_limits<T>::max()))
                throw JsonError(QStringLiteral("integer out of range"));
            return T(value);
        }
        if (json.is_number_integer()) {
            const auto value = json.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (value < std::int64_t(std::numeric_limits<T>::min())
                    || value > std::int64_t(std::numeric_limits<T>::max()))
                    throw JsonError(QStringLiteral("integer out of range"));
            } else if (value < 0 || std::uint64_t(value) > std::uint64_t(std::numeric_limits<T>::max())) {
                throw JsonError(QStringLiteral("integer out of range"));
            }
            return T(value);
        }
        if (json.is_number_float()) {
            const double value = std::trunc(json.get<double>());
            // The upper bound is exclusive: max() as a double rounds up past the range.
            if (!std::isfinite(value) || value < double(std::numeric_limits<T>::min())
                || value >= double(std::numeric_limits<T>::max()))
                throw JsonError(QStringLiteral("integer out of range"));
            return T(value);
        }
        json::throwWrongKind("number", json);
    }
    static Json write(T value) { return value; }
};

template <class T> struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static T read(const Json& json)
    {
        if (!json.is_number())
            json::throwWrongKind("number", json);
        return json.get<T>();
    }
    static Json write(T value) { return value; }
};

template <> struct JsonCodec<QString> {
    static QString read(const Json& json)
    {
        if (!json.is_string())
            json::throwWrongKind("string", json);
        return json::toQString(json.get_ref<const std::string&>());
    }
    static Json write(const QString& value) { return json::toStdString(value); }
};

// Bytes travel as a JSON string holding them unchanged.
template <> struct JsonCodec<QByteArray> {
    static QByteArray read(const Json& json)
    {
        if (!json.is_string())
            json::throwWrongKind("string", json);
        const auto& text = json.get_ref<const std::string&>();
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    static Json write(const QByteArray& value) { return std::string(value.constData(), size_t(value.size())); }
};

template <> struct JsonCodec<Json> {
    static Json read(const Json& json) { return json; }
    static Json write(const Json& value) { return value; }
};

// Enumerations: their wire names, matched exactly.
template <NamedEnum E> struct JsonCodec<E> {
    static E read(const Json& json)
    {
        if (!json.is_string())
            json::throwWrongKind("string", json);
        const QString text = json::toQString(json.get_ref<const std::string&>());
        if (const auto value = enumFromWireName<E>(text))
            return *value;
        QString accepted;
        for (const auto value : enumValues<E>())
            accepted += (accepted.isEmpty() ? u"\"" : u", \"") % enumWireName(value) % u'"';
        throw JsonError(u"unknown " % enumTypeName<E>() % u" value \"" % text % u"\" (accepted: " % accepted % u')');
    }
    static Json write(E value) { return json::toStdString(enumWireName(value)); }
};

// Absent is null.
template <class T> struct JsonCodec<std::optional<T>> {
    static std::optional<T> read(const Json& json)
    {
        if (json.is_null())
            return std::nullopt;
        return JsonCodec<T>::read(json);
    }
    static Json write(const std::optional<T>& value) { return value ? JsonCodec<T>::write(*value) : Json(nullptr); }
};

template <class T> struct JsonCodec<QList<T>> {
    static QList<T> read(const Json& json)
    {
        if (!json.is_array())
            json::throwWrongKind("array", json);
        QList<T> result;
        result.reserve(qsizetype(json.size()));
        qsizetype index = 0;
        for (const auto& item : json) {
            try {
                result.append(JsonCodec<T>::read(item));
            } catch (const JsonError& error) {
                throw error.placedAt({}, u'[' + QString::number(index) + u']');
            }
            ++index;
        }
        return result;
    }
    static Json write(const QList<T>& value)
    {
        Json result = Json::array();
        for (const auto& item : value)
            result.push_back(JsonCodec<T>::write(item));
        return result;
    }
};

template <class T> struct JsonCodec<OrderedSet<T>> {
    static OrderedSet<T> read(const Json& json)
    {
        OrderedSet<T> result;
        for (const auto& item : JsonCodec<QList<T>>::read(json))
            result.insert(item);
        return result;
    }
    static Json write(const OrderedSet<T>& value) { return JsonCodec<QList<T>>::write(value.values()); }
};

// Maps with text keys are JSON objects, in insertion order.
template <class V> struct JsonCodec<OrderedMap<QString, V>> {
    static OrderedMap<QString, V> read(const Json& json)
    {
        if (!json.is_object())
            json::throwWrongKind("object", json);
        OrderedMap<QString, V> result;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const QString key = json::toQString(it.key());
            try {
                result.insert(key, JsonCodec<V>::read(it.value()));
            } catch (const JsonError& error) {
                throw error.placedAt({}, key);
            }
        }
        return result;
    }
    static Json write(const OrderedMap<QString, V>& value)
    {
        Json result = Json::object();
        for (const auto& [key, item] : value)
            result[json::toStdString(key)] = JsonCodec<V>::write(item);
        return result;
    }
};

template <JsonRecord R> struct JsonCodec<R> {
    static R read(const Json& json) { return R::fromJson(json); }
    static Json write(const R& value) { return value.toJson(); }
};

// The fields of one JSON object being read into a record (see the guide at the top).
class JsonFields final {
public:
    // Throws JsonError (naming the record) when json is not an object.
    JsonFields(const Json& json, const char* record);

    const Json& json() const { return m_json; }
    // The value under exactly this key, or nullptr when it is absent or null.
    const Json* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }

    // Absent or null: field unchanged (it keeps its default). Otherwise decoded, or JsonError.
    template <class T> void read(std::string_view key, T& field) const
    {
        if (const Json* value = find(key))
            field = decode<T>(key, *value);
    }
    // Absent or null: nothing.
    template <class T> std::optional<T> get(std::string_view key) const
    {
        if (const Json* value = find(key))
            return decode<T>(key, *value);
        return std::nullopt;
    }
    template <class T> T get(std::string_view key, T fallback) const
    {
        if (const Json* value = find(key))
            return decode<T>(key, *value);
        return fallback;
    }
    // Absent or null throws JsonError ("missing").
    template <class T> T require(std::string_view key) const
    {
        if (const Json* value = find(key))
            return decode<T>(key, *value);
        throw JsonError(QStringLiteral("missing"), recordName(), keyName(key));
    }

private:
    template <class T> T decode(std::string_view key, const Json& value) const
    {
        try {
            return JsonCodec<T>::read(value);
        } catch (const JsonError& error) {
            throw error.placedAt(recordName(), keyName(key));
        }
    }
    QString recordName() const { return QString::fromLatin1(m_record); }
    static QString keyName(std::string_view key) { return QString::fromUtf8(key.data(), qsizetype(key.size())); }

    const Json& m_json;
    const char* m_record;
};

} // namespace vantorel

// Lets plain nlohmann code take Qt texts: Json j = QString(...); j.get<QString>().
namespace nlohmann {
template <> struct adl_serializer<QString> {
    static void to_json(ordered_json& json, const QString& value) { json = vantorel::JsonCodec<QString>::write(value); }
    static void to_json(json& json, const QString& value) { json = vantorel::json::toStdString(value); }
    static void from_json(const ordered_json& json, QString& value)
    {
        value = vantorel::JsonCodec<QString>::read(json);
    }
};
template <> struct adl_serializer<QByteArray> {
    static void to_json(ordered_json& json, const QByteArray& value)
    {
        json = vantorel::JsonCodec<QByteArray>::write(value);
    }
    static void from_json(const ordered_json& json, QByteArray& value)
    {
        value = vantorel::JsonCodec<QByteArray>::read(json);
    }
};
template <class T> struct adl_serializer<std::optional<T>> {
    static void to_json(ordered_json& json, const std::optional<T>& value)
    {
        if (value)
            json = *value;
        else
            json = nullptr;
    }
    static void from_json(const ordered_json& json, std::optional<T>& value)
    {
        if (json.is_null())
            value.reset();
        else
            value = json.template get<T>();
    }
};
} // namespace nlohmann
