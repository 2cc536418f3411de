/*
 * Turns commission records into display text, one role per column, formatted each time a view
 * asks. New records replace the whole list inside a model reset, so views drop their old rows and
 * read everything again.
 */
#include "pages/panel/invites/CommissionLogListModel.h"

#include "account/AnswerRecords.h"

namespace vantorel {

CommissionLogListModel::CommissionLogListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int CommissionLogListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : count();
}

QVariant CommissionLogListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const CommissionLog& log = m_logs.at(index.row());
    switch (role) {
    case TradeNoRole:
        return vantorel::shortTradeNo(log.tradeNo);
    case DateRole:
        return formatLogDate(log.createdAt);
    case CommissionRole:
        return QString::number(log.commissionAmount, 'f', 2);
    case OrderRole:
        return QString::number(log.orderAmount, 'f', 2);
    default:
        return {};
    }
}

QHash<int, QByteArray> CommissionLogListModel::roleNames() const
{
    return { { TradeNoRole, "tradeNo" }, { DateRole, "dateText" }, { CommissionRole, "commissionText" },
        { OrderRole, "orderText" } };
}

void CommissionLogListModel::setLogs(QList<CommissionLog> logs)
{
    // The old count is taken before the move overwrites the list, so that a replacement of equal
    // length resets the rows without announcing a count.
    const int before = count();
    beginResetModel();
    m_logs = std::move(logs);
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
}

QString CommissionLogListModel::formatLogDate(const QDateTime& time)
{
    return formatOrderDate(time.toLocalTime());
}

} // namespace vantorel
