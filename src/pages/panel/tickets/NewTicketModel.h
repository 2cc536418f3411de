#pragma once

#include "pages/panel/PanelPageModel.h"
#include "pages/panel/tickets/TicketsModel.h"
#include "shell/PageRoutes.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The new-ticket form: a subject, a level from 1 to 3 and a description,
// sent as "ticketSave"; an accepted ticket goes back to the list page.
class NewTicketModel : public vantorel::PanelPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(NewTicketModel)
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(int level READ level NOTIFY levelChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    // The chips in order: level, message key and colour role ("green", "amber", "error").
    Q_PROPERTY(QVariantList levels READ levels CONSTANT)
    // Who hears of an accepted ticket, and the form's own route.
    Q_PROPERTY(vantorel::TicketsModel* ticketList READ ticketList WRITE setTicketList NOTIFY ticketListChanged)
    Q_PROPERTY(QObject* closeRoute READ closeRouteObject WRITE setCloseRouteObject NOTIFY closeRouteChanged)

public:
    explicit NewTicketModel(QObject* parent = nullptr);
    ~NewTicketModel() override;

    QString token() const { return m_token; }
    void setToken(const QString& token);
    QString subject() const { return m_subject; }
    void setSubject(const QString& subject);
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    int level() const { return m_level; }
    bool submitting() const { return m_submitting; }
    static QVariantList levels();
    TicketsModel* ticketList() const;
    void setTicketList(TicketsModel* list);
    RouteHandle* closeRoute() const;
    void setCloseRoute(RouteHandle* route);
    QObject* closeRouteObject() const;
    void setCloseRouteObject(QObject* route) { setCloseRoute(qobject_cast<RouteHandle*>(route)); }

    Q_INVOKABLE void selectLevel(int level);
    // The submit button; nothing while a submission runs.
    Q_INVOKABLE void submitTicket();

    QCoro::Task<void> sendTicket();

Q_SIGNALS:
    void tokenChanged();
    void subjectChanged();
    void messageChanged();
    void levelChanged();
    void submittingChanged();
    void ticketListChanged();
    void closeRouteChanged();
    // The service accepted the ticket.
    void submitted();

private:
    void setSubmitting(bool submitting);

    QString m_token;
    QString m_subject;
    QString m_message;
    int m_level = 1;
    bool m_submitting = false;
    QPointer<TicketsModel> m_list;
    QPointer<RouteHandle> m_closeRoute;
};

} // namespace vantorel
