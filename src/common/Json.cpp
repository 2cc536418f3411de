/*
 * Reports JSON failures as JsonError and gives field readers a checked view of an object. Errors
 * start at the failing value and gain their location on the way out, as each enclosing level
 * catches them and rethrows the result of placedAt().
 */
#include "common/Json.h"

namespace vantorel {

namespace {
QString describe(const QString& reason, const QString& record, const QString& field)
{
    if (record.isEmpty() && field.isEmpty())
        return reason;
    if (record.isEmpty())
        return field % u": " % reason;
    if (field.isEmpty())
        return record % u": " % reason;
    return record % u'.' % field % u": " % reason;
}
} // namespace

// The base is initialised first, so describe() sees record and field before they are moved into
// the members.
JsonError::JsonError(const QString& message, QString record, QString field)
    : std::runtime_error(describe(message, record, field).toStdString())
    , m_reason(message)
    , m_record(std::move(record))
    , m_field(std::move(field))
{
}

JsonError JsonError::placedAt(const QString& record, const QString& field) const
{
    // The inner location stays below the outer field: "appSettingProps.testUrl", "tags.[2]".
    QString path = field;
    if (!m_field.isEmpty())
        path = path.isEmpty() ? m_field : path % u'.' % m_field;
    // Built from the bare reason, since what() already holds the old location and would repeat it.
    // An outer record name replaces the inner one.
    return JsonError(m_reason, record.isEmpty() ? m_record : record, path);
}

namespace json {

void throwWrongKind(const char* expected, const Json& actual)
{
    throw JsonError(u"expected " % QLatin1String(expected) % u", got " % QLatin1String(actual.type_name()));
}

Json parse(const QByteArray& utf8)
{
    try {
        return Json::parse(utf8.constBegin(), utf8.constEnd());
    } catch (const Json::exception& error) {
        throw JsonError(u"invalid JSON: " % QString::fromUtf8(error.what()));
    }
}

Json parse(const QString& text)
{
    return parse(text.toUtf8());
}

QByteArray dumpUtf8(const Json& json, int indent)
{
    // The replace handler matters because byte arrays are stored as strings unchanged; by default,
    // dump() throws on invalid UTF-8.
    const std::string text = json.dump(indent, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString dump(const Json& json, int indent)
{
    return QString::fromUtf8(dumpUtf8(json, indent));
}

} // namespace json

JsonFields::JsonFields(const Json& json, const char* record)
    : m_json(json)
    , m_record(record)
{
    // The object is held by reference, so it must outlive this reader.
    if (!json.is_object())
        throw JsonError(u"expected object, got " % QLatin1String(json.type_name()), QString::fromLatin1(record));
}

const Json* JsonFields::find(std::string_view key) const
{
    const auto it = m_json.find(key);
    if (it == m_json.end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace vantorel
