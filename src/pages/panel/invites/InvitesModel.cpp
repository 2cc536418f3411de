/*
 * Loads the configuration and invite figures, turns them into text for the page, makes new codes,
 * pages through commission records and sends withdrawals and transfers. Requests run as detached
 * coroutines that check, after a wait, whether the page still exists before touching it. Two
 * counters sort out overlapping requests: a newer full load takes over the loading flag, and a
 * newer records request voids the answer of an older one. load() also stores the token that the
 * other requests send, so they depend on it having got that far.
 */
#include "pages/panel/invites/InvitesModel.h"

#include "account/AccountApi.h"
#include "account/AccountError.h"
#include "account/AccountLog.h"
#include "account/AccountRecordError.h"
#include "account/AccountSession.h"
#include "common/Detached.h"
#include "common/JsonNumber.h"
#include "components/OverlayRoute.h"
#include "components/OverlayStack.h"
#include "l10n/AppLocalizations.h"
#include "pages/panel/auth/AuthRequests.h"
#include "pages/panel/invites/InviteHelpers.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QUrl>

#include <cmath>

namespace vantorel {

namespace {

// Throws instead of returning null, and its callers call it inside their try blocks, so missing
// services take the same path as a failed request.
AccountApi& apiOf(const PanelPageServices& services)
{
    if (!services.api || !services.session)
        throw AccountError(QStringLiteral("No account service"));
    return *services.api;
}

void copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QUrl sheetView(CommissionSheetModel::Kind kind)
{
    return QUrl(kind == CommissionSheetModel::Kind::Withdraw
            ? QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/invites/WithdrawSheet.qml")
            : QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Panel/invites/TransferSheet.qml"));
}

} // namespace

InvitesModel::InvitesModel(QObject* parent)
    : PanelPageModel(parent)
{
}

InvitesModel::~InvitesModel() = default;

void InvitesModel::started()
{
    loadInviteData(false);
}

void InvitesModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void InvitesModel::setErrorText(const QString& text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void InvitesModel::setGeneratingCode(bool generating)
{
    if (m_generatingCode == generating)
        return;
    m_generatingCode = generating;
    Q_EMIT generatingCodeChanged();
}

// The loading flag shares its signal with the pager and the totals, so one signal refreshes the
// whole records area.
void InvitesModel::setRecordsLoading(bool loading)
{
    if (m_recordsLoading == loading)
        return;
    m_recordsLoading = loading;
    Q_EMIT recordsChanged();
}

// Until the first answer arrives there is no overview, and this and the other figures read as
// zero.
QString InvitesModel::invitedUsersText() const
{
    return QString::number(m_overview ? m_overview->invitedUsers : 0) + QStringLiteral(" 人");
}

QString InvitesModel::commissionRateText() const
{
    return formatRate(m_overview ? m_overview->commissionRate : 0);
}

QString InvitesModel::pendingCommissionText() const
{
    return formatAmount(m_currencySymbol, m_overview ? m_overview->pendingCommission : 0);
}

QString InvitesModel::totalCommissionText() const
{
    return formatAmount(m_currencySymbol, m_overview ? m_overview->totalCommission : 0);
}

QString InvitesModel::balanceText() const
{
    return formatAmount(m_currencySymbol, m_overview ? m_overview->commissionBalance : 0);
}

QString InvitesModel::inviteLink() const
{
    // The qualified name is needed: inside the class, the plain name finds this method and not the
    // free function.
    return vantorel::inviteLink(m_linkBase, m_selectedCode);
}

int InvitesModel::doubleTapInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

int InvitesModel::totalPages() const
{
    // Rounds up: with 10 to a page, 21 records give 2 + 1 = 3 pages. The clamp keeps at least one
    // page for an empty list and caps the number before it is narrowed to int.
    const qint64 pages = m_recordsTotal / kRecordsPageSize + (m_recordsTotal % kRecordsPageSize != 0);
    return int(std::clamp<qint64>(pages, 1, kMaxRecordsPages));
}

// Takes over only what the configuration really holds, so a missing symbol or link base leaves the
// earlier one standing. It runs twice in a load, first with the cached and then with the fetched
// configuration, and the comparisons keep the second run quiet when nothing changed.
void InvitesModel::applyConfig(const std::optional<PanelAppConfig>& config)
{
    if (!config)
        return;
    const QString symbol = config->currency_symbol.value_or(QString());
    if (!symbol.isEmpty() && symbol != m_currencySymbol) {
        m_currencySymbol = symbol;
        // The amount texts start with the symbol, so they change along with it.
        Q_EMIT overviewChanged();
    }
    if (const std::optional<QString> base = inviteLinkBaseOf(*config); base && *base != m_linkBase) {
        m_linkBase = *base;
        // The link is built from base and code, so a new base changes it even though the code
        // stays the same.
        Q_EMIT selectedCodeChanged();
    }
}

void InvitesModel::setWithdrawMethods(const Json& value)
{
    const std::optional<QStringList> methods = withdrawMethodsOf(value);
    // None means the value was unusable and keeps the old methods; an empty list is a real answer
    // and replaces them.
    if (!methods || *methods == m_withdrawMethods)
        return;
    m_withdrawMethods = *methods;
    Q_EMIT configChanged();
}

void InvitesModel::refresh()
{
    if (m_loading)
        return;
    loadInviteData(false);
}

void InvitesModel::loadInviteData(bool silent)
{
    runDetached(load(silent), QStringLiteral("invite data"));
}

// Runs in two stages: the configuration, whose failure is only logged, then the invite data, whose
// failure shows on the page. A silent load skips the loading flag and the error text, which suits
// reloads after an action.
QCoro::Task<void> InvitesModel::load(bool silent)
{
    // The page can be destroyed during a co_await, after which "this" must not be used; the
    // guarded pointer tells.
    QPointer<InvitesModel> self(this);
    // Only a full load takes a new number. If load 1 is still waiting when load 2 starts, load 1
    // ends with 1 against 2 and leaves the flag to load 2. A silent load keeps the current number,
    // so it can't rob a running full load of its right to clear the flag.
    const quint64 generation = silent ? m_loadGeneration : ++m_loadGeneration;
    if (!silent) {
        setLoading(true);
        setErrorText(QString());
    }
    const PanelPageServices services = m_services;
    try {
        AccountApi& api = apiOf(services);
        AccountSession& session = *services.session;
        // The cached configuration goes in first, so symbol and link base are there before the
        // network answers.
        std::optional<PanelAppConfig> config = session.loadCachedAppConfig();
        applyConfig(config);
        // The inner try keeps a configuration failure from ending the load; the invite request
        // below still goes out with the cached configuration.
        try {
            QCoro::Task<Json> fetching = api.config();
            const Json answer = co_await fetching;
            if (!self)
                co_return;
            const auto data = answer.find("data");
            if (answerSucceeded(answer) && data != answer.end() && !data->is_null()) {
                // Reading a key with a default throws on anything but an object, so the type is
                // settled before the data is stored or read.
                if (!data->is_object())
                    throw AccountRecordError(QStringLiteral("Config data is not a JSON object"));
                session.saveAppConfigCache(*data);
                // Read back after saving, so the fetched configuration passes through the same
                // parsing as a cached one.
                config = session.loadCachedAppConfig();
                setWithdrawMethods(data->value("withdraw_methods", Json()));
                applyConfig(config);
            }
        } catch (const std::exception& error) {
            if (!self)
                co_return;
            AccountLog::warn(QStringLiteral("[invites] config refresh failed: ") + QString::fromUtf8(error.what()));
            if (const std::optional<Json> cached = session.readJsonPreference(AccountSession::appConfigKey()))
                setWithdrawMethods(cached->value("withdraw_methods", Json()));
        }
        // The test ignores case and looks at the start only, so "SSPanel-x" counts too. Without a
        // configuration or a panel type, withdrawal stays visible.
        const bool hidden = config && config->panelType.value_or(QString()).toLower().startsWith(u"sspanel");
        if (hidden != m_withdrawalHidden) {
            m_withdrawalHidden = hidden;
            Q_EMIT configChanged();
        }
        // Stored in the member because new codes, records, withdrawals and transfers send it
        // later.
        m_token = cachedToken();
        QCoro::Task<Json> inviting = api.invite(m_token);
        const Json answer = co_await inviting;
        if (!self)
            co_return;
        if (answerSucceeded(answer)) {
            m_overview = inviteCodeFromJson(answer);
            Q_EMIT overviewChanged();
            // A selection that is still among the codes survives a reload; otherwise the first
            // code takes its place.
            if (!m_overview->codes.isEmpty() && !m_overview->codes.contains(m_selectedCode)) {
                m_selectedCode = m_overview->codes.first();
                Q_EMIT selectedCodeChanged();
            }
        } else if (!silent) {
            setErrorText(messageOr(answer, l10n::AppLocalizations::current().panelLoadFailed()));
        }
    } catch (const std::exception& error) {
        if (self && !silent && self->shown())
            setErrorText(failureMessage(QStringLiteral("网络错误："), error, QStringLiteral("[invites] invite data")));
    }
    // A silent load never raised the spinner, and an older load ends none.
    if (self && !silent && generation == self->m_loadGeneration && self->shown())
        setLoading(false);
}

void InvitesModel::createInviteCode()
{
    if (m_generatingCode)
        return;
    runDetached(generateCode(), QStringLiteral("new invite code"));
}

// Asks for a new code, then reloads silently so the codes include it before the toast appears. The
// toast reports the creation: load() handles its own errors, so a failed reload doesn't turn it
// into a failure.
QCoro::Task<void> InvitesModel::generateCode()
{
    QPointer<InvitesModel> self(this);
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    setGeneratingCode(true);
    const PanelPageServices services = m_services;
    try {
        QCoro::Task<Json> request = apiOf(services).newInviteCode(m_token);
        const Json answer = co_await request;
        if (!self || !self->shown())
            co_return;
        if (answerSucceeded(answer)) {
            QCoro::Task<void> reload = load(true);
            co_await reload;
            // The reload waited too, so the page has to be checked again.
            if (self)
                toast(texts.panelNewCodeGenerated());
        } else {
            toast(messageOr(answer, texts.panelCodeLimitReached()), false);
        }
    } catch (const std::exception& error) {
        if (self && self->shown())
            toast(failureMessage(QStringLiteral("网络错误: "), error, QStringLiteral("[invites] new invite code")),
                false);
    }
    if (self && self->shown())
        setGeneratingCode(false);
}

void InvitesModel::selectInviteCode(const QString& code)
{
    if (code == m_selectedCode)
        return;
    m_selectedCode = code;
    Q_EMIT selectedCodeChanged();
}

void InvitesModel::copyInviteCode(const QString& code)
{
    copyText(code);
    toast(l10n::AppLocalizations::current().panelCodeCopied(code));
}

void InvitesModel::copyInviteLink()
{
    // Empty while the base or the code is missing; then neither the clipboard nor the toast is
    // touched.
    const QString link = inviteLink();
    if (link.isEmpty())
        return;
    copyText(link);
    toast(l10n::AppLocalizations::current().panelLinkCopied());
}

// The one way to change tabs, whether by tap, swipe or scroll. An index outside 0 to 3 is pulled
// to the nearest end.
void InvitesModel::showTab(int index, bool animated)
{
    index = std::clamp(index, 0, 3);
    if (index != m_tabIndex) {
        m_tabIndex = index;
        Q_EMIT tabIndexChanged();
    }
    // Sent even when the tab stays the same, so that a page dragged part of the way is moved back
    // into place.
    Q_EMIT pageRequested(index, animated);
    // Records are fetched on the first visit to their tab. While the list is empty each visit asks
    // again, unless a request is already running.
    if (index == 3 && m_records.isEmpty() && !m_recordsLoading)
        fetchCommissionLogs(1);
}

void InvitesModel::selectTab(int index)
{
    showTab(index, true);
}

void InvitesModel::pageChanged(int index)
{
    showTab(index, false);
}

// On tab 1, a release at 1.4 with velocity 100 rounds back to 1, while velocity 500 goes to 2. A
// flick beyond the last tab asks for 4, which showTab() clamps to 3.
void InvitesModel::swipeEnded(double position, double velocity)
{
    // A quick swipe moves one page its way; a slow one rests on the nearest.
    constexpr double kFlickVelocity = 400;
    int target = int(std::lround(position));
    if (velocity > kFlickVelocity)
        target = m_tabIndex + 1;
    else if (velocity < -kFlickVelocity)
        target = m_tabIndex - 1;
    showTab(target, true);
}

void InvitesModel::scrollEnded(double position)
{
    showTab(int(std::lround(position)), true);
}

void InvitesModel::fetchCommissionLogs(int page)
{
    runDetached(loadRecords(std::max(1, page)), QStringLiteral("commission records"));
}

void InvitesModel::previousRecordsPage()
{
    if (canPageBack())
        fetchCommissionLogs(m_requestedPage - 1);
}

void InvitesModel::nextRecordsPage()
{
    // Counts from the requested page, not the shown one, so a second tap during a load moves on by
    // one more page.
    if (canPageForward())
        fetchCommissionLogs(m_requestedPage + 1);
}

// Loads one page of records. Only the latest request may change anything: with pages 2 and 3 asked
// for in turn, the answer for 2 is dropped whenever it arrives.
QCoro::Task<void> InvitesModel::loadRecords(int page)
{
    QPointer<InvitesModel> self(this);
    const quint64 generation = ++m_recordsGeneration;
    m_requestedPage = page;
    setRecordsLoading(true);
    // If an older request is still running, the loading flag is already up and its setter stays
    // silent, yet the requested page has changed and must be announced.
    Q_EMIT recordsChanged();
    const PanelPageServices services = m_services;
    bool applied = false;
    try {
        QCoro::Task<Json> request = apiOf(services).inviteDetails(m_token, page);
        const Json answer = co_await request;
        if (!self || generation != self->m_recordsGeneration)
            co_return;
        const auto total = answer.find("total");
        // A missing or null total counts as zero. One that isn't a whole number, or is below zero,
        // fails the page before any record is replaced.
        qint64 count = 0;
        if (total != answer.end() && !total->is_null()) {
            const std::optional<qint64> whole = json::wholeNumberOf(*total);
            if (!whole || *whole < 0)
                throw AccountRecordError(QStringLiteral("Commission total is not a count"));
            count = *whole;
        }
        const auto data = answer.find("data");
        if (data != answer.end() && data->is_array()) {
            // The list is built completely before it is handed over, so a record that throws
            // midway leaves the shown page as it was.
            QList<CommissionLog> logs;
            for (const Json& record : *data)
                logs.append(commissionLogFromJson(record));
            m_records.setLogs(std::move(logs));
            m_recordsTotal = count;
            m_shownPage = page;
            applied = true;
        }
    } catch (const std::exception& error) {
        AccountLog::warn(QStringLiteral("[invites] commission records failed: ") + QString::fromUtf8(error.what()));
    }
    // Checked again because a failed request comes here through the catch block, past the check
    // above.
    if (!self || generation != self->m_recordsGeneration)
        co_return;
    // A failed page leaves the pager where the shown records are.
    if (!applied)
        m_requestedPage = m_shownPage;
    // Set directly and not through the setter, so a single signal covers flag, page and total.
    m_recordsLoading = false;
    Q_EMIT recordsChanged();
}

void InvitesModel::openWithdrawSheet()
{
    openSheet(CommissionSheetModel::Kind::Withdraw);
}

void InvitesModel::openTransferSheet()
{
    openSheet(CommissionSheetModel::Kind::Transfer);
}

// Opens a sheet with a snapshot of methods, symbol and balance; later reloads of the page don't
// reach a sheet that is already open.
void InvitesModel::openSheet(CommissionSheetModel::Kind kind)
{
    OverlayStack* stack = m_sheetStack ? m_sheetStack.data() : OverlayStack::app();
    if (!stack || !shown())
        return;
    auto* sheet = new CommissionSheetModel(
        kind, this, m_withdrawMethods, m_currencySymbol, m_overview ? m_overview->commissionBalance : 0);
    OverlayRoute::Options options;
    options.kind = OverlayRoute::Kind::BottomSheet;
    options.barrierColor = QColor::fromRgbF(0, 0, 0, 0.32f);
    options.barrierDismissible = true;
    options.barrierLabel = QStringLiteral("Dismiss");
    options.scrollControlled = true;
    options.enterDuration = 250;
    options.exitDuration = 200;
    auto* route = new OverlayRoute(options, sheet);
    // The sheet is made without a parent because the route's constructor needs it first. Once
    // parented, it is destroyed with the route, and the guarded pointers held by running requests
    // turn null.
    sheet->setParent(route);
    sheet->setRoute(route);
    runDetached(stack->open(route, sheetView(kind)), QStringLiteral("commission sheet"));
}

void InvitesModel::requestWithdraw(CommissionSheetModel* sheet)
{
    runDetached(sendWithdraw(sheet), QStringLiteral("withdrawal"));
}

void InvitesModel::requestTransfer(CommissionSheetModel* sheet)
{
    runDetached(sendTransfer(sheet), QStringLiteral("transfer"));
}

// Checks account and method before anything is sent; a failed check shows a toast and leaves the
// sheet open with its entries.
QCoro::Task<void> InvitesModel::sendWithdraw(QPointer<CommissionSheetModel> sheet)
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    if (!sheet)
        co_return;
    const QString account = sheet->account().trimmed();
    if (account.isEmpty()) {
        toast(texts.panelWithdrawAccountEmpty(), false);
        co_return;
    }
    const QString method = sheet->selectedMethod();
    if (method.isEmpty()) {
        toast(texts.panelWithdrawMethodNotConfigured(), false);
        co_return;
    }
    const QString token = m_token;
    // The request captures copies, so it doesn't depend on the sheet, which may be closed while it
    // runs. The last value says whether the page reloads after success: not here, but after a
    // transfer.
    SheetRequest request { [token, method, account](AccountApi& api) { return api.withdraw(token, method, account); },
        texts.panelWithdrawSuccess(), texts.panelWithdrawFailed(), QStringLiteral("[invites] withdrawal"), false };
    QCoro::Task<void> sending = submitSheet(sheet, std::move(request));
    co_await sending;
}

QCoro::Task<void> InvitesModel::sendTransfer(QPointer<CommissionSheetModel> sheet)
{
    const l10n::AppLocalizations texts = l10n::AppLocalizations::current();
    if (!sheet)
        co_return;
    const std::optional<double> amount = parseTransferAmount(sheet->amount());
    // Less than a hundredth of the currency is nothing the service can move.
    if (!amount || *amount < 0.01) {
        toast(texts.panelTransferAmountInvalid(), false);
        co_return;
    }
    // Compared with the balance the sheet was opened with. At 20.00, an entry of 20 passes and
    // 20.01 is refused.
    if (*amount > sheet->availableBalance()) {
        toast(texts.panelInsufficientBalance(), false);
        co_return;
    }
    const QString token = m_token;
    const double value = *amount;
    SheetRequest request { [token, value](AccountApi& api) { return api.transfer(token, value); },
        texts.panelTransferSuccess(), texts.panelTransferFailed(), QStringLiteral("[invites] transfer"), true };
    QCoro::Task<void> sending = submitSheet(sheet, std::move(request));
    co_await sending;
}

// The shared course of both submissions. The sheet must exist on entry, which both callers check
// with no wait in between; after the request it may be gone, so each later use tests it.
QCoro::Task<void> InvitesModel::submitSheet(QPointer<CommissionSheetModel> sheet, SheetRequest request)
{
    QPointer<InvitesModel> self(this);
    // Raised before the first wait, so a second tap finds the flag up and submit() ignores it.
    sheet->setSubmitting(true);
    const PanelPageServices services = m_services;
    try {
        QCoro::Task<Json> sending = request.send(apiOf(services));
        const Json answer = co_await sending;
        if (!self || !self->shown())
            co_return;
        if (answerSucceeded(answer)) {
            // The user may have dismissed the sheet meanwhile; the outcome is still reported by
            // toast.
            if (sheet)
                sheet->close();
            toast(request.successText);
            // Silent, so the new balance arrives without the loading state.
            if (request.reloadAfter)
                loadInviteData(true);
        } else {
            // After a refusal the sheet stays open and takes taps again, so the user can correct
            // the entry and retry.
            if (sheet)
                sheet->setSubmitting(false);
            toast(messageOr(answer, request.failedText), false);
        }
    } catch (const std::exception& error) {
        if (!self || !self->shown())
            co_return;
        if (sheet)
            sheet->setSubmitting(false);
        toast(failureMessage(
                  l10n::AppLocalizations::current().panelNetworkError() + QStringLiteral(": "), error, request.context),
            false);
    }
}

} // namespace vantorel
