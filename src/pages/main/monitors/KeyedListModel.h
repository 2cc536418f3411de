#pragma once

// A list model whose rows change only through KeyedRows: ranges, moves and
// in-place changes, never a reset.

#include "components/KeyedRows.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class KeyedListModel : public QAbstractListModel, protected RowOps {
    Q_OBJECT
    QML_ANONYMOUS
    Q_DISABLE_COPY_MOVE(KeyedListModel)

public:
    using QAbstractListModel::QAbstractListModel;
    ~KeyedListModel() override;

protected:
    void beginInsert(qsizetype first, qsizetype last) override { beginInsertRows({}, int(first), int(last)); }
    void endInsert() override { endInsertRows(); }
    void beginRemove(qsizetype first, qsizetype last) override { beginRemoveRows({}, int(first), int(last)); }
    void endRemove() override { endRemoveRows(); }
    void beginMove(qsizetype from, qsizetype to) override { beginMoveRows({}, int(from), int(from), {}, int(to)); }
    void endMove() override { endMoveRows(); }
    void changed(qsizetype first, qsizetype last, unsigned what) override
    {
        Q_EMIT dataChanged(index(int(first)), index(int(last)), changedRoles(what));
    }
    // The roles that a change the model's comparison reported touches; none: all.
    virtual QList<int> changedRoles(unsigned what) const
    {
        Q_UNUSED(what)
        return {};
    }
};

} // namespace vantorel
