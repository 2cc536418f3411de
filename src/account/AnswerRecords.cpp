/*
 * Reads typed members out of one JSON record. The member readers go through present(), which
 * answers a missing key, a null member and a record that is no object alike with nothing, so the
 * caller's fallback applies. A number, integer or boolean of another kind ends in wrongKind(),
 * while the text and time readers take any kind.
 */
#include "account/AnswerRecords.h"

#include "common/JsonNumber.h"

namespace vantorel::answerrecord {

namespace {

const Json* present(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    // The returned pointer points into the caller's record and holds only while that record lives
    // unchanged.
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

[[noreturn]] void wrongKind(const char* key, const char* kind)
{
    throw AccountRecordError(QStringLiteral("Member \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(kind)));
}

} // namespace

QString textForm(const Json& value)
{
    // Texts are taken out first because dump() would put quotes around them.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString textMember(const Json& object, const char* key, const QString& fallback)
{
    const Json* value = present(object, key);
    return value ? textForm(*value) : fallback;
}

double numberMember(const Json& object, const char* key, double fallback)
{
    const Json* value = present(object, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        wrongKind(key, "a number");
    return value->get<double>();
}

qint64 integerMember(const Json& object, const char* key, qint64 fallback)
{
    const Json* value = present(object, key);
    if (!value)
        return fallback;
    if (!value->is_number())
        wrongKind(key, "a number");
    const std::optional<qint64> whole = json::wholeNumberOf(*value);
    if (!whole)
        wrongKind(key, "a number in range");
    return *whole;
}

bool boolMember(const Json& object, const char* key, bool fallback)
{
    const Json* value = present(object, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        wrongKind(key, "true or false");
    return value->get<bool>();
}

const Json& requireObject(const Json& value, const QString& what)
{
    if (!value.is_object())
        throw AccountRecordError(QStringLiteral("%1 is not a JSON object").arg(what));
    return value;
}

QDateTime timeMember(const Json& object, const char* key, const QDateTime& now)
{
    const Json* value = present(object, key);
    if (!value)
        return now;
    // Only integers count as seconds; 1.5 goes on as the text "1.5", which is no ISO time and
    // gives `now`.
    if (value->is_number_integer())
        return QDateTime::fromSecsSinceEpoch(value->get<qint64>());
    const QDateTime parsed = QDateTime::fromString(textForm(*value).trimmed(), Qt::ISODateWithMs);
    return parsed.isValid() ? parsed : now;
}

} // namespace vantorel::answerrecord

namespace vantorel {

QString shortTradeNo(const QString& tradeNo)
{
    // Up to 12 characters the 8 leading and 4 trailing ones would touch or overlap; 16 characters
    // become 13 with the ellipsis.
    if (tradeNo.size() <= 12)
        return tradeNo;
    return tradeNo.left(8) + QChar(0x2026) + tradeNo.right(4);
}

QString formatOrderDate(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace vantorel
