/*
 * Holds the new-ticket form's input and sends it once checked. The setters store a value and
 * signal only a real change, so views bound to them do not loop. submitTicket starts sendTicket
 * detached; that coroutine trims the text, sends the request and, on success, hands over to the
 * TicketsModel in m_list, which closes the form's route and reloads. Both m_list and m_closeRoute
 * are QPointers, so they read as null once their object is gone.
 */
#include "pages/panel/tickets/NewTicketModel.h"

#include "account/AccountApi.h"
#include "account/AccountError.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/tickets/TicketsModel.h"
#include "shell/PageRoutes.h"

namespace vantorel {

NewTicketModel::NewTicketModel(QObject* parent)
    : PanelPageModel(parent)
{
}

NewTicketModel::~NewTicketModel() = default;

void NewTicketModel::setToken(const QString& token)
{
    if (m_token == token)
        return;
    m_token = token;
    Q_EMIT tokenChanged();
}

void NewTicketModel::setSubject(const QString& subject)
{
    if (m_subject == subject)
        return;
    m_subject = subject;
    Q_EMIT subjectChanged();
}

void NewTicketModel::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void NewTicketModel::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    Q_EMIT submittingChanged();
}

QVariantList NewTicketModel::levels()
{
    // Builds one chip as a map for QML: level(2, ...) gives level 2, key "panelTicketLevelMedium"
    // and colour "amber". The values must stay within the range that selectLevel accepts.
    const auto level = [](int value, const char* key, const char* colour) {
        return QVariantMap { { QStringLiteral("level"), value }, { QStringLiteral("key"), QString::fromLatin1(key) },
            { QStringLiteral("colour"), QString::fromLatin1(colour) } };
    };
    return { level(1, "panelTicketLevelLow", "green"), level(2, "panelTicketLevelMedium", "amber"),
        level(3, "panelTicketLevelHigh", "error") };
}

TicketsModel* NewTicketModel::ticketList() const
{
    return m_list;
}

void NewTicketModel::setTicketList(TicketsModel* list)
{
    if (m_list == list)
        return;
    m_list = list;
    Q_EMIT ticketListChanged();
}

RouteHandle* NewTicketModel::closeRoute() const
{
    return m_closeRoute;
}

QObject* NewTicketModel::closeRouteObject() const
{
    return m_closeRoute;
}

void NewTicketModel::setCloseRoute(RouteHandle* route)
{
    if (m_closeRoute == route)
        return;
    m_closeRoute = route;
    Q_EMIT closeRouteChanged();
}

void NewTicketModel::selectLevel(int level)
{
    // Values outside 1 to 3 are ignored rather than clamped, so selectLevel(4) keeps the current
    // level.
    if (level < 1 || level > 3 || level == m_level)
        return;
    m_level = level;
    Q_EMIT levelChanged();
}

void NewTicketModel::submitTicket()
{
    // The coroutine runs at once up to its first suspension, so m_submitting is already set when a
    // second click arrives.
    if (m_submitting)
        return;
    runDetached(sendTicket(), QStringLiteral("new ticket"));
}

QCoro::Task<void> NewTicketModel::sendTicket()
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    const QString subject = m_subject.trimmed();
    const QString message = m_message.trimmed();
    // Both checks look at the trimmed text, so a subject of spaces counts as empty. They return
    // before the submitting state is set, so the form stays usable.
    if (subject.isEmpty()) {
        toast(texts.panelTicketSubjectEmpty(), false);
        co_return;
    }
    if (message.isEmpty()) {
        toast(texts.panelTicketMessageEmpty(), false);
        co_return;
    }
    // The form can be destroyed while the request is awaited; after that, only this pointer tells
    // whether members may still be touched.
    QPointer<NewTicketModel> self(this);
    setSubmitting(true);
    AccountApi* api = m_services.api;
    try {
        // Thrown inside the try so that a missing service is reported by the same toast as a
        // failed request.
        if (!api)
            throw AccountError(QStringLiteral("No account service"));
        QCoro::Task<Json> request = api->ticketSave(m_token, subject, m_level, message);
        const Json answer = co_await request;
        if (!self || !self->shown())
            co_return;
        if (answerSucceeded(answer)) {
            // Listeners of submitted() run before the list page closes the form's route.
            Q_EMIT submitted();
            if (m_list)
                m_list->onTicketSubmitted(m_closeRoute);
        } else {
            toast(messageOr(answer, texts.panelTicketSubmitFailed()), false);
        }
    } catch (const std::exception& error) {
        if (self && self->shown())
            toast(failureMessage(
                      texts.panelNetworkError() + QStringLiteral(": "), error, QStringLiteral("[tickets] new ticket")),
                false);
    }
    // Checked again because the form may have gone during the request.
    if (self)
        setSubmitting(false);
}

} // namespace vantorel
