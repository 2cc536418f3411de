#pragma once

// An answer of the core made ready for the connections list off the
// user-interface thread: each connection gets the number of its id (the same
// for as long as the id is listed), a record the rows can share, and what
// changed against the answer shown before, so the list only moves pointers.

#include "model/protocol/TrackerInfo.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

namespace vantorel {

struct PreparedConnections {
    QList<TrackerInfo> infos;
    // For infos[i]: the same record, shared with the rows.
    QList<std::shared_ptr<const TrackerInfo>> records;
    QList<quint64> numbers;
    // TrackerListModel::difference against the shown record of the id; all
    // bits for an id the shown answer did not have.
    QList<unsigned> changes;
    // The number and first place of each id listed.
    QHash<QString, std::pair<quint64, qsizetype>> places;
    quint64 nextNumber = 1;
};

// Safe on any thread: reads shown, which must not change meanwhile.
PreparedConnections prepareConnections(QList<TrackerInfo> infos, const PreparedConnections& shown);

} // namespace vantorel
