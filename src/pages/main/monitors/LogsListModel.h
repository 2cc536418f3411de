#pragma once

#include "model/protocol/Log.h"
#include "pages/main/monitors/KeyedListModel.h"

#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The shown log entries, newest first, each keyed by its arrival number.
// Not final: QML derives from element types.
class LogsListModel : public vantorel::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by LogsViewModel")
    Q_DISABLE_COPY_MOVE(LogsListModel)

public:
    enum Role { PayloadRole = Qt::UserRole + 1, LevelNameRole, LevelColourRole, HasLevelColourRole, DateTimeRole };

    using KeyedListModel::KeyedListModel;
    ~LogsListModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The rows become the entries of the numbers (newest first); entry(n) gives
    // the entry of number n and is read for new rows only.
    template <class EntryOf> void sync(const QList<quint64>& numbers, EntryOf entry)
    {
        // A few hundred entries at most leave at once.
        [[maybe_unused]] const auto leftovers = m_rows.sync(numbers, entry, *this, nullptr);
    }
    const Log& at(int row) const { return m_rows.at(row); }
    quint64 numberAt(int row) const { return m_rows.keyAt(row); }

private:
    KeyedRows<quint64, Log> m_rows;
};

} // namespace vantorel
