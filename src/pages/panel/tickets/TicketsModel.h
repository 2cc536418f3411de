#pragma once

#include "pages/panel/PanelPageModel.h"
#include "pages/panel/tickets/TicketListModel.h"
#include "shell/PageRoutes.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The support tickets list: loads the user's tickets, opens the form and a
// ticket's conversation, and reloads when either reports a change. Only the
// newest load applies its answer and ends the spinner.
class TicketsModel : public vantorel::PanelPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(TicketsModel)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(vantorel::TicketListModel* tickets READ tickets CONSTANT)

public:
    explicit TicketsModel(QObject* parent = nullptr);
    ~TicketsModel() override;

    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    TicketListModel* tickets() { return &m_tickets; }
    QString token() const { return m_token; }

    // The refresh button: nothing while a load runs.
    Q_INVOKABLE void refresh();
    // Pull-to-refresh, Retry, and the reports of the pages it opened.
    Q_INVOKABLE void fetchTickets();
    Q_INVOKABLE void openNewTicketPage();
    Q_INVOKABLE void openTicketDetail(int row);
    // The form's report of an accepted ticket: closes the form while it is
    // on top, reloads, and says so.
    Q_INVOKABLE void onTicketSubmitted(vantorel::RouteHandle* formRoute);

    QCoro::Task<void> loadTickets();

Q_SIGNALS:
    void loadingChanged();
    void errorTextChanged();

protected:
    void started() override;

private:
    void setLoading(bool loading);
    void setErrorText(const QString& text);

    TicketListModel m_tickets;
    QString m_token;
    bool m_loading = true;
    QString m_errorText;
    quint64 m_generation = 0;
};

} // namespace vantorel
