/*
 * Asks the service for the shop's address and offers it to the page once it has passed as a web
 * link, or else an error text. runLoad() keeps the result of fetchStoreRedirectUrl() in locals and
 * copies it to the members after checking that the model still exists. A stored address also tells
 * the destructor to ask for a refresh of the panel.
 */
#include "pages/panel/store/StoreWebModel.h"

#include "account/AccountApi.h"
#include "account/AccountError.h"
#include "account/AccountLog.h"
#include "account/AccountSession.h"
#include "account/AnswerRecords.h"
#include "common/Detached.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/more/PanelWebViewModel.h"
#include "pages/panel/store/StoreLogic.h"

#include <QPointer>

namespace vantorel {

// The api must outlive the wait, as it is held by reference. The message is kept whatever the
// status, so the caller can show why no address came.
QCoro::Task<StoreRedirect> fetchStoreRedirectUrl(AccountApi& api, AccountSession& session)
{
    const QString token = session.cachedToken();
    const AccountApi::Json answer = co_await api.homepage(token);
    StoreRedirect redirect;
    const auto msg = answer.find("msg");
    if (msg != answer.end() && !msg->is_null())
        redirect.msg = answerrecord::textForm(*msg);
    const auto data = answer.find("data");
    // The status must be the number 1; a missing status or the text "1" gives no address.
    if (answer.value("status", AccountApi::Json()) == AccountApi::Json(1) && data != answer.end() && !data->is_null()) {
        const QString url = answerrecord::textForm(*data);
        if (!url.isEmpty())
            redirect.url = url;
    }
    co_return redirect;
}

QString StoreWebModel::pageScript()
{
    return PanelWebViewModel::pageStripScript();
}

StoreWebModel::StoreWebModel(QObject* parent)
    : AuthPageModel(parent)
{
}

StoreWebModel::~StoreWebModel()
{
    // The shop was shown: the purchase may have changed the plan.
    if (m_url && m_services.syncAndRequestPanelRefresh)
        m_services.syncAndRequestPanelRefresh();
}

void StoreWebModel::loadStoreUrl()
{
    runDetached(runLoad(), QStringLiteral("store address"));
}

QCoro::Task<void> StoreWebModel::runLoad()
{
    QPointer<StoreWebModel> self(this);
    m_loading = true;
    // Cleared before the request, so a retry does not show the old error beside the loading state.
    m_errorText.reset();
    Q_EMIT changed();
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    std::optional<QString> error;
    StoreRedirect redirect;
    try {
        if (!m_services.api || !m_services.session)
            throw AccountError(QStringLiteral("no account service"));
        redirect = co_await fetchStoreRedirectUrl(*m_services.api, *m_services.session);
    } catch (const AccountError& failure) {
        AccountLog::warn(QStringLiteral("[store] shop address not loaded: ") + QString::fromUtf8(failure.what()));
        // The text of an account error is shown to the user after the general message, unlike that
        // of other exceptions.
        error = texts.panelNetworkError() + QStringLiteral(": ") + QString::fromUtf8(failure.what());
    } catch (const std::exception& failure) {
        // Not meant for the user's eyes: the details go to the log only.
        AccountLog::warn(QStringLiteral("[store] shop address not loaded: ") + QString::fromUtf8(failure.what()));
        error = texts.panelNetworkError();
    }
    if (!self)
        co_return;
    m_loading = false;
    if (error) {
        m_errorText = error;
    } else if (const std::optional<QUrl> link = redirect.url ? webLinkOf(*redirect.url) : std::nullopt) {
        // Set only from a checked link; a failed reload leaves an earlier address in place.
        m_url = link->toString();
        AccountLog::info(QStringLiteral("[store] shop at ") + loggableUrl(*link));
    } else {
        if (redirect.url)
            AccountLog::warn(QStringLiteral("[store] the shop address is no web address"));
        // The service's message is shown when it sent no address. If an address came but was
        // refused, that message would not explain the failure, so the general text is used.
        m_errorText = redirect.url || !redirect.msg ? texts.panelLoadFailed() : *redirect.msg;
    }
    Q_EMIT changed();
}

} // namespace vantorel
