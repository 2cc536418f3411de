/*
 * Sends an e-mail code and holds the button back until another may be requested. send() passes
 * only when canSend() allows it and starts sendCode() detached; that checks the address, awaits
 * the request and, on success, starts the countdown that tick() runs down. The label and canSend()
 * derive from m_sending and m_countdown, so each change of these is followed by changed().
 */
#include "pages/panel/auth/EmailCodeSender.h"

#include "account/AccountApi.h"
#include "common/Detached.h"
#include "components/PanelToasts.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/auth/AuthChecks.h"
#include "pages/panel/auth/AuthRequests.h"

namespace vantorel {

EmailCodeSender::EmailCodeSender(QString failurePrefix, QObject* parent)
    : QObject(parent)
    , m_prefix(std::move(failurePrefix))
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &EmailCodeSender::tick);
}

QString EmailCodeSender::label() const
{
    if (m_sending)
        return {};
    // At 0 the button offers sending again; from 60 down to 1 it shows the number, such as "59s".
    if (m_countdown <= 0)
        return l10n::AppLocalizations::current().panelSendCode();
    return QString::number(m_countdown) + u's';
}

void EmailCodeSender::send(const QString& email)
{
    if (!canSend())
        return;
    runDetached(sendCode(email), QStringLiteral("send e-mail code"));
}

QCoro::Task<void> EmailCodeSender::sendCode(QString email)
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    email = email.trimmed();
    if (email.isEmpty()) {
        showPageToast(this, texts.panelEnterEmail(), false);
        co_return;
    }
    if (!isValidEmail(email)) {
        showPageToast(this, texts.panelInvalidEmail(), false);
        co_return;
    }
    // Without services or an API the request ends silently, before the busy state is set, so the
    // button stays usable.
    AccountApi* api = m_services ? m_services->api : nullptr;
    if (!api)
        co_return;
    // The sender may be deleted with its page during the request, so members are touched after the
    // wait only while this pointer holds.
    QPointer<EmailCodeSender> self(this);
    m_sending = true;
    Q_EMIT changed();
    try {
        QCoro::Task<Json> sending = api->sendEmailVerify(email);
        const Json answer = co_await sending;
        if (self) {
            if (answerSucceeded(answer)) {
                showPageToast(self, QStringLiteral("验证码已发送，请查收邮件"), true);
                // Only an accepted request starts the countdown; after a refusal or an exception
                // the user can retry at once. It starts before m_sending is cleared, so canSend()
                // never turns true in between.
                self->startCodeCountdown();
            } else {
                showPageToast(self, messageOr(answer, texts.panelSendFailed()), false);
            }
        }
    } catch (const std::exception& error) {
        if (self)
            showPageToast(self, failureText(m_prefix, error, QStringLiteral("[Login] e-mail code request")), false);
    }
    if (self) {
        m_sending = false;
        Q_EMIT changed();
    }
}

void EmailCodeSender::startCodeCountdown()
{
    // Stopping first gives a restarted countdown a full first second.
    m_timer.stop();
    m_countdown = kCountdownSeconds;
    Q_EMIT changed();
    m_timer.start();
}

void EmailCodeSender::tick()
{
    // With one tick a second, 60 reaches 0 on the sixtieth tick; the timer stops there, so the
    // count does not go below zero.
    --m_countdown;
    if (m_countdown <= 0)
        m_timer.stop();
    Q_EMIT changed();
}

} // namespace vantorel
