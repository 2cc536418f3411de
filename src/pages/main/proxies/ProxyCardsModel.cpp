/*
 * Serves the cards of a proxy list to QML, one row per card and one role per displayed field.
 * setCards is where the rows change: it either resets the whole model or rewrites single rows, and
 * views then read the new values back through data.
 */
#include "pages/main/proxies/ProxyCardsModel.h"

namespace vantorel {

ProxyCardsModel::ProxyCardsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ProxyCardsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant ProxyCardsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    const proxies::ProxyCardInfo& card = m_cards.at(index.row());
    switch (role) {
    case NameRole:
        return card.name;
    case TypeRole:
        return card.type;
    case DescRole:
        return card.desc;
    case DelayKindRole:
        return int(card.delayKind);
    case DelayTextRole:
        return card.delayText;
    case SelectedRole:
        return card.selected;
    case PinnedRole:
        return card.pinned;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProxyCardsModel::roleNames() const
{
    return {{NameRole, "name"}, {TypeRole, "type"}, {DescRole, "desc"}, {DelayKindRole, "delayKind"},
        {DelayTextRole, "delayText"}, {SelectedRole, "selected"}, {PinnedRole, "pinned"}};
}

void ProxyCardsModel::setCards(QList<proxies::ProxyCardInfo> cards)
{
    // Names are compared by position: A, B becoming B, A resets the model just as an added card
    // does.
    bool sameNames = cards.size() == m_cards.size();
    for (qsizetype i = 0; sameNames && i < cards.size(); ++i)
        sameNames = cards.at(i).name == m_cards.at(i).name;
    if (!sameNames) {
        beginResetModel();
        m_cards = std::move(cards);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (cards.at(i) == m_cards.at(i))
            continue;
        // Stored before the signal, because views call data while handling it.
        m_cards[i] = cards.at(i);
        const QModelIndex at = index(int(i));
        Q_EMIT dataChanged(at, at);
    }
}

} // namespace vantorel
