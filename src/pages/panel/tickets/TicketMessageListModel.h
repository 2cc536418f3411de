/*
 * Declares the list model that TicketDetailModel owns as a member and exposes to its page.
 */
#pragma once

#include "account/TicketMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// A ticket's conversation, oldest first.
class TicketMessageListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the conversation page's model")
    Q_DISABLE_COPY_MOVE(TicketMessageListModel)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Starts above Qt::UserRole to stay clear of Qt's built-in roles; a new role also needs a name
    // in roleNames() and a case in data().
    enum Roles { TextRole = Qt::UserRole + 1, MineRole, TimeRole };

    explicit TicketMessageListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_messages.size()); }
    // Replaces the whole conversation; a list equal to the current one changes nothing and sends
    // no signal.
    void setMessages(QList<TicketMessage> messages);

    // Month-day hour:minute of the time as held: "07-03 09:05".
    static QString formatMessageTime(const TicketMessage& message);

Q_SIGNALS:
    // Not sent when a reset leaves the number of rows the same.
    void countChanged();

private:
    // Changed only inside a model reset, which keeps attached views in step.
    QList<TicketMessage> m_messages;
};

} // namespace vantorel
