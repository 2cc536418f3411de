#pragma once

#include "model/RecordSupport.h"

namespace vantorel {

// One log entry, from the core or from the app itself.
struct Log final {
    LogLevel logLevel = LogLevel::info;
    QString payload;
    // Local time at which the entry was made or read: YYYY-MM-DD hh:mm:ss.
    QString dateTime;

    friend bool operator==(const Log&, const Log&) = default;
    QString toString() const;

    // An entry made now.
    static Log now(QString payload, LogLevel level = LogLevel::info);
    // The current local time in the entry's form.
    static QString currentDateTime();

    // "LogLevel", "Payload", "dateTime".
    Json toJson() const;
    // The time is never taken from the line: dateTime is the time of reading.
    static Log fromJson(const Json& json);
};

inline size_t qHash(const Log& r, size_t seed = 0)
{
    return hashRecord(seed, u"Log", r.logLevel, r.payload, r.dateTime);
}

} // namespace vantorel
