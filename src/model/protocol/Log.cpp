/*
 * Builds log entries from the app's own messages or the core's lines, stamping both with local
 * time from the same clock helper.
 */
#include "model/protocol/Log.h"

#include <QDateTime>

namespace vantorel {

QString Log::toString() const
{
    return RecordText(u"Log")
        .field(u"logLevel", logLevel)
        .field(u"payload", payload)
        .field(u"dateTime", dateTime)
        .finish();
}

QString Log::currentDateTime()
{
    // Sorts as text in time order, except when the local clock is set back.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

Log Log::now(QString payload, LogLevel level)
{
    return Log { level, std::move(payload), currentDateTime() };
}

Json Log::toJson() const
{
    Json json = Json::object();
    json["LogLevel"] = vantorel::toJson(logLevel);
    json["Payload"] = vantorel::toJson(payload);
    json["dateTime"] = vantorel::toJson(dateTime);
    return json;
}

Log Log::fromJson(const Json& json)
{
    const JsonFields in(json, "Log");
    Log log;
    in.read("LogLevel", log.logLevel);
    in.read("Payload", log.payload);
    // A time in the input is ignored, so an entry written and read again gets a new time.
    log.dateTime = currentDateTime();
    return log;
}

} // namespace vantorel
