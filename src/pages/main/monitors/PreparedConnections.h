#pragma once

// An answer of the core made ready for the connections list off the
// user-interface thread: each connection gets the number of its id (the same
// for as long as the id is listed), a record the rows can share, and what
// changed against the answer shown before, so the list only moves pointers.

#include "model/protocol/TrackerInfo.h"
#include "components/KeyedRows.h"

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

    // The rows the query lets through: the number of each and its place in
    // infos, and the steps from the rows shown to them.
    QList<std::pair<quint64, QString>> rowKeys;
    QList<qsizetype> rowPlaces;
    RowPlan<std::pair<quint64, QString>> plan;
};

// Safe on any thread: reads shown, which must not change meanwhile.
PreparedConnections prepareConnections(QList<TrackerInfo> infos, const PreparedConnections& shown);

// Fills in the rows of prepared that match the query's parts and the
// keywords, and the plan from the rows keyed by shownRows. Safe on any thread.
void planConnectionRows(PreparedConnections& prepared, const QList<std::pair<quint64, QString>>& shownRows,
                        const QStringList& parts, const QStringList& keywords);

} // namespace vantorel
