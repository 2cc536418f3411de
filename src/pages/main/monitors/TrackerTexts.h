#pragma once

// What the connections and requests pages read of a connection: the search
// filter, the row's texts and the rows of its details.

#include "common/Formatting.h"
#include "model/protocol/TrackerInfo.h"
#include "model/state/TrackerInfosState.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vantorel {

// The query, trimmed, is split at blanks; every part must be found, ignoring
// case, in the network, the host, the destination IP, the process or the
// chain names joined without separator (so two chip names joined by a blank
// find connections that pass through both). Every keyword must be one of the
// chain names or the process.
bool matchesTrackerFilter(const TrackerInfo& info, const QString& query, const QStringList& keywords = {});
// The same over many records: the query split once.
QStringList trackerQueryParts(const QString& query);
bool matchesTrackerParts(const TrackerInfo& info, const QStringList& parts, const QStringList& keywords);
QList<TrackerInfo> filterTrackerInfos(const TrackerInfosState& state);

// network://host/destinationIP:port, the empty ones of host and IP left out.
QString trackerTitle(const TrackerInfo& info);
// The process, with "(uid)" when the uid is not 0, trimmed.
QString trackerProcessText(const Metadata& metadata);
// Age · process · up ↑ down ↓ (the process part only when there is one).
QString trackerSubtitle(const TrackerInfo& info, const QDateTime& now = QDateTime::currentDateTime(),
    const RelativeTimeTexts& texts = englishRelativeTimeTexts());

struct DetailRow {
    // The message key of the label.
    QString labelKey;
    QString value;

    friend bool operator==(const DetailRow&, const DetailRow&) = default;
};
// The rows of the detail view that apply, in order; the proxy chains (always
// last, shown as chips) are not among them.
QList<DetailRow> connectionDetailRows(const TrackerInfo& info);

} // namespace vantorel
