#pragma once

#include "account/SupportTicket.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

// The ticket cards of the list page, in the order the service sent them.
class TicketListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the tickets page's model")
    Q_DISABLE_COPY_MOVE(TicketListModel)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // What the card's badge says: the open ticket's reply state, or closed.
    enum class State { WaitingStaff, WaitingUser, Closed };
    Q_ENUM(State)

    enum Roles { TicketIdRole = Qt::UserRole + 1, SubjectRole, DateRole, StateRole, OpenRole };

    explicit TicketListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_tickets.size()); }
    const QList<SupportTicket>& tickets() const { return m_tickets; }
    void setTickets(QList<SupportTicket> tickets);
    // None past the end.
    std::optional<SupportTicket> at(int row) const;

    static State stateOf(const SupportTicket& ticket);
    // Year/month/day of the creation time as held: "2024/03/07".
    static QString formatTicketDate(const SupportTicket& ticket);

Q_SIGNALS:
    void countChanged();

private:
    QList<SupportTicket> m_tickets;
};

} // namespace vantorel
