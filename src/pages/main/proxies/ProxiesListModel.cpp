/*
 * Serves prepared entries to QML by role and chooses for each new list between a full reset and
 * changes to single rows. setEntries() replaces the list when a key, a position or a height
 * differs, and otherwise announces only the rows whose header or cards changed, so views can keep
 * their delegates.
 */
#include "pages/main/proxies/ProxiesListModel.h"

namespace vantorel {

namespace {

QString kindText(proxies::ListItem::Kind kind)
{
    switch (kind) {
    case proxies::ListItem::Kind::header:
        return QStringLiteral("header");
    case proxies::ListItem::Kind::row:
        return QStringLiteral("row");
    case proxies::ListItem::Kind::spacer:
        break;
    }
    return QStringLiteral("spacer");
}

} // namespace

ProxiesListModel::ProxiesListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int ProxiesListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, meaning an item, has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ProxiesListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry& entry = m_entries.at(index.row());
    switch (role) {
    case KindRole:
        return kindText(entry.item.kind);
    case ItemHeightRole:
        return entry.item.height;
    case GroupIndexRole:
        return entry.item.group;
    case HeaderRole:
        return entry.header;
    case CardsRole:
        return entry.cards;
    case KeyRole:
        return entry.key;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProxiesListModel::roleNames() const
{
    return {{KindRole, "kind"}, {ItemHeightRole, "itemHeight"}, {GroupIndexRole, "groupIndex"},
        {HeaderRole, "header"}, {CardsRole, "cards"}, {KeyRole, "key"}};
}

void ProxiesListModel::setEntries(QList<Entry> entries)
{
    bool sameShape = entries.size() == m_entries.size();
    // Keys and items must agree at each place. Since an item includes its offset, unfolding a
    // group that has proxies or changing a height always leads to a reset.
    for (qsizetype i = 0; sameShape && i < entries.size(); ++i)
        sameShape = entries.at(i).key == m_entries.at(i).key && entries.at(i).item == m_entries.at(i).item;
    if (!sameShape) {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i) == m_entries.at(i))
            continue;
        m_entries[i] = entries.at(i);
        const QModelIndex at = index(int(i));
        // No roles are named, which tells views to read all of them again.
        Q_EMIT dataChanged(at, at);
    }
}

} // namespace vantorel
