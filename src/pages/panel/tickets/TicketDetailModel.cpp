/*
 * Drives one ticket's conversation. The ticket held by the list is shown first, then started()
 * loads the current one, and setTicket passes its messages on to m_messages. Replying and closing
 * are detached coroutines, each guarded by its own flag, and both await loadTicket after success
 * so the page shows the service's state. Since the page can go away at any co_await, each
 * coroutine checks a QPointer to itself before it touches members again.
 */
#include "pages/panel/tickets/TicketDetailModel.h"

#include "account/AccountApi.h"
#include "account/AccountError.h"
#include "account/AccountLog.h"
#include "account/AccountRecordError.h"
#include "common/Detached.h"
#include "components/Dialogs.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/tickets/TicketCloseDialogModel.h"
#include "pages/panel/tickets/TicketsModel.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace vantorel {

namespace {

// Throws instead of returning null, so it has to be called inside the coroutines' try blocks,
// where a missing service is handled like a failed request.
AccountApi& apiOf(const PanelPageServices& services)
{
    if (!services.api)
        throw AccountError(QStringLiteral("No account service"));
    return *services.api;
}

} // namespace

TicketDetailModel::TicketDetailModel(QObject* parent)
    : PanelPageModel(parent)
{
}

TicketDetailModel::~TicketDetailModel() = default;

void TicketDetailModel::started()
{
    // The load sends m_token and m_ticket.id, so both must be set before the page starts.
    fetchTicketDetail();
}

void TicketDetailModel::setTicketValue(const QVariant& value)
{
    // A value of another type is ignored and the current ticket stays.
    if (value.canConvert<SupportTicket>())
        setTicket(value.value<SupportTicket>());
}

void TicketDetailModel::setTicket(const SupportTicket& ticket)
{
    // A reload that brings back an identical ticket stops here, so neither the messages nor the
    // bound properties are refreshed.
    if (m_ticket == ticket)
        return;
    m_ticket = ticket;
    // The messages are replaced before ticketChanged, so its listeners find ticket and
    // conversation in step.
    m_messages.setMessages(ticket.messages);
    Q_EMIT ticketChanged();
}

void TicketDetailModel::setToken(const QString& token)
{
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT tokenChanged();
}

TicketsModel* TicketDetailModel::ticketList() const
{
    return m_list;
}

void TicketDetailModel::setTicketList(TicketsModel* list)
{
    if (m_list == list)
        return;
    m_list = list;
    Q_EMIT ticketListChanged();
}

void TicketDetailModel::setReplyText(const QString& text)
{
    if (m_replyText == text)
        return;
    m_replyText = text;
    Q_EMIT replyTextChanged();
}

void TicketDetailModel::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

void TicketDetailModel::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged();
}

void TicketDetailModel::setClosing(bool closing)
{
    if (m_closing == closing)
        return;
    m_closing = closing;
    Q_EMIT closingChanged();
}

void TicketDetailModel::requestScrollAfterFrame()
{
    QQuickItem* item = page();
    QQuickWindow* window = item ? item->window() : nullptr;
    // Without a window no frame will come, so the scroll is requested at once.
    if (!window) {
        Q_EMIT scrollToLatestRequested();
        return;
    }
    // Waiting for a drawn frame gives the view time to lay out the new messages; before that, its
    // end would still be the old one. The connection removes itself after one frame, so later
    // frames do not pull the reader back down.
    connect(window, &QQuickWindow::frameSwapped, this, &TicketDetailModel::scrollToLatestRequested,
        Qt::SingleShotConnection);
    // Asks for a frame even when nothing else needs drawing; otherwise the signal could wait
    // indefinitely.
    window->update();
}

void TicketDetailModel::fetchTicketDetail()
{
    runDetached(loadTicket(), QStringLiteral("ticket"));
}

