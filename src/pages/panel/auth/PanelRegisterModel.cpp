/*
 * Runs the registration form on top of the shared e-mail code form. started() launches
 * fetchPanelConfig(), which applies the cached configuration first and the fetched one after it.
 * submit() checks the trimmed fields, registers the account and then signs in with the same
 * credentials; a token goes to the handoff, and without one the page returns to login. The
 * coroutines run detached, so after a wait the form is touched only once a QPointer shows that it
 * still exists.
 */
#include "pages/panel/auth/PanelRegisterModel.h"

#include "account/AccountApi.h"
#include "account/AccountSession.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthChecks.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/auth/LoginHandoff.h"

#include <QPointer>

namespace vantorel {

PanelRegisterModel::PanelRegisterModel(QObject* parent)
    : EmailCodeFormModel(QStringLiteral("网络错误: "), parent)
{
}

PanelRegisterModel::~PanelRegisterModel() = default;

void PanelRegisterModel::started()
{
    // Comes first because it gives the code sender its services.
    EmailCodeFormModel::started();
    runDetached(fetchPanelConfig(), QStringLiteral("register config"));
}

void PanelRegisterModel::setInvite(const QString& text)
{
    if (m_invite == text)
        return;
    m_invite = text;
    Q_EMIT formChanged();
}

int PanelRegisterModel::strength() const
{
    // Rated without surrounding spaces, as submitRegistration() sends it: "abcd " counts as 4
    // characters and gives 2.
    return passwordStrength(m_password.trimmed());
}

bool PanelRegisterModel::mismatch() const
{
    const QString confirm = m_confirm.trimmed();
    // An empty confirmation is not a mismatch yet, so no warning shows before the user starts to
    // repeat the password.
    return !confirm.isEmpty() && confirm != m_password.trimmed();
}

void PanelRegisterModel::applyConfig(const PanelAppConfig& config)
{
    // A value that tests false leaves the earlier m_emailVerify in place, whereas isInviteForce is
    // taken over each time.
    if (config.isEmailVerify)
        m_emailVerify = config.isEmailVerify;
    m_inviteForce = config.isInviteForce;
    Q_EMIT configChanged();
}

QCoro::Task<void> PanelRegisterModel::fetchPanelConfig()
{
    const PanelPageServices services = m_services;
    if (!services.api || !services.session)
        co_return;
    QPointer<PanelRegisterModel> self(this);
    try {
        // The cached configuration sets up the form at once; the fetched one corrects it when it
        // arrives.
        if (const std::optional<PanelAppConfig> cached = services.session->loadCachedAppConfig())
            applyConfig(*cached);
        QCoro::Task<Json> fetching = services.api->config(AccountApi::Client::Shared);
        const Json answer = co_await fetching;
        if (answerSucceeded(answer) && answer.contains("data") && answer["data"].is_object()) {
            // The answer is applied by way of the cache: saved, then read back as a
            // PanelAppConfig, so both passes use the same conversion. The cache is renewed even if
            // the form has closed.
            services.session->saveAppConfigCache(answer["data"]);
            const std::optional<PanelAppConfig> stored = services.session->loadCachedAppConfig();
            if (stored && self)
                self->applyConfig(*stored);
        }
    } catch (const std::exception&) {
        // The form keeps what it has.
    }
}

void PanelRegisterModel::submit()
{
    if (submitting())
        return;
    runDetached(submitRegistration(), QStringLiteral("register"));
}

QCoro::Task<void> PanelRegisterModel::submitRegistration()
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    const QString email = m_email.trimmed();
    const QString code = m_code.trimmed();
    const QString password = m_password.trimmed();
    const QString confirm = m_confirm.trimmed();
    const QString invite = m_invite.trimmed();
    const bool codeUsed = codeInUse();
    // The checks run from missing fields to malformed ones and stop at the first failure, so one
    // toast shows at a time. A missing code matters only while codes are in use.
    if (email.isEmpty() || password.isEmpty() || confirm.isEmpty() || (codeUsed && code.isEmpty())) {
        toast(texts.panelFillRequired(), false);
        co_return;
    }
    if (inviteRequired() && invite.isEmpty()) {
        toast(texts.panelEnterInviteCode(), false);
        co_return;
    }
    if (!isValidEmail(email)) {
        toast(texts.panelInvalidEmail(), false);
        co_return;
    }
    // Shows its own toast on refusal, so none is added here.
    if (!acceptsNewPassword(password, confirm))
        co_return;
    const PanelPageServices services = m_services;
    if (!services.api)
        co_return;
    QPointer<PanelRegisterModel> self(this);
    setSubmitting(true);
    try {
        // A code typed while codes are not in use is left out of the request, and an empty invite
        // is passed as none rather than as an empty string.
        QCoro::Task<Json> registering = services.api->registerAccount(email, password,
            codeUsed ? std::optional<QString>(code) : std::nullopt,
            invite.isEmpty() ? std::nullopt : std::optional<QString>(invite));
        const Json answer = co_await registering;
        // No busy flag needs resetting on this path, since it went with the form.
        if (!self)
            co_return;
        if (answerSucceeded(answer)) {
            QCoro::Task<std::optional<QString>> signingIn = loginAfterRegistration(services, email, password);
            const std::optional<QString> token = co_await signingIn;
            if (!self)
                co_return;
            if (token) {
                toast(QStringLiteral("注册成功，正在登录…"), true);
                if (services.handoff)
                    services.handoff->start(*token);
            } else {
                toast(QStringLiteral("注册成功，请登录"), true);
                // Awaited rather than detached, so the form stays busy for the 1200 ms before
                // backRequested and cannot be submitted a second time.
                QCoro::Task<void> returning = returnToLoginLater();
                co_await returning;
            }
        } else {
            toast(messageOr(answer, texts.panelRegisterFailed()), false);
        }
    } catch (const std::exception& error) {
        if (self)
            self->toast(failureText(QStringLiteral("注册失败: "), error, QStringLiteral("[Login] registration")), false);
    }
    if (self)
        self->setSubmitting(false);
}

// Reports each failure as no token and lets no standard exception out: the account exists by now,
// so a failed sign-in must not reach the caller's handler and be shown as a failed registration.
QCoro::Task<std::optional<QString>> PanelRegisterModel::loginAfterRegistration(PanelPageServices services,
    QString email, QString password)
{
    if (!services.api || !services.session)
        co_return std::nullopt;
    try {
        QCoro::Task<Json> signingIn = services.api->login(email, password, AccountApi::Client::Shared);
        const Json answer = co_await signingIn;
        const std::optional<QString> token = AccountApi::loginTokenOf(answer);
        if (!token)
            co_return std::nullopt;
        // Cached only once a token is found, and before the caller hands that token on.
        services.session->cacheUserInfo(answer);
        co_return token;
    } catch (const std::exception& error) {
        // Called for its log entry; the returned text is dropped, because the caller tells the
        // user to sign in by hand.
        failureText(QString(), error, QStringLiteral("[Login] sign-in after registration"));
        co_return std::nullopt;
    }
}

} // namespace vantorel
