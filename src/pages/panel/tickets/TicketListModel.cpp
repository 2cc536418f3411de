/*
 * Presents the loaded tickets to QML as a flat list of cards. TicketsModel replaces the whole list
 * through setTickets, and data() works out the badge state and date text from the ticket on each
 * request.
 */
#include "pages/panel/tickets/TicketListModel.h"

#include "account/AnswerRecords.h"

namespace vantorel {

TicketListModel::TicketListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int TicketListModel::rowCount(const QModelIndex& parent) const
{
    // A row has no children, so a valid parent gives 0, as Qt expects of a flat list.
    return parent.isValid() ? 0 : count();
}

QVariant TicketListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const SupportTicket& ticket = m_tickets.at(index.row());
    switch (role) {
    case TicketIdRole:
        return ticket.id;
    case SubjectRole:
        return ticket.subject;
    case DateRole:
        return formatTicketDate(ticket);
    case StateRole:
        // Passed as a plain int, which QML can compare with the registered State values.
        return int(stateOf(ticket));
    case OpenRole:
        return ticket.isOpen();
    default:
        return {};
    }
}

QHash<int, QByteArray> TicketListModel::roleNames() const
{
    return { { TicketIdRole, "ticketId" }, { SubjectRole, "subject" }, { DateRole, "dateText" },
        { StateRole, "ticketState" }, { OpenRole, "open" } };
}

void TicketListModel::setTickets(QList<SupportTicket> tickets)
{
    const int before = count();
    beginResetModel();
    m_tickets = std::move(tickets);
    endResetModel();
    // Replacing three tickets with three others resets the rows but sends no countChanged. The
    // signal follows the reset, so listeners read the new count.
    if (before != count())
        Q_EMIT countChanged();
}

std::optional<SupportTicket> TicketListModel::at(int row) const
{
    // Negative rows give nothing too, so a row from QML can be passed unchecked.
    if (row < 0 || row >= count())
        return std::nullopt;
    return m_tickets.at(row);
}

TicketListModel::State TicketListModel::stateOf(const SupportTicket& ticket)
{
    // Closed is decided first; whose turn it is matters only for an open ticket.
    if (!ticket.isOpen())
        return State::Closed;
    return ticket.waitsForStaff() ? State::WaitingStaff : State::WaitingUser;
}

QString TicketListModel::formatTicketDate(const SupportTicket& ticket)
{
    return formatOrderDate(ticket.createdAt);
}

} // namespace vantorel
