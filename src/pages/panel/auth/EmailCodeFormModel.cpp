/*
 * Keeps the fields shared by the forms that need an e-mailed code, and owns the sender that
 * requests it. The sender gets the services in started(), so an override has to call this one or
 * no code can be sent. Derived pages check the password pair here, set the busy flag around their
 * request and await returnToLoginLater() after a success.
 */
#include "pages/panel/auth/EmailCodeFormModel.h"

#include "l10n/AppLocalizations.h"

#include <QPointer>
#include <QTimer>

#include <qcorotimer.h>

namespace vantorel {

EmailCodeFormModel::EmailCodeFormModel(QString codeFailurePrefix, QObject* parent)
    : AuthPageModel(parent)
    , m_sender(new EmailCodeSender(std::move(codeFailurePrefix), this))
{
}

EmailCodeFormModel::~EmailCodeFormModel() = default;

void EmailCodeFormModel::started()
{
    // The sender points at this model's own copy, so services replaced by a later attach() reach
    // it too.
    m_sender->setServices(&m_services);
}

// An unchanged text emits nothing, which keeps a two-way binding with the input field from echoing
// back and forth.
#define VT_SETTER(name, member)                                                                                        \
    void EmailCodeFormModel::name(const QString& text)                                                                 \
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

void EmailCodeFormModel::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    Q_EMIT submittingChanged();
}

bool EmailCodeFormModel::acceptsNewPassword(const QString& password, const QString& confirm) const
{
    if (password != confirm) {
        toast(l10n::AppLocalizations::current().panelPasswordMismatch(), false);
        return false;
    }
    // Counted in UTF-16 units after whatever trimming the caller did: 7 is refused, 8 passes.
    if (password.size() < 8) {
        toast(QStringLiteral("密码长度至少为 8 位"), false);
        return false;
    }
    return true;
}

QCoro::Task<void> EmailCodeFormModel::returnToLoginLater()
{
    // The timer lives in the coroutine and not in the model, so the wait runs on when the page
    // closes; the pointer then reads null and no signal is sent.
    QPointer<EmailCodeFormModel> self(this);
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(kBackDelay);
    co_await timer;
    if (self)
        Q_EMIT self->backRequested();
}

} // namespace vantorel
