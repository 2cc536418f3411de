#pragma once

#include "common/BackgroundTask.h"
#include "model/protocol/TrackerInfo.h"
#include "pages/main/monitors/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <utility>

namespace vantorel {

// The shown connections or requests. A connection is keyed by its id, or by
// a number its page gives each id, a request by its arrival number (the id
// empty): the core may report one id more than once.
// Not final: QML derives from element types.
class TrackerListModel : public vantorel::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the connections and requests view models")
    Q_DISABLE_COPY_MOVE(TrackerListModel)

public:
    using Key = std::pair<quint64, QString>;
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, ChainsRole, TrackerIdRole };

    using KeyedListModel::KeyedListModel;
    ~TrackerListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows become those of the keys; info(i) gives the record of keys[i]
    // (a reference, copied, or a shared pointer, shared with the row). Kept
    // rows are compared (and changed in place, only the roles whose text
    // differs) when compare is set. The records replaced or removed are let
    // go off this thread.
    template <class InfoOf> void sync(const QList<Key>& keys, InfoOf info, bool compare)
    {
        if (compare)
            release(m_rows.sync(keys, info, *this,
                [&info](const TrackerInfo& shown, qsizetype at) { return difference(shown, record(info(at))); }));
        else
            release(m_rows.sync(keys, info, *this, nullptr));
    }
    // The rows' keys, for a plan made off this thread (planRows), which fits
    // the rows only while rowsRevision() is the same.
    const QList<Key>& keys() const { return m_rows.keys(); }
    quint64 rowsRevision() const { return m_rows.revision(); }
    // Replays such a plan: no key is hashed here. info(i) as for sync.
    template <class InfoOf> void apply(const RowPlan<Key>& plan, InfoOf info)
    {
        release(m_rows.apply(plan, info, *this));
    }
    const TrackerInfo& at(int row) const { return m_rows.at(row); }

    // What differs between two records, as roles' bits (0: nothing); a
    // difference that no role shows counts as all of them.
    static unsigned difference(const TrackerInfo& shown, const TrackerInfo& next);

protected:
    QList<int> changedRoles(unsigned what) const override;

private:
    using Rows = KeyedRows<Key, TrackerInfo>;
    static const TrackerInfo& record(const TrackerInfo& info) { return info; }
    static const TrackerInfo& record(const std::shared_ptr<const TrackerInfo>& info) { return *info; }
    static void release(Rows::Leftovers leftovers)
    {
        if (!leftovers.empty())
            releaseInBackground(std::move(leftovers));
    }

    Rows m_rows;
};

} // namespace vantorel
