/*
 * Bundles log entries with the filters and scroll setting of their page into one comparable,
 * hashable value.
 */
#pragma once

#include "model/RecordSupport.h"
#include "model/protocol/Log.h"

#include <optional>

namespace vantorel {

// What the logs page shows.
struct LogsState final {
    QList<Log> logs;
    // Filter words.
    QList<QString> keywords;
    QString query;
    bool autoScrollToEnd = false;

    friend bool operator==(const LogsState&, const LogsState&) = default;
    QString toString() const;
};

// Must not draw on anything operator== ignores, or equal states could hash differently.
inline size_t qHash(const LogsState& r, size_t seed = 0)
{
    return hashRecord(seed, u"LogsState", r.logs, r.keywords, r.query, r.autoScrollToEnd);
}

} // namespace vantorel
