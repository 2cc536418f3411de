#pragma once

#include "model/protocol/TrackerInfo.h"
#include "pages/main/monitors/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

#include <utility>

namespace vantorel {

// The shown connections or requests. A connection is keyed by its id (the
// number 0), a request by its arrival number (the id empty): the core may
// report one id more than once.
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

    // The rows become those of the keys; info(i) gives the record of keys[i].
    // Kept rows are compared (and changed in place) when compare is set.
    template <class InfoOf> void sync(const QList<Key>& keys, InfoOf info, bool compare)
    {
        m_rows.sync(keys, info, *this, compare);
    }
    const TrackerInfo& at(int row) const { return m_rows.at(row); }

private:
    KeyedRows<Key, TrackerInfo> m_rows;
};

} // namespace vantorel
