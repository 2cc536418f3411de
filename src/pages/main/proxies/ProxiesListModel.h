#pragma once

// The flat items of the list layout: group headers, spacers and rows of
// cards, each with its height given up front. Items that keep their place
// announce only their own changes.

#include "pages/main/proxies/ProxiesLayoutMath.h"

#include <QAbstractListModel>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class ProxiesListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProxiesViewModel")
    Q_DISABLE_COPY_MOVE(ProxiesListModel)

public:
    enum Role { KindRole = Qt::UserRole + 1, ItemHeightRole, GroupIndexRole, HeaderRole, CardsRole, KeyRole };

    struct Entry {
        proxies::ListItem item;
        QString key;
        QVariantMap header;
        QVariantList cards;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit ProxiesListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(QList<Entry> entries);
    const QList<Entry>& entries() const { return m_entries; }

private:
    QList<Entry> m_entries;
};

} // namespace vantorel
