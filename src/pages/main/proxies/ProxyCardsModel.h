#pragma once

// The cards of one group's grid (tab layout). A change that keeps the proxy
// names in place announces only the rows that differ, so a delay result
// redraws one card.

#include "pages/main/proxies/ProxyCardInfo.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class ProxyCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ProxiesViewModel")
    Q_DISABLE_COPY_MOVE(ProxyCardsModel)

public:
    enum Role { NameRole = Qt::UserRole + 1, TypeRole, DescRole, DelayKindRole, DelayTextRole, SelectedRole, PinnedRole };

    explicit ProxyCardsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCards(QList<proxies::ProxyCardInfo> cards);
    const QList<proxies::ProxyCardInfo>& cards() const { return m_cards; }

private:
    QList<proxies::ProxyCardInfo> m_cards;
};

} // namespace vantorel
