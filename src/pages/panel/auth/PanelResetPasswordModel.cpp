/*
 * Resets the account password from the fields held by the base form. A press starts a detached
 * coroutine that checks the trimmed input, sends it to the service and toasts the outcome; on
 * success it goes on to return to the login page. The submitting flag spans the request and that
 * return, and after each wait the model is touched only if it still exists.
 */
#include "pages/panel/auth/PanelResetPasswordModel.h"

#include "account/AccountApi.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthChecks.h"
#include "pages/panel/auth/AuthRequests.h"

#include <QPointer>

namespace vantorel {

PanelResetPasswordModel::PanelResetPasswordModel(QObject* parent)
    : EmailCodeFormModel(QStringLiteral("网络请求失败: "), parent)
{
}

PanelResetPasswordModel::~PanelResetPasswordModel() = default;

int PanelResetPasswordModel::passwordLevel() const
{
    return passwordStrength(m_password.trimmed());
}

int PanelResetPasswordModel::confirmLevel() const
{
    return passwordStrength(m_confirm.trimmed());
}

void PanelResetPasswordModel::submit()
{
    // A QCoro task runs at once up to its first wait, so the flag is already set when the first
    // press returns and a second press stops here.
    if (submitting())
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
    // The fields are trimmed before this test, so one holding only blanks counts as empty.
    if (email.isEmpty() || code.isEmpty() || password.isEmpty() || confirm.isEmpty()) {
        toast(texts.panelFillAllFields(), false);
        co_return;
    }
    // The address is not checked here: its code could only be sent to a valid one.
    if (!acceptsNewPassword(password, confirm))
        co_return;
    const PanelPageServices services = m_services;
    if (!services.api)
        co_return;
    // The page may be destroyed while the request is pending; the pointer then turns null and the
    // steps after the wait leave the model alone.
    QPointer<PanelResetPasswordModel> self(this);
    setSubmitting(true);
    try {
        QCoro::Task<Json> resetting = services.api->forgetPassword(email, code, password, confirm);
        const Json answer = co_await resetting;
        if (answerSucceeded(answer) && self) {
            toast(QStringLiteral("密码重置成功，请重新登录"), true);
            QCoro::Task<void> returning = returnToLoginLater();
            // Submitting stays set during this wait, so the form takes no second submit on its way
            // back to login.
            co_await returning;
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
