#pragma once

#include "account/SupportTicket.h"
#include "components/OverlayStack.h"
#include "pages/panel/PanelPageModel.h"
#include "pages/panel/tickets/TicketMessageListModel.h"
#include "pages/panel/tickets/TicketsModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// One ticket's conversation: loaded with "ticket" and its id, a reply bar
// ("ticketReply") and a confirmed close ("ticketClose"). Only the newest load
// applies its answer and ends the spinner; a closed ticket shows closed at
// once, whether or not the reload after it succeeds.
class TicketDetailModel : public vantorel::PanelPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(TicketDetailModel)
    // A SupportTicket: the ticket as the list held it.
    Q_PROPERTY(QVariant ticket READ ticketValue WRITE setTicketValue NOTIFY ticketChanged)
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    // The list page, reloaded after a close.
    Q_PROPERTY(vantorel::TicketsModel* ticketList READ ticketList WRITE setTicketList NOTIFY ticketListChanged)
    Q_PROPERTY(QString subject READ subject NOTIFY ticketChanged)
    Q_PROPERTY(bool open READ open NOTIFY ticketChanged)
    Q_PROPERTY(vantorel::TicketMessageListModel* messages READ messages CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
    Q_PROPERTY(QString replyText READ replyText WRITE setReplyText NOTIFY replyTextChanged)

public:
    explicit TicketDetailModel(QObject* parent = nullptr);
    ~TicketDetailModel() override;

    const SupportTicket& ticket() const { return m_ticket; }
    QVariant ticketValue() const { return QVariant::fromValue(m_ticket); }
    void setTicketValue(const QVariant& value);
    void setTicket(const SupportTicket& ticket);
    QString token() const { return m_token; }
    void setToken(const QString& token);
    TicketsModel* ticketList() const;
    void setTicketList(TicketsModel* list);
    QString subject() const { return m_ticket.subject; }
    bool open() const { return m_ticket.isOpen(); }
    TicketMessageListModel* messages() { return &m_messages; }
    bool refreshing() const { return m_refreshing; }
    bool sending() const { return m_sending; }
    bool closing() const { return m_closing; }
    QString replyText() const { return m_replyText; }
    void setReplyText(const QString& text);
    // Where the confirmation opens; the app-wide stack when none.
    void setDialogStack(OverlayStack* stack) { m_dialogStack = stack; }

    Q_INVOKABLE void fetchTicketDetail();
    // The send button and nothing while a reply is on its way.
    Q_INVOKABLE void replyTicket();
    // The close button: asks first; nothing while a close runs.
    Q_INVOKABLE void closeTicket();

    QCoro::Task<void> loadTicket();
    QCoro::Task<void> sendReply();
    QCoro::Task<void> confirmAndClose();

Q_SIGNALS:
    void ticketChanged();
    void tokenChanged();
    void ticketListChanged();
    void refreshingChanged();
    void sendingChanged();
    void closingChanged();
    void replyTextChanged();
    // A load has shown the ticket: the conversation moves to its end.
    void scrollToLatestRequested();

protected:
    void started() override;

private:
    void setRefreshing(bool refreshing);
    void setSending(bool sending);
    void setClosing(bool closing);
    void requestScrollAfterFrame();

    SupportTicket m_ticket;
    QString m_token;
    QPointer<TicketsModel> m_list;
    TicketMessageListModel m_messages;
    bool m_refreshing = false;
    bool m_sending = false;
    bool m_closing = false;
    bool m_confirming = false;
    QString m_replyText;
    quint64 m_generation = 0;
    QPointer<OverlayStack> m_dialogStack;
};

} // namespace vantorel
