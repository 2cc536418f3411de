/*
 * Presents a ticket's messages as flat rows with text, side and time. TicketDetailModel::setTicket
 * passes in the whole conversation each time, and setMessages decides whether the view has to be
 * reset.
 */
#include "pages/panel/tickets/TicketMessageListModel.h"

namespace vantorel {

TicketMessageListModel::TicketMessageListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int TicketMessageListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TicketMessageListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const TicketMessage& message = m_messages.at(index.row());
    switch (role) {
    case TextRole:
        return message.text;
    case MineRole:
        return message.mine;
    case TimeRole:
        return formatMessageTime(message);
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketMessageListModel::roleNames() const
{
    return { { TextRole, "text" }, { MineRole, "mine" }, { TimeRole, "timeText" } };
}

void TicketMessageListModel::setMessages(QList<TicketMessage> messages)
{
    // When only the ticket's status changed, as after a close, the messages are equal and the view
    // is not reset, which would rebuild its rows.
    if (messages == m_messages)
        return;
    const int before = count();
    beginResetModel();
    m_messages = std::move(messages);
    endResetModel();
    // Sent after the reset has ended, so listeners read the new count, and only when the number of
    // messages differs.
    if (before != count())
        Q_EMIT countChanged();
}

QString TicketMessageListModel::formatMessageTime(const TicketMessage& message)
{
    // Case matters in the format: MM is the month, mm the minutes, and HH the 24-hour clock.
    return message.createdAt.toString(QStringLiteral("MM-dd HH:mm"));
}

} // namespace vantorel
