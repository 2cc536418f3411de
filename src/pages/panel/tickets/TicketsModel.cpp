/*
 * Loads the ticket list and opens the pages that belong to it. started() takes the cached token,
 * and loadTickets fills m_tickets or sets the error text. The form and conversation pages receive
 * the token and a pointer to this model, through which they call back to have the list reloaded
 * after a submission or a close.
 */
#include "pages/panel/tickets/TicketsModel.h"

#include "account/AccountApi.h"
#include "account/AccountError.h"
#include "account/AccountLog.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/tickets/TicketRoutes.h"
#include "shell/PageRoutes.h"

#include <QPointer>

namespace vantorel {

TicketsModel::TicketsModel(QObject* parent)
    : PanelPageModel(parent)
{
}

TicketsModel::~TicketsModel() = default;

void TicketsModel::started()
{
    // Read before the first load, which sends it; the pushed pages are given the same token.
    m_token = cachedToken();
    fetchTickets();
}

void TicketsModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void TicketsModel::setErrorText(const QString& text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void TicketsModel::refresh()
{
    // A manual refresh is ignored while a load runs. fetchTickets has no such check, because after
    // a submission or a close the running load may bring an outdated list.
    if (m_loading)
        return;
    fetchTickets();
}

void TicketsModel::fetchTickets()
{
    runDetached(loadTickets(), QStringLiteral("ticket list"));
}

QCoro::Task<void> TicketsModel::loadTickets()
{
    // A page that is not shown sends no request and keeps its state.
    if (!shown())
        co_return;
    QPointer<TicketsModel> self(this);
    // Makes earlier loads stale: if load 3 is waiting and load 4 starts, load 3 finds 4 in
    // m_generation and changes neither the list nor the spinner.
    const quint64 generation = ++m_generation;
    setLoading(true);
    // Clears only the error; the old tickets stay in place until new ones arrive.
    setErrorText(QString());
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    AccountApi* api = m_services.api;
    const QString token = m_token;
    try {
        if (!api)
            throw AccountError(QStringLiteral("No account service"));
        QCoro::Task<Json> request = api->tickets(token);
        const Json answer = co_await request;
        if (!self || generation != self->m_generation)
            co_return;
        if (answerSucceeded(answer)) {
            const auto data = answer.find("data");
            // A successful answer without an array leaves the current tickets unchanged; an empty
            // array clears them.
            if (data != answer.end() && data->is_array()) {
                // Decoded into a separate list first, so an entry that throws leaves the shown
                // tickets whole and ends in the error text.
                QList<SupportTicket> tickets;
                for (const Json& entry : *data)
                    tickets.append(ticketFromJson(entry));
                m_tickets.setTickets(std::move(tickets));
            }
        } else {
            setErrorText(messageOr(answer, texts.panelTicketLoadFailed()));
        }
    } catch (const std::exception& error) {
        // A stale load must not put its error over the result of a newer one.
        if (self && generation == self->m_generation && self->shown())
            setErrorText(failureMessage(
                texts.panelNetworkError() + QStringLiteral(": "), error, QStringLiteral("[tickets] ticket list")));
    }
    if (self && generation == self->m_generation)
        setLoading(false);
}

void TicketsModel::openNewTicketPage()
{
    pushPage(newTicketPageSource(),
        { { QStringLiteral("token"), m_token },
            { QStringLiteral("ticketList"), QVariant::fromValue<QObject*>(this) } });
}

void TicketsModel::openTicketDetail(int row)
{
    const std::optional<SupportTicket> ticket = m_tickets.at(row);
    // The row may no longer exist if a reload shortened the list; then no page opens.
    if (!ticket)
        return;
    // The page gets its own copy of the ticket, so later reloads of the list do not alter what it
    // shows.
    pushPage(ticketDetailPageSource(),
        { { QStringLiteral("ticket"), QVariant::fromValue(*ticket) }, { QStringLiteral("token"), m_token },
            { QStringLiteral("ticketList"), QVariant::fromValue<QObject*>(this) } });
}

void TicketsModel::onTicketSubmitted(RouteHandle* formRoute)
{
    // The route may be null, as when the form was given none; the list is reloaded either way.
    if (formRoute)
        formRoute->close();
    fetchTickets();
    toast(l10n::AppLocalizations::current().panelTicketSubmitSuccess());
}

} // namespace vantorel
