/*
 * Turns a new list of connections into filtered rows and the steps that lead to them, in two
 * passes. prepareConnections fills lists that run parallel to infos; planConnectionRows reads them
 * by index, so it has to run second on the same object. The second pass clears its own rows first
 * and can be repeated with another query.
 */
#include "pages/main/monitors/PreparedConnections.h"

#include "pages/main/monitors/TrackerListModel.h"
#include "pages/main/monitors/TrackerTexts.h"

namespace vantorel {

PreparedConnections prepareConnections(QList<TrackerInfo> infos, const PreparedConnections& shown)
{
    PreparedConnections next;
    next.infos = std::move(infos);
    // Carried on from the shown answer, so a number already given is not handed to another id.
    next.nextNumber = shown.nextNumber;
    const qsizetype count = next.infos.size();
    next.records.reserve(count);
    next.numbers.reserve(count);
    next.changes.reserve(count);
    next.places.reserve(count);
    // If the shown answer has a as 1 and the next number is 2, the answer a, b, a gets the numbers
    // 1, 2, 1 and leaves the next number at 3.
    for (qsizetype i = 0; i < count; ++i) {
        const TrackerInfo& info = next.infos.at(i);
        next.records.append(std::make_shared<const TrackerInfo>(info));
        if (const auto repeated = next.places.constFind(info.id); repeated != next.places.cend()) {
            // A repeated id: its first place is the row.
            next.numbers.append(repeated->first);
            next.changes.append(0);
            continue;
        }
        quint64 number = 0;
        unsigned changes = ~0U;
        if (const auto before = shown.places.constFind(info.id); before != shown.places.cend()) {
            number = before->first;
            changes = TrackerListModel::difference(shown.infos.at(before->second), info);
        } else {
            // An id that was missing from the shown answer and comes back also gets a new number,
            // since only that answer is searched.
            number = next.nextNumber++;
        }
        next.places.insert(info.id, {number, i});
        next.numbers.append(number);
        next.changes.append(changes);
    }
    return next;
}

void planConnectionRows(PreparedConnections& prepared, const QList<std::pair<quint64, QString>>& shownRows,
                        const QStringList& parts, const QStringList& keywords)
{
    const QList<TrackerInfo>& infos = prepared.infos;
    prepared.rowKeys.clear();
    prepared.rowPlaces.clear();
    prepared.rowKeys.reserve(infos.size());
    prepared.rowPlaces.reserve(infos.size());
    for (qsizetype i = 0; i < infos.size(); ++i) {
        if (!matchesTrackerParts(infos.at(i), parts, keywords))
            continue;
        prepared.rowKeys.append({prepared.numbers.at(i), QString()});
        prepared.rowPlaces.append(i);
    }
    // The callback gets a position among the filtered rows, while changes is indexed by place in
    // infos. If places 0 and 2 passed the filter, row 1 reads changes[2].
    prepared.plan = planRows(shownRows, prepared.rowKeys,
        [&prepared](qsizetype, qsizetype at) { return prepared.changes.at(prepared.rowPlaces.at(at)); });
}

} // namespace vantorel
