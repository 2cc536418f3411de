#pragma once

// A list model whose rows change only through KeyedRows: ranges, moves and
// in-place changes, never a reset.

#include "components/KeyedRows.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class KeyedListModel : public QAbstractListModel, protected ListRowOps<KeyedListModel> {
    Q_OBJECT
    QML_ANONYMOUS
    Q_DISABLE_COPY_MOVE(KeyedListModel)
    friend class ListRowOps<KeyedListModel>;

public:
    using QAbstractListModel::QAbstractListModel;
    ~KeyedListModel() override;
};

} // namespace vantorel