QCoro::Task<void> TicketDetailModel::loadTicket()
{
    QPointer<TicketDetailModel> self(this);
    // Numbers each load so that only the newest counts. If load 1 is still waiting when load 2
    // starts, m_generation is 2, so load 1 drops its answer and leaves the spinner to load 2.
    const quint64 generation = ++m_generation;
    setRefreshing(true);
    const PanelPageServices services = m_services;
    try {
        QCoro::Task<Json> request = apiOf(services).ticket(m_token, m_ticket.id);
        const Json answer = co_await request;
        if (!self || generation != self->m_generation)
            co_return;
        const auto data = answer.find("data");
        // A refused answer, or one without data, leaves the shown ticket as it is and raises no
        // message.
        if (answerSucceeded(answer) && data != answer.end() && !data->is_null()) {
            if (!data->is_object())
                throw AccountRecordError(QStringLiteral("Ticket is not a JSON object"));
            setTicket(ticketFromJson(*data));
            requestScrollAfterFrame();
        }
    } catch (const std::exception& error) {
        // A failed load is only logged, since the page still has the ticket it was given or last
        // loaded.
        AccountLog::warn(QStringLiteral("[tickets] ticket load failed: ") + QString::fromUtf8(error.what()));
    }
    if (self && generation == self->m_generation)
        setRefreshing(false);
}

void TicketDetailModel::replyTicket()
{
    if (m_sending)
        return;
    runDetached(sendReply(), QStringLiteral("ticket reply"));
}

QCoro::Task<void> TicketDetailModel::sendReply()
{
    const QString text = m_replyText.trimmed();
    // A blank reply is dropped without a message, before the sending state is set.
    if (text.isEmpty())
        co_return;
    QPointer<TicketDetailModel> self(this);
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    setSending(true);
    const PanelPageServices services = m_services;
    try {
        QCoro::Task<Json> request = apiOf(services).ticketReply(m_token, m_ticket.id, text);
        const Json answer = co_await request;
        if (!self || !self->shown())
            co_return;
        if (answerSucceeded(answer)) {
            // The draft is cleared only once the service has accepted it, so a failed reply can be
            // sent again.
            setReplyText(QString());
            toast(texts.panelTicketReplySuccess());
            QCoro::Task<void> reload = loadTicket();
            // Awaited, so sending stays true until the conversation has been reloaded. loadTicket
            // handles its own request errors, so a failed reload does not show up as a failed
            // reply.
            co_await reload;
        } else {
            toast(messageOr(answer, texts.panelTicketReplyFailed()), false);
        }
    } catch (const std::exception& error) {
        if (self && self->shown())
            toast(failureMessage(
                      texts.panelNetworkError() + QStringLiteral(": "), error, QStringLiteral("[tickets] reply")),
                false);
    }
    if (self)
        setSending(false);
}

void TicketDetailModel::closeTicket()
{
    // m_confirming covers the time the dialog is open and m_closing the request after it; together
    // they keep a second click from opening another dialog.
    if (m_closing || m_confirming || !open())
        return;
    runDetached(confirmAndClose(), QStringLiteral("ticket close"));
}

QCoro::Task<void> TicketDetailModel::confirmAndClose()
{
    QPointer<TicketDetailModel> self(this);
    m_confirming = true;
    QCoro::Task<QVariant> asking = showAppDialog(new TicketCloseDialogModel(), true, m_dialogStack);
    const QVariant confirmed = co_await asking;
    if (!self)
        co_return;
    // Reset whatever the answer was, so that after a Cancel the button can ask again.
    m_confirming = false;
    // An invalid QVariant converts to false, so a dialog that ends without a value closes nothing.
    if (!confirmed.toBool() || !shown())
        co_return;
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    setClosing(true);
    const PanelPageServices services = m_services;
    try {
        QCoro::Task<Json> request = apiOf(services).ticketClose(m_token, m_ticket.id);
        const Json answer = co_await request;
        if (!self || !self->shown())
            co_return;
        if (answerSucceeded(answer)) {
            toast(texts.panelTicketCloseSuccess());
            // Closed now, even if the reload below fails.
            SupportTicket closed = m_ticket;
            // A load may have replaced m_ticket during the request; a status that already counts
            // as closed is kept.
            if (closed.isOpen())
                closed.status = 1;
            setTicket(closed);
            // The list reloads on its own and is not awaited; m_list is null if that page is gone.
            if (m_list)
                m_list->fetchTickets();
            QCoro::Task<void> reload = loadTicket();
            co_await reload;
        } else {
            toast(messageOr(answer, texts.panelTicketCloseFailed()), false);
        }
    } catch (const std::exception& error) {
        if (self && self->shown())
            toast(failureMessage(
                      texts.panelNetworkError() + QStringLiteral(": "), error, QStringLiteral("[tickets] close")),
                false);
    }
    if (self)
        setClosing(false);
}

} // namespace vantorel
