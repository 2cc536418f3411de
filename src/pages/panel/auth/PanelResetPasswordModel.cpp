#include "pages/panel/auth/PanelResetPasswordModel.h"

#include "account/AccountApi.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthChecks.h"
#include "pages/panel/auth/AuthRequests.h"

#include <QPointer>
#include <QTimer>

#include <qcorotimer.h>

namespace vantorel {

PanelResetPasswordModel::PanelResetPasswordModel(QObject* parent)
    : AuthPageModel(parent)
    , m_sender(new EmailCodeSender(QStringLiteral("网络请求失败: "), this))
{
}

PanelResetPasswordModel::~PanelResetPasswordModel() = default;

#define VT_SETTER(name, member)                                                                                        \
    void PanelResetPasswordModel::name(const QString& text)                                                            \
    {                                                                                                                  \
        if (member == text)                                                                                            \
            return;                                                                                                    \
        member = text;                                                                                                 \
        Q_EMIT formChanged();                                                                                          \
    }
VT_SETTER(setEmail, m_email)
VT_SETTER(setEmailCode, m_code)
VT_SETTER(setPassword, m_password)
VT_SETTER(setConfirm, m_confirm)
#undef VT_SETTER

int PanelResetPasswordModel::passwordLevel() const
{
    return passwordStrength(m_password.trimmed());
}

int PanelResetPasswordModel::confirmLevel() const
{
    return passwordStrength(m_confirm.trimmed());
}

void PanelResetPasswordModel::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    Q_EMIT submittingChanged();
}

void PanelResetPasswordModel::submit()
{
    if (m_submitting)
        return;
    runDetached(submitPasswordReset(), QStringLiteral("reset password"));
}

QCoro::Task<void> PanelResetPasswordModel::submitPasswordReset()
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    const QString email = m_email.trimmed();
    const QString code = m_code.trimmed();
    const QString password = m_password.trimmed();
    const QString confirm = m_confirm.trimmed();
    if (email.isEmpty() || code.isEmpty() || password.isEmpty() || confirm.isEmpty()) {
        toast(texts.panelFillAllFields(), false);
        co_return;
    }
    if (password != confirm) {
        toast(texts.panelPasswordMismatch(), false);
        co_return;
    }
    if (password.size() < 8) {
        toast(QStringLiteral("密码长度至少为 8 位"), false);
        co_return;
    }
    const PanelPageServices services = m_services;
    if (!services.api)
        co_return;
    QPointer<PanelResetPasswordModel> self(this);
    setSubmitting(true);
    try {
        QCoro::Task<Json> resetting = services.api->forgetPassword(email, code, password, confirm);
        const Json answer = co_await resetting;
        if (answerSucceeded(answer) && self) {
            toast(QStringLiteral("密码重置成功，请重新登录"), true);
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(kBackDelay);
            co_await timer;
            if (self)
                Q_EMIT self->backRequested();
        } else if (self) {
            toast(messageOr(answer, texts.panelResetFailed()), false);
        }
    } catch (const std::exception& error) {
        if (self)
            self->toast(failureText(QStringLiteral("网络请求失败: "), error, QStringLiteral("[Login] password reset")), false);
    }
    if (self)
        self->setSubmitting(false);
}

} // namespace vantorel
